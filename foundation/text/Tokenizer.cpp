/*
 * Cuts a text into copied items, either at a separator or into word and tag pieces for wrapping.
 * SplitText does the separator cutting on a caller's array; CTokenizer runs it on its own array
 * and keeps the resulting count, which bounds later reads by index. A new cut replaces the items
 * of the one before.
 */
#include "foundation/text/Tokenizer.h"

#include <string_view>

CTokenizer::CTokenizer(const char* text, const char* separator)
{
    if (text)
        Split(text, separator);
}

int SplitText(const char* text, const char* separator, CStringArray& items)
{
    items.RemoveAll();
    const std::string_view whole(text ? text : "");
    const std::string_view sep(separator ? separator : "");
    // An empty separator would match at the same position again and again, so the loop below would
    // not end.
    if (sep.empty()) {
        items.Add(CString(whole));
        return 1;
    }
    size_t p = 0;
    for (;;) {
        const size_t d = whole.find(sep, p);
        if (d == std::string_view::npos) {
            items.Add(CString(whole.substr(p)));
            return items.GetSize();
        }
        items.Add(CString(whole.substr(p, d - p)));
        p = d + sep.size();
    }
}

int CTokenizer::Split(const char* text, const char* separator)
{
    m_count = SplitText(text, separator, m_items);
    return m_count;
}

int CTokenizer::SplitWords(const char* text)
{
    m_items.RemoveAll();
    const std::string_view whole(text ? text : "");
    constexpr std::string_view delimiters("< \t\n.,;:");
    size_t p = 0;
    // "Hi, <b>you" gives "Hi,", " ", "<b>" and "you". An empty text gives no item here, while
    // Split gives one.
    while (p < whole.size()) {
        const size_t d = whole.find_first_of(delimiters, p);
        if (d == std::string_view::npos) {
            m_items.Add(CString(whole.substr(p)));
            break;
        }
        if (whole[d] != '<') {
            m_items.Add(CString(whole.substr(p, d + 1 - p)));
            p = d + 1;
            continue;
        }
        if (d > p)
            m_items.Add(CString(whole.substr(p, d - p)));
        // A tag runs from its '<' to the next '>'; without one it takes the rest.
        const size_t close = whole.find('>', d + 1);
        const size_t end = close == std::string_view::npos ? whole.size() : close + 1;
        m_items.Add(CString(whole.substr(d, end - d)));
        p = end;
    }
    m_count = m_items.GetSize();
    return m_count;
}

CString CTokenizer::GetAt(int index) const
{
    return index >= 0 && index < m_count ? m_items.GetAt(index) : CString();
}
