/*
 * Parses ini text into a vector of lines, each holding its original text beside the parsed kind,
 * name and value. Lookups scan that vector from the top: FindSection gives a header index,
 * SectionEnd bounds the section, and FindEntry searches between them. Edits build new lines
 * through ParseLine, so text and parsed fields stay in step, and ToText joins the texts again.
 * Indices are valid just until the next insert or erase, which is why the removing loops search
 * afresh each time.
 */
#include "platform/profile/IniDocument.h"

#include "platform/CodePage.h"

namespace platform {
namespace {

constexpr size_t npos = std::string::npos;

// LF is not listed because the constructor has already split the text there.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

std::string Trim(std::string_view text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

bool SameName(std::string_view a, std::string_view b) { return CompareNoCaseAnsi(a, b) == 0; }

// What is written must stay on its line.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    for (char& ch : line)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return line;
}

} // namespace

std::string UnquoteProfileValue(std::string value)
{
    // The size test keeps a lone quote character, which is both front and back, from being
    // stripped to nothing. One pair is removed: ""a"" becomes "a" with its inner quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

IniDocument::IniDocument(std::string_view text)
{
    size_t start = 0;
    // A final line break ends the last line and does not start an empty one: "a\r\nb\n" gives the
    // two lines "a" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(ParseLine(std::move(line)));
        start = end + 1;
    }
}

IniDocument::Line IniDocument::ParseLine(std::string text)
{
    Line line;
    const std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed[0] == '[') {
        line.kind = Kind::Section;
        const size_t close = trimmed.find(']');
        // The name starts at index 1, so its length is close - 1: for "[ab]x" close is 3 and the
        // name is "ab". Without a "]" the rest of the line is the name.
        line.name = Trim(std::string_view(trimmed).substr(1, close == npos ? npos : close - 1));
    } else if (!trimmed.empty() && trimmed[0] != ';') {
        // The first "=" splits the line, so "a=b=c" has key "a" and value "b=c". A line without
        // one stays Kind::Other.
        const size_t equals = trimmed.find('=');
        if (equals != npos) {
            line.kind = Kind::Entry;
            line.name = Trim(std::string_view(trimmed).substr(0, equals));
            line.value = Trim(std::string_view(trimmed).substr(equals + 1));
        }
    }
    // The untrimmed text is kept, so that indentation and spacing survive in lines that are not
    // edited.
    line.text = std::move(text);
    return line;
}

std::string IniDocument::ToText() const
{
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        // The last line gets a line end too, even if the source text had none there.
        text += "\r\n";
    }
    return text;
}

size_t IniDocument::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && SameName(m_lines[i].name, section))
            return i;
    return npos;
}

// For the last section this is m_lines.size(), so the result may be used as a range end but not
// always as an index.
size_t IniDocument::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// header must be a real index from FindSection; callers rule out npos first.
size_t IniDocument::FindEntry(size_t header, std::string_view key) const
{
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry && SameName(m_lines[i].name, key))
            return i;
    return npos;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const
{
    const size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    const size_t entry = FindEntry(header, key);
    if (entry == npos)
        return std::nullopt;
    return m_lines[entry].value;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) != npos; }

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Section)
            continue;
        // Repeated sections are listed once, in the spelling of the first one.
        bool seen = false;
        for (const std::string& name : names)
            seen = seen || SameName(name, line.name);
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

// Visits the first section of that name, the same one that Get reads. Keys that occur twice are
// visited twice.
template <typename Visit>
void IniDocument::ForEachEntry(std::string_view section, Visit visit) const
{
    const size_t header = FindSection(section);
    if (header == npos)
        return;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry)
            visit(m_lines[i]);
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    ForEachEntry(section, [&](const Line& line) { names.push_back(line.name); });
    return names;
}

std::vector<std::string> IniDocument::SectionEntries(std::string_view section) const
{
    std::vector<std::string> entries;
    ForEachEntry(section, [&](const Line& line) { entries.push_back(line.name + "=" + line.value); });
    return entries;
}

bool IniDocument::AddSection(std::string_view section)
{
    if (FindSection(section) != npos)
        return false;
    // Sets the new section off with a blank line, unless the document is empty or already ends in
    // one.
    if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
        m_lines.push_back(ParseLine(""));
    m_lines.push_back(ParseLine("[" + OneLine(section) + "]"));
    return true;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // Going through ParseLine trims the key and value as a later read would, so the new entry is
    // found at once under the same name.
    Line entry = ParseLine(OneLine(key) + "=" + OneLine(value));
    // A section just added is the last one in the document, so appending a line puts it inside
    // that section.
    if (AddSection(section)) {
        m_lines.push_back(std::move(entry));
        return;
    }
    const size_t header = FindSection(section);
    const size_t existing = FindEntry(header, key);
    if (existing != npos) {
        // The whole line is replaced, including any spacing around the "=". Later duplicates of
        // the key stay as they are, since reads stop at the first.
        m_lines[existing] = std::move(entry);
        return;
    }
    // After the last entry of the section, so that blank lines before the next section stay there.
    size_t at = header + 1;
    // With the header at 0, entries at 1 and 2 and a blank line at 3, at becomes 3 and the blank
    // line moves down. In a section without entries the new line goes directly below the header.
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry)
            at = i + 1;
    m_lines.insert(m_lines.begin() + ptrdiff_t(at), std::move(entry));
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key)
{
    const size_t header = FindSection(section);
    if (header == npos)
        return false;
    bool removed = false;
    // Duplicates have to go as well, or the next one would become the current value after the
    // first is erased.
    for (size_t entry; (entry = FindEntry(header, key)) != npos; removed = true)
        m_lines.erase(m_lines.begin() + ptrdiff_t(entry));
    return removed;
}

bool IniDocument::RemoveSection(std::string_view section)
{
    bool removed = false;
    // Each pass erases from the header up to the next header. Repeating it keeps a second section
    // of the same name from coming into force.
    for (size_t header; (header = FindSection(section)) != npos; removed = true)
        m_lines.erase(m_lines.begin() + ptrdiff_t(header), m_lines.begin() + ptrdiff_t(SectionEnd(header)));
    return removed;
}

} // namespace platform
