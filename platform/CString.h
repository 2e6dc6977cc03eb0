#pragma once
// CString: text as bytes in the ANSI code page (see CodePage.h), with the MFC operations the
// system's code calls. Value semantics; indices are int as in MFC; out-of-range arguments are
// clamped, never undefined.
#include <compare>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const char* text, int length);
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? size_t(repeat) : 0, ch) {}
    CString(std::string_view text) : m_s(text) {}
    CString(const std::string& text) : m_s(text) {}
    CString(std::string&& text) : m_s(std::move(text)) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    CString& operator+=(const CString& text) { m_s += text.m_s; return *this; }
    CString& operator+=(const char* text) { if (text) m_s += text; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    CString& operator+=(std::string_view text) { m_s += text; return *this; }
    void Append(const char* text, int length);
    void AppendChar(char ch) { m_s += ch; }

    // Byte-wise comparison (as strcmp) and ignoring case by the code page.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;
    // The next token after start, skipping leading delimiters; start becomes -1 at the end.
    CString Tokenize(const char* delimiters, int& start) const;

    // printf formatting. %n is never honoured. Arguments must match the format, as in C.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args);

    // Direct buffer access: the buffer holds at least minLength bytes plus a NUL.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    // newLength -1: up to the first NUL.
    void ReleaseBuffer(int newLength = -1);

    // Loads a string resource through the installed loader (see SetStringResourceLoader).
    BOOL LoadString(UINT id);

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
    // Without it <=, >= and the comparisons of std::pair and std::tuple would compare the
    // buffers' addresses through the conversion to const char*.
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_s <=> b.m_s; }

private:
    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

// The string-resource loader behind CString::LoadString; the foundation installs it.
// Returns false when the id has no text.
using StringResourceLoader = std::function<bool(UINT id, CString& text)>;
void SetStringResourceLoader(StringResourceLoader loader);

// Formats like sprintf into a new CString.
CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
