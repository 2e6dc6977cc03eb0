#pragma once
// ItemStateMap: the check states of list rows, by item key (two parallel lists).
#include <vector>

class ItemStateMap {
public:
    // Index of the key, or -1.
    int IndexOfKey(int key) const;
    // The state stored for the key; 0 when none is stored.
    int GetState(int key) const { return GetStateAt(IndexOfKey(key)); }
    // Stores the state for the key, adding the key when it is new.
    void SetState(int key, int state);
    // The state at an index; 0 outside the state list.
    int GetStateAt(int index) const;
    int GetCount() const { return static_cast<int>(m_keys.size()); }
    void RemoveAll();

private:
    std::vector<int> m_keys;
    std::vector<int> m_states;
};
