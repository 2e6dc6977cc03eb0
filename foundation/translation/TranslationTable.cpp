/*
 * Holds the translations in memory as seven parallel columns, German first, and finds a text by
 * its German wording. Load picks the file for the current language, falls back to the compiled-in
 * copy where that is allowed, and hands the lines to LoadLines, which builds new columns and swaps
 * them in. Cells pass through unescaping, entity decoding and conversion to the ANSI code page, so
 * the language and its code page must be set before loading. A shared lock lets many lookups run
 * together, while changes to the rows and the enabled flags take it exclusively.
 */
#include "foundation/translation/TranslationTable.h"

#include <mutex>

#include "foundation/system/Folders.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/translation/Translation.h"
#include "foundation/text/UniStdioFile.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "resources/LanguageFiles.h"

namespace {

// Cell text as the file writes it: "\n" and "\t" stand for a line feed and a TAB.
CString UnescapeCell(const CString& cell)
{
    CString out(cell);
    out.Replace("\\n", "\n");
    out.Replace("\\t", "\t");
    return out;
}

CString PrepareCell(const CString& cell, bool decode, bool ansiLines)
{
    CString out = UnescapeCell(cell);
    if (decode && !out.IsEmpty()) {
        // Entities are inserted as UTF-8 and the last step reads UTF-8, so a line that arrived in
        // the ANSI code page is first turned back into UTF-8; otherwise one cell would mix two
        // encodings.
        if (ansiLines)
            out = platform::AnsiToUtf8(out.str());
        TranslationTable::DecodeEntities(out);
        TranslationTable::Utf8ToAnsiInPlace(out);
    }
    return out;
}

} // namespace

TranslationTable::TranslationTable() = default;

CString TranslationTable::Lookup(const CString& text, int language) const
{
    // German needs no lookup, and the range check protects the column index below.
    if (text.IsEmpty() || language < 1 || language >= kLanguageCount)
        return text;
    std::shared_lock lock(m_lock);
    const CStringArray& german = m_columns[0];
    for (int row = 0; row < german.GetSize(); ++row) {
        // Rows are searched in file order ignoring case, so the first of several rows with the
        // same German text decides, even when its translation is empty and the German text is
        // returned.
        if (german.GetAt(row).CompareNoCase(text) != 0)
            continue;
        const CString& translation = m_columns[size_t(language)].GetAt(row);
        return translation.IsEmpty() ? text : translation;
    }
    return text;
}

bool TranslationTable::Load(const CString& fileName)
{
    Clear();
    // The name is tried as it stands, then under the program's folder, and last among the
    // compiled-in files. LoadBuiltIn gets the unresolved name because it resolves it itself.
    CString path = ResolveFileName(fileName);
    if (!FileExists(path)) {
        path = GetProgramPath(path);
        if (!FileExists(path))
            return m_builtInFallback && LoadBuiltIn(fileName);
    }
    CStringArray lines;
    bool ansiLines = false;
    try {
        // Lines of a file with a byte-order mark arrive in the ANSI code page, others as
        // their bytes stand: the cells decode UTF-8 themselves.
        CUniStdioFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
            ShowSystemError(path);
            return false;
        }
        CString line;
        while (file.ReadString(line))
            lines.Add(line);
        ansiLines = file.GetReadEncoding() != CUniStdioFile::Ansi;
    } catch (const CException&) {
        ShowSystemError(path);
        return false;
    }
    LoadLines(lines, fileName, ansiLines);
    return true;
}

bool TranslationTable::LoadBuiltIn(const CString& fileName)
{
    Clear();
    std::string_view content;
    if (!resources::FindLanguageFile(ResolveFileName(fileName).str(), content))
        return false;
    // The compiled copies are UTF-8 without a byte-order mark: their lines go in as they stand.
    CStringArray lines;
    for (const CString& line : SplitAt(CString(std::string(content)), "\n"))
        lines.Add(line);
    LoadLines(lines, fileName);
    return true;
}

