/*
 * Turns German texts into the current language and formats them with checked arguments. A resource
 * id goes through the installed loader to its German text, and Translate looks that text up in the
 * translation table, so the German wording itself is the key. For printf texts ChooseFormat
 * compares the conversions of the German and the translated format with the types of the arguments
 * before FormatWithArguments reads any of them. The current language is one atomic number shared
 * by all of this; changing it also switches the code page.
 */
#include "foundation/translation/Translation.h"

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>

#include "foundation/translation/TranslationTable.h"
#include "platform/CodePage.h"
#include "platform/PrintfFormat.h"
#include "resources/StringTable.h"

namespace {

std::atomic<int> g_currentLanguage{0};
constexpr int kPolish = 6;

const char* const kLanguageCodes[TranslationTable::kLanguageCount] = {"de", "nl", "com", "fr", "es", "it", "pl"};

// The translation of a German text into the current language, when one is loaded.
CString Translate(const CString& german)
{
    const int language = CurrentLanguage();
    if (language == 0)
        return german;
    const TranslationTable& table = GetTranslationTable();
    if (!table.IsLoaded())
        return german;
    return table.Lookup(german, language);
}

// Argument classes that are passed the same way on this machine count as one.
std::string NormaliseSignature(std::string letters)
{
    // A char is promoted to int when passed through "...", so "c" counts as "i". A signature "cLs"
    // becomes "ils".
    for (char& c : letters) {
        if (c == 'c')
            c = 'i';
        else if (c == 'L' || c == 'z')
            c = 'l';
    }
    return letters;
}

// The letters must already be normalised by the caller; a format that DescribeFormat rejects
// counts as not matching.
bool TakesArguments(const CString& format, const std::string& letters)
{
    std::string signature;
    return platform::DescribeFormat(format.str(), signature) && NormaliseSignature(signature) == letters;
}

// Every "%" doubled: printf then writes the text as it stands and reads no argument.
CString Literal(const CString& text)
{
    // "50 % %s" becomes "50 %% %%s", which prints as "50 % %s".
    CString out(text);
    out.Replace("%", "%%");
    return out;
}

} // namespace

int CurrentLanguage() { return g_currentLanguage.load(std::memory_order_relaxed); }

void SetCurrentLanguage(int language)
{
    if (language < 0 || language >= TranslationTable::kLanguageCount)
        return;
    // Polish texts need the Central European code page.
    platform::SetAnsiCodePage(language == kPolish ? platform::kCodePageCentralEurope : platform::kCodePageWestern);
    g_currentLanguage.store(language, std::memory_order_relaxed);
}

CString GetLanguageCode(int index)
{
    if (index < 0)
        index = CurrentLanguage();
    if (index >= TranslationTable::kLanguageCount)
        index = 0;
    return kLanguageCodes[index];
}

void InstallStringResources()
{
    static std::once_flag once;
    // The loader is installed once even when several threads load their first text together.
    std::call_once(once, [] {
        SetStringResourceLoader([](UINT id, CString& text) {
            std::string_view utf8;
            if (!resources::FindString(id, utf8))
                return false;
            text = platform::Utf8ToAnsi(utf8);
            return true;
        });
    });
}

bool LoadText(CString& text, UINT id)
{
    // Loaded into a separate variable, so that the caller's text stays unchanged when the resource
    // is missing.
    CString german;
    if (!translation_detail::LoadGermanText(german, id))
        return false;
    text = Translate(german);
    return true;
}

CString TextFromId(UINT id)
{
    CString text;
    if (id != 0)
        LoadText(text, id);
    return text;
}

bool TranslateText(CString& text, const char* placeholder, const char* value)
{
    // Translation comes before the replacement, because the table knows the text with its
    // placeholder; with a value filled in it would not be found. A null value removes the
    // placeholder.
    text = Translate(text);
    if (placeholder && *placeholder)
        text.Replace(placeholder, value ? value : "");
    return true;
}

namespace translation_detail {

bool LoadGermanText(CString& text, UINT id)
{
    InstallStringResources();
    return text.LoadString(id) != FALSE;
}

CString ChooseFormat(const CString& german, const char* argumentLetters)
{
    const std::string letters = NormaliseSignature(argumentLetters);
    // With arguments "si", a German "%s: %d" fits. A translation "%d: %s" has the signature "is"
    // and is passed over for the German format, since it would read a number as a text pointer.
    if (!TakesArguments(german, letters))
        return Literal(german);
    const CString translated = Translate(german);
    return TakesArguments(translated, letters) ? translated : german;
}

CString FormatWithArguments(const char* format, ...)
{
    // The format must have come through ChooseFormat, because nothing here compares it with the
    // arguments.
    CString out;
    va_list args;
    va_start(args, format);
    out.FormatV(format, args);
    va_end(args);
    return out;
}

} // namespace translation_detail

int FindNoCase(const CString& text, const CString& part, int start)
{
    // A start equal to the length is still inside the text.
    if (start < 0 || start > text.GetLength())
        return -1;
    CString lowerText(text), lowerPart(part);
    lowerText.MakeLower();
    lowerPart.MakeLower();
    return lowerText.Find(lowerPart, start);
}

void TransliterateAccents(CString& text)
{
    // Windows-1252 bytes and their plain replacements.
    static const struct { unsigned char letter; const char* plain; } kPairs[] = {
        {0xC4, "AE"}, {0xD6, "OE"}, {0xDC, "UE"}, {0xDF, "ss"}, {0xE4, "ae"}, {0xF6, "oe"},
        {0xFC, "ue"}, {0xC1, "A"}, {0xC9, "E"}, {0xCD, "I"}, {0xD3, "O"}, {0xDA, "U"},
        {0xE1, "a"}, {0xE9, "e"}, {0xED, "i"}, {0xF3, "o"}, {0xFA, "u"}, {0xC8, "E"},
        {0xC2, "A"}, {0xE8, "e"}, {0xE2, "a"}, {0xD1, "N"}, {0xF1, "n"},
    };
    std::string out;
    out.reserve(size_t(text.GetLength()) + 8);
    for (char c : text.str()) {
        // Compared as unsigned: where char is signed, bytes from 0x80 up are negative and would
        // match no entry.
        const char* plain = nullptr;
        for (const auto& pair : kPairs)
            if (static_cast<unsigned char>(c) == pair.letter)
                plain = pair.plain;
        if (plain)
            out += plain;
        else
            out += c;
    }
    text = CString(std::move(out));
}
