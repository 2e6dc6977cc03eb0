/*
 * Looks states up by a linear search for the key, whose position in the key list is also the
 * position of its state. Both lists therefore grow and empty together.
 */
#include "foundation/containers/ItemStateMap.h"

#include <algorithm>

int ItemStateMap::IndexOfKey(int key) const
{
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    return it == m_keys.end() ? -1 : int(it - m_keys.begin());
}

void ItemStateMap::SetState(int key, int state)
{
    const int index = IndexOfKey(key);
    // A known key is overwritten in place, so its index stays the same.
    if (index >= 0 && size_t(index) < m_states.size()) {
        m_states[size_t(index)] = state;
        return;
    }
    m_keys.push_back(key);
    m_states.push_back(state);
}

int ItemStateMap::GetStateAt(int index) const
{
    return index >= 0 && size_t(index) < m_states.size() ? m_states[size_t(index)] : 0;
}

void ItemStateMap::RemoveAll()
{
    m_keys.clear();
    m_states.clear();
}