void TranslationTable::LoadLines(const CStringArray& lines, const CString& fileName, bool ansiLines)
{
    // A per-language file ("..._de.ini" read in the current language's version) holds
    // German and one translation per row, TAB-separated and always decoded; a
    // multi-language file holds all seven, "#"-separated until a "utf8" line switches to
    // TABs and decoding.
    const bool perLanguage = GetFileLanguage(fileName) == 0;
    const int language = CurrentLanguage();
    bool utf8 = perLanguage;
    Columns columns;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines.GetAt(i);
        const int equals = line.Find('=');
        if (equals < 0)
            continue;
        const CString key = line.Left(equals);
        CString value = line.Mid(equals + 1);
        if (key.CompareNoCase("utf8") == 0) {
            // Takes effect from the next line on; rows above it were already split at "#".
            if (ReadLeadingInt(value) > 0)
                utf8 = true;
            continue;
        }
        if (key.CompareNoCase("item") != 0 || value.IsEmpty())
            continue;
        // Lines split at the line feed alone may still end in a carriage return, which would
        // become part of the last cell.
        value.Remove('\r');
        const std::vector<CString> cells = SplitAt(value, utf8 ? "\t" : "#");
        // Without German text a row has no key by which Lookup could find it.
        if (cells[0].IsEmpty())
            continue;
        std::array<CString, kLanguageCount> row;
        if (perLanguage) {
            row[0] = PrepareCell(cells[0], true, ansiLines);
            // In German the second cell would land in column 0 and overwrite the key.
            if (cells.size() > 1 && language != 0)
                row[size_t(language)] = PrepareCell(cells[1], true, ansiLines);
        } else {
            for (size_t c = 0; c < cells.size() && c < size_t(kLanguageCount); ++c)
                row[c] = PrepareCell(cells[c], utf8, ansiLines);
        }
        AddRow(columns, row);
    }
    // The columns are filled without the lock and moved in at once, so a lookup never meets a
    // half-loaded table and waits only for the move.
    std::unique_lock lock(m_lock);
    m_columns = std::move(columns);
    m_loaded = true;
}

void TranslationTable::AddRow(Columns& columns, const std::array<CString, kLanguageCount>& cells) const
{
    // Every column gets a cell for every row, empty ones included. Lookup depends on this: it uses
    // the row number found in the German column for the other columns.
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c].Add(cells[c]);
}

void TranslationTable::Clear()
{
    std::unique_lock lock(m_lock);
    for (CStringArray& column : m_columns)
        column.RemoveAll();
}

bool TranslationTable::IsLoaded() const
{
    std::shared_lock lock(m_lock);
    return m_loaded;
}

int TranslationTable::GetRowCount() const
{
    std::shared_lock lock(m_lock);
    return m_columns[0].GetSize();
}

bool TranslationTable::IsLanguageEnabled(int language) const
{
    std::shared_lock lock(m_lock);
    return language >= 0 && language < kLanguageCount && m_enabled[size_t(language)];
}

void TranslationTable::SetLanguageEnabled(int language, bool enabled)
{
    std::unique_lock lock(m_lock);
    if (language >= 0 && language < kLanguageCount)
        m_enabled[size_t(language)] = enabled;
}

int TranslationTable::GetFileLanguage(const CString& fileName)
{
    const int underscore = fileName.ReverseFind('_');
    const int dot = fileName.ReverseFind('.');
    // The code lies between the last underscore and the last point and needs at least two
    // characters. In "texts_de.ini" these are at 5 and 8, which leaves 8 - 5 - 1 = 2.
    if (underscore < 0 || dot < underscore || dot - underscore - 1 < 2)
        return -1;
    const CString code = fileName.Mid(underscore + 1, dot - underscore - 1);
    for (int language = 0; language < kLanguageCount; ++language)
        if (code.CompareNoCase(GetLanguageCode(language)) == 0)
            return language;
    return -1;
}

CString TranslationTable::ResolveFileName(const CString& fileName)
{
    // Only a German file name stands for all languages; others are used as given. In English
    // "texts_de.ini" becomes "texts_com.ini".
    if (GetFileLanguage(fileName) != 0)
        return fileName;
    CString resolved(fileName);
    resolved.Replace("_de.ini", "_" + GetLanguageCode(CurrentLanguage()) + ".ini");
    return resolved;
}

void TranslationTable::DecodeEntities(CString& text)
{
    // Refers to the caller's own text, so the result is built separately and assigned only at the
    // end.
    const std::string& in = text.str();
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&' || i + 1 >= in.size() || in[i + 1] != '#') {
            out += in[i];
            continue;
        }
        size_t end = in.find(';', i + 2);
        if (end == std::string::npos)
            end = in.size();
        unsigned long n = 0;
        // The limit on n stops the loop soon after the value leaves the Unicode range, so a long
        // run of digits cannot overflow it. "&#322;" gives 322, written as the two bytes C5 82.
        for (size_t d = i + 2; d < end && in[d] >= '0' && in[d] <= '9' && n <= 0x10FFFF; ++d)
            n = n * 10 + unsigned(in[d] - '0');
        // Beyond the 16-bit range the code point has no three-byte form: U+FFFD stands in.
        if (n > 0xFFFF)
            n = 0xFFFD;
        if (n == 0) {
            // "&#0;" would put a NUL inside the text; it is dropped.
        } else {
            platform::AppendUtf8(out, char32_t(n));
        }
        i = end; // the ";" (or the end) is dropped
    }
    text = CString(std::move(out));
}

void TranslationTable::Utf8ToAnsiInPlace(CString& text) { text = platform::Utf8ToAnsi(text.str()); }

TranslationTable& GetTranslationTable()
{
    // Created at the first call; C++ guarantees that this happens once even with several threads.
    static TranslationTable table;
    return table;
}
