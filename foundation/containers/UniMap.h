#pragma once
// Uni::MapT<K,V>: an ordered map (texts ordered byte for byte) whose missing keys read as
// a default value given at construction. Not locked: one thread at a time.
#include <iterator>
#include <map>

namespace Uni {

template <typename K, typename V>
class MapT {
public:
    explicit MapT(V missingValue = V()) : m_missingValue(std::move(missingValue)) {}
    virtual ~MapT() = default;
    MapT(const MapT&) = default;
    MapT& operator=(const MapT&) = default;
    MapT(MapT&&) noexcept = default;
    MapT& operator=(MapT&&) noexcept = default;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool Has(const K& key) const { return m_entries.find(key) != m_entries.end(); }

    // A copy of the value under the key; the default value when the key is absent.
    V Get(const K& key) const
    {
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? m_missingValue : it->second;
    }
    // Stores the value under the key, adding the key when it is new.
    void Set(const K& key, const V& value) { m_entries.insert_or_assign(key, value); }
    bool Remove(const K& key) { return m_entries.erase(key) > 0; }
    void RemoveAll() { m_entries.clear(); }

    // The key and the value at a position in key order; the empty key and the default value
    // outside 0..count-1.
    K GetKeyAt(int index) const
    {
        const auto it = At(index);
        return it == m_entries.end() ? K() : it->first;
    }
    V GetValueAt(int index) const
    {
        const auto it = At(index);
        return it == m_entries.end() ? m_missingValue : it->second;
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    typename std::map<K, V>::const_iterator At(int index) const
    {
        if (index < 0 || index >= GetCount())
            return m_entries.end();
        return std::next(m_entries.begin(), index);
    }

    std::map<K, V> m_entries;
    V m_missingValue;
};

} // namespace Uni
