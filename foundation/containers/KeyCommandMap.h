#pragma once
// KeyCommandMap: key codes to command ids for the list controls. The last key looked up
// and its index are kept, since one key is usually looked up many times in a row.
#include "foundation/containers/MyDWordArray.h"

class KeyCommandMap {
public:
    // Adds the key with its command, or replaces the command of a key already there.
    void Set(DWORD key, DWORD command);
    // Index of the key, or -1.
    int IndexOfKey(DWORD key) const;
    // The command for the key; 0 when the key is absent.
    int GetCommand(DWORD key) const { return GetCommandAt(IndexOfKey(key)); }
    // The command at an index; 0 when the index is negative or not below the number of keys.
    int GetCommandAt(int index) const;
    int GetCount() const { return m_keys.GetSize(); }
    void RemoveAll();

private:
    mutable DWORD m_lastKey = 0;
    mutable int m_lastIndex = -1;
    CMyDWordArray m_keys;
    CDWordArray m_commands;
};
