/*
 * Maps keys to commands through two parallel arrays, with the last successful lookup remembered so
 * that repeated queries skip the search.
 */
#include "foundation/containers/KeyCommandMap.h"

void KeyCommandMap::Set(DWORD key, DWORD command)
{
    const int index = IndexOfKey(key);
    if (index >= 0) {
        m_commands.SetAtGrow(index, command);
        return;
    }
    m_keys.Add(key);
    m_commands.SetAtGrow(m_keys.GetSize() - 1, command);
}

int KeyCommandMap::IndexOfKey(DWORD key) const
{
    // A miss is searched again each time, so a key added after a failed lookup is found.
    if (m_lastIndex < 0 || m_lastKey != key) {
        m_lastKey = key;
        m_lastIndex = m_keys.Find(key);
    }
    return m_lastIndex;
}

int KeyCommandMap::GetCommandAt(int index) const
{
    if (index < 0 || index >= m_keys.GetSize())
        return 0;
    return int(m_commands.GetAt(index));
}

void KeyCommandMap::RemoveAll()
{
    m_keys.RemoveAll();
    m_commands.RemoveAll();
    m_lastIndex = -1;
}
