#pragma once
// The text of a profile (ini) file, read and edited with the rules of the Windows profile
// functions, keeping every line it does not change (comments, blank lines, order).
//
// - "[name]" opens a section; "key=value" is an entry; a line whose first non-blank is ";" is
//   a comment; other lines are kept and ignored. Lines before the first section belong to none.
// - Section and key names compare ignoring case (by the ANSI code page); names and values are
//   trimmed of blanks. Where a name occurs twice, the first one counts.
// - Lines end in LF or CR LF when read and in CR LF when written.
// - CR and LF inside a written section name, key or value become a blank each, so that a value
//   can never start a line of its own (a new key or section).
// Not thread-safe; a document is a value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::string ToText() const;

    // The value as it stands in the file (trimmed; quotes kept); nullopt when missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    // Every entry of the section as "key=value" (trimmed as when read).
    std::vector<std::string> SectionEntries(std::string_view section) const;

    // Replaces the first such key or adds it at the end of the section, which is added at the
    // end of the document when missing.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Adds an empty section at the end when there is none of that name; false when there was.
    bool AddSection(std::string_view section);
    // Removes the key from the section; false when it was not there.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines; false when there was none.
    bool RemoveSection(std::string_view section);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string text;
        Kind kind { Kind::Other };
        std::string name;  // section name or key
        std::string value;
    };
    static Line ParseLine(std::string text);
    // Index of the first header of the section, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section that starts at header.
    size_t SectionEnd(size_t header) const;
    size_t FindEntry(size_t header, std::string_view key) const;
    template <typename Visit>
    void ForEachEntry(std::string_view section, Visit visit) const;

    std::vector<Line> m_lines;
};

// Removes the quotes around a value read from a profile file ("x" or 'x'), as Windows does.
std::string UnquoteProfileValue(std::string value);

} // namespace platform
