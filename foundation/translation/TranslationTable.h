#pragma once
// The process-wide translation table: one row per German source text with its translations
// into the six other languages, filled from a language file.
//
// Filled on the UI thread (start-up, language dialog); looked up from any thread. A lookup
// during a refill sees the old or the new table, never a half-filled one.
#include <array>
#include <shared_mutex>

#include "platform/Collections.h"
#include "platform/CString.h"

class TranslationTable {
public:
    static constexpr int kLanguageCount = 7;

    TranslationTable();

    // The translation of text into language (1-6), found by its German text ignoring case;
    // text itself when there is no row or the row's translation is empty.
    CString Lookup(const CString& text, int language) const;

    // Fills the table from a language file (see LoadLines). False, table empty, when the
    // file is missing (quietly) or cannot be opened (after the file-error box). With the
    // built-in fallback on, a file missing beside the program is taken from the compiled-in
    // copy (LoadBuiltIn) instead.
    bool Load(const CString& fileName);
    // Off by default; a program that ships its language files inside itself turns it on at
    // start-up, before the first Load.
    void SetBuiltInFallback(bool on) { m_builtInFallback = on; }
    // Fills the table from the lines of a language file named fileName (the name decides
    // the file's kind) and sets the loaded flag. ansiLines: the lines were converted to the
    // ANSI code page already (a file with a byte-order mark), so cells that are decoded are
    // taken back to UTF-8 first instead of being converted twice.
    void LoadLines(const CStringArray& lines, const CString& fileName, bool ansiLines = false);
    // As Load, from the copy of the file compiled into the program (resources/languages/):
    // false, table empty, when the program has none of that name.
    bool LoadBuiltIn(const CString& fileName);
    // Empties all seven columns; the loaded flag stays.
    void Clear();

    // Set by the first successful Load and never cleared again.
    bool IsLoaded() const;
    int GetRowCount() const;

    // Which languages the language dialog offers.
    bool IsLanguageEnabled(int language) const;
    void SetLanguageEnabled(int language, bool enabled);

    // The language index of the code between the last "_" and the last "." of a file name
    // ("lang_vek_fr.ini" -> 3); -1 when there is none.
    static int GetFileLanguage(const CString& fileName);
    // The file a language file name stands for: a per-language name ending in "_de.ini"
    // is read in the current language's version.
    static CString ResolveFileName(const CString& fileName);
    // "&#NNN;" references to the UTF-8 bytes of code point NNN.
    static void DecodeEntities(CString& text);
    static void Utf8ToAnsiInPlace(CString& text);

private:
    using Columns = std::array<CStringArray, kLanguageCount>;
    void AddRow(Columns& columns, const std::array<CString, kLanguageCount>& cells) const;

    mutable std::shared_mutex m_lock;
    bool m_loaded = false;
    bool m_builtInFallback = false;
    Columns m_columns;
    std::array<bool, kLanguageCount> m_enabled{true, true, true, true, false, false, false};
};

// The process-wide table, built on first use.
TranslationTable& GetTranslationTable();
