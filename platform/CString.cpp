/*
 * Implements the CString operations over one std::string of bytes, so embedded NULs and the length
 * are kept by the string itself. Null pointers are taken as empty text or as nothing to do, and
 * lookups report a miss as -1. The formatting calls end in AppendFormatV, which measures the
 * output before it writes long results. Resource texts come from a process-wide loader that
 * SetStringResourceLoader installs and LoadString calls.
 */
#include "platform/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/CodePage.h"
#include "platform/PrintfFormat.h"

namespace {

// Guards g_loader, which one thread may replace while another loads a text.
std::mutex g_loaderLock;
StringResourceLoader g_loader;

// strchr also finds the terminating NUL, so a NUL byte is excluded first; otherwise it would
// belong to every set.
bool InSet(char ch, const char* set) { return set && ch != '\0' && std::strchr(set, ch) != nullptr; }
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

} // namespace

CString::CString(const char* text, int length)
{
    // strnlen ends the text at the first NUL within length, whereas Append copies NULs along with
    // the rest.
    if (text && length > 0)
        m_s.assign(text, strnlen(text, size_t(length)));
}

CString& CString::operator=(const char* text)
{
    m_s = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_s.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? m_s[size_t(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_s[size_t(index)] = ch;
}

void CString::Append(const char* text, int length)
{
    if (text && length > 0)
        m_s.append(text, size_t(length));
}

int CString::Compare(const char* text) const
{
    // strcmp stops at the first NUL, so texts that differ only behind one compare as 0 here but
    // not with operator==.
    const int r = std::strcmp(m_s.c_str(), text ? text : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* text) const
{
    return platform::CompareNoCaseAnsi(m_s.c_str(), text ? text : "");
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // first is clamped before count, because the room left depends on it. With "abcdef", Mid(4,
    // 10) takes 2 bytes and gives "ef"; Mid(-2, 3) starts at 0 and gives "abc".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - size_t(count)));
}

CString CString::SpanIncluding(const char* set) const
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set))
        ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const
{
    // A null set holds nothing, so the whole text is returned here, while SpanIncluding returns an
    // empty one.
    size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], set))
        ++n;
    return CString(m_s.substr(0, n));
}

CString& CString::MakeUpper()
{
    const int cp = platform::GetAnsiCodePage();
    // The cast to unsigned char keeps bytes from 0x80 up from reaching the case mapping as
    // negative numbers.
    for (char& c : m_s)
        c = static_cast<char>(platform::AnsiToUpper(static_cast<unsigned char>(c), cp));
    return *this;
}

CString& CString::MakeLower()
{
    const int cp = platform::GetAnsiCodePage();
    for (char& c : m_s)
        c = static_cast<char>(platform::AnsiToLower(static_cast<unsigned char>(c), cp));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(char from, char to)
{
    int n = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    const std::string_view f(from), t(to ? to : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    // The search goes on behind each hit in the old text, so inserted text is not searched again
    // and hits don't overlap: "aaa" with "aa" replaced by "b" becomes "ba" and counts 1.
    for (size_t hit; (hit = m_s.find(f, pos)) != std::string::npos; pos = hit + f.size(), ++n)
        out.append(m_s, pos, hit - pos).append(t);
    if (n) {
        out.append(m_s, pos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    const auto before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return int(before - m_s.size());
}

int CString::Insert(int index, char ch)
{
    index = std::clamp(index, 0, GetLength());
    m_s.insert(size_t(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    if (text)
        m_s.insert(size_t(index), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // Unlike Insert, an index outside the text is not clamped but deletes nothing; only a count
    // that is too large is cut to the rest.
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(size_t(index), size_t(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_s.size() && IsBlank(m_s[n]))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    size_t n = 0;
    while (n < m_s.size() && m_s[n] == ch)
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_s.empty() && IsBlank(m_s.back()))
        m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_s.empty() && m_s.back() == ch)
        m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    while (!m_s.empty() && InSet(m_s.back(), set))
        m_s.pop_back();
    return *this;
}

// The right end goes first, which leaves fewer bytes for the left erase to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const auto pos = m_s.find(ch, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* text, int start) const
{
    // start may equal the length here, unlike in the search for a char: an empty text is then
    // found at the end.
    if (!text || start < 0 || start > GetLength())
        return -1;
    const auto pos = m_s.find(text, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const
{
    const auto pos = m_s.rfind(ch);
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::FindOneOf(const char* set) const
{
    if (!set)
        return -1;
    const auto pos = m_s.find_first_of(set);
    return pos == std::string::npos ? -1 : int(pos);
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    const char* d = delimiters ? delimiters : "";
    const size_t from = m_s.find_first_not_of(d, size_t(start));
    if (from == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t to = m_s.find_first_of(d, from);
    if (to == std::string::npos)
        to = m_s.size();
    // Steps over the delimiter. For "a,b" start goes 0, 2, 4; the last token still leaves start
    // positive, and only the following call sets -1 and returns an empty text. Callers therefore
    // test start after each call, before using the token.
    start = int(to) + 1;
    return CString(m_s.substr(from, to - from));
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // The old text goes before the arguments are read, so no argument may point into this string's
    // own buffer.
    m_s.clear();
    AppendFormatV(format, args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    if (!format)
        return;
    const std::string safe = platform::NeutraliseUnsafeConversions(format);
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given; the first pass works on a copy so that args is still
    // unread for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, safe.c_str(), copy);
    va_end(copy);
    if (n < 0)
        return;
    // n leaves out the NUL, so up to 255 bytes fit the small buffer; from 256 on the output was
    // cut and is formatted again.
    if (size_t(n) < sizeof small) {
        m_s.append(small, size_t(n));
        return;
    }
    const size_t old = m_s.size();
    // One byte more than the text, for the NUL that vsnprintf writes; the last resize drops it
    // again.
    m_s.resize(old + size_t(n) + 1);
    std::vsnprintf(m_s.data() + old, size_t(n) + 1, safe.c_str(), args);
    m_s.resize(old + size_t(n));
}

char* CString::GetBuffer(int minLength)
{
    // Growing changes the length itself, padded with NULs, so GetLength counts the padding until
    // ReleaseBuffer cuts it off.
    if (minLength > GetLength())
        m_s.resize(size_t(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(size_t(std::max(length, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(size_t(std::min(newLength, GetLength())));
}

BOOL CString::LoadString(UINT id)
{
    StringResourceLoader loader;
    {
        // The loader is copied under the lock and called outside it, so it may itself call
        // LoadString or replace the loader without a deadlock.
        std::lock_guard lock(g_loaderLock);
        loader = g_loader;
    }
    // Loaded into a separate text, so this string keeps its value when the id has none.
    CString text;
    if (!loader || !loader(id, text))
        return FALSE;
    *this = std::move(text);
    return TRUE;
}

void SetStringResourceLoader(StringResourceLoader loader)
{
    // A LoadString that has already copied the former loader may still be running it after this
    // returns. An empty loader makes LoadString return FALSE.
    std::lock_guard lock(g_loaderLock);
    g_loader = std::move(loader);
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

CString FormatString(const char* format, ...)
{
    CString s;
    va_list args;
    va_start(args, format);
    s.FormatV(format, args);
    va_end(args);
    return s;
}
