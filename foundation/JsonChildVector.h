#pragma once
// Owning vector of heap elements with one built-in default element that a lookup outside the
// list returns. Stands in for the framework's owning vector until the JSON child lists move there.
#include <memory>
#include <vector>

template <typename T>
class JsonChildVector {
public:
    JsonChildVector() = default;
    JsonChildVector(const JsonChildVector&) = delete;
    JsonChildVector& operator=(const JsonChildVector&) = delete;
    virtual ~JsonChildVector() { RemoveAll(); }
    virtual T& GetBuiltIn() { return m_builtIn; }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    T& GetAt(int index) { return Valid(index) ? *m_items[size_t(index)] : GetBuiltIn(); }
    const T& GetAt(int index) const { return Valid(index) ? *m_items[size_t(index)] : m_builtIn; }
    // Takes ownership once added; when the list cannot grow the caller still owns the element.
    void Add(T* item) { m_items.push_back(item); }
    void RemoveAt(int index)
    {
        if (!Valid(index))
            return;
        delete m_items[size_t(index)];
        m_items.erase(m_items.begin() + index);
    }
    void RemoveAll()
    {
        for (T* item : m_items)
            delete item;
        m_items.clear();
    }
    void Reserve(int count) { m_items.reserve(size_t(count)); }

private:
    bool Valid(int index) const { return index >= 0 && size_t(index) < m_items.size(); }

    std::vector<T*> m_items;
    T m_builtIn {};
};
