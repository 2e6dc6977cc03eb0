#pragma once
// CTokenizer: a text cut into items, either at a separator text or into the word-wrap
// pieces of the framework's markup texts. Items are copies; an index outside the items
// gives the empty text.
#include "platform/Collections.h"
#include "platform/CString.h"

// Replaces the items by the pieces of the text as CTokenizer::Split does; returns the count.
int SplitText(const char* text, const char* separator, CStringArray& items);

class CTokenizer {
public:
    CTokenizer() = default;
    // Splits at once when a text is given (see Split).
    explicit CTokenizer(const char* text, const char* separator = nullptr);
    virtual ~CTokenizer() = default;

    // Cuts the text at every occurrence of the separator (matched whole, byte for byte).
    // Empty pieces are kept and the rest after the last separator is always an item, so the
    // empty text gives one empty item. An empty separator gives the whole text as one item.
    int Split(const char* text, const char* separator);
    // Word wrap: each word keeps its trailing delimiter (blank, tab, line feed, '.', ',', ';',
    // ':'), a markup tag from '<' to '>' is an item of its own, an unclosed '<' takes the rest.
    int SplitWords(const char* text);

    int GetCount() const { return m_count; }
    CString GetAt(int index) const;
    CString operator[](int index) const { return GetAt(index); }

private:
    int m_count = 0;
    CStringArray m_items;
};
