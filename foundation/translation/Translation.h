#pragma once
// Texts of the program are authored in German and translated at display time: string
// resources by number (LoadText), texts in hand (TranslateText) and printf formats
// (FormatText, LoadFormattedText). A translated format is used only when it takes the same
// arguments as the German one; otherwise the German format is used.
#include <type_traits>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// The language texts are shown in: 0 German, 1 Dutch, 2 English, 3 French, 4 Spanish,
// 5 Italian, 6 Polish. Written on the UI thread, read from any thread. Setting it selects
// the ANSI code page: Windows-1250 for Polish, Windows-1252 for every other language.
int CurrentLanguage();
void SetCurrentLanguage(int language);

// "de", "nl", "com", "fr", "es", "it", "pl"; a negative index means CurrentLanguage, any
// other index outside 0-6 gives "de".
CString GetLanguageCode(int index);

// Installs the compiled-in string table as CString::LoadString's loader; safe to call often.
void InstallStringResources();

// False (text unchanged) when there is no string resource with that id.
bool LoadText(CString& text, UINT id);
// The empty text for id 0 or a missing resource.
CString TextFromId(UINT id);
// Translates the text, then replaces every placeholder (such as "[PREIS]") by value.
bool TranslateText(CString& text, const char* placeholder, const char* value);

namespace translation_detail {

// The printf letter class of one argument, as platform::DescribeFormat writes them.
template <typename T>
constexpr char ArgumentLetter()
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, CString> || std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return 's';
    else if constexpr (std::is_floating_point_v<U>)
        return 'f';
    else if constexpr (std::is_pointer_v<U>)
        return 'p';
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
        return sizeof(U) <= sizeof(int) ? 'i' : 'l';
    else
        static_assert(sizeof(U) == 0, "argument type cannot be formatted");
}

template <typename T>
auto PassArgument(const T& value)
{
    if constexpr (std::is_same_v<T, CString>)
        return value.GetString();
    else if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int))
        return static_cast<int>(value);
    else
        return value;
}

// The format to use for arguments of the given letters: the translation of german when it
// takes those arguments, else german; a german text that does not take them is returned
// with every conversion written out literally, so that nothing reads a missing argument.
bool LoadGermanText(CString& text, UINT id);
CString ChooseFormat(const CString& german, const char* argumentLetters);
CString FormatWithArguments(const char* format, ...);

} // namespace translation_detail

// out = the translated string resource id used as printf format; nothing happens when the
// resource is missing. The arguments must be what the German format's conversions read on
// this machine (%d int, %ld long or 64-bit, %s text); when they are not, the text is shown
// with its conversions unfilled rather than read from arguments that are not there.
template <typename... Args>
void FormatText(CString& out, UINT id, const Args&... args)
{
    CString german;
    if (!translation_detail::LoadGermanText(german, id))
        return;
    static constexpr char letters[] = {translation_detail::ArgumentLetter<Args>()..., '\0'};
    const CString format = translation_detail::ChooseFormat(german, letters);
    out = translation_detail::FormatWithArguments(format, translation_detail::PassArgument(args)...);
}

// As FormatText; the empty text when the resource is missing.
template <typename... Args>
CString LoadFormattedText(UINT id, const Args&... args)
{
    CString out;
    FormatText(out, id, args...);
    return out;
}

// Position of part in text at or after start, ignoring case by the ANSI code page; -1 when
// absent or when start lies outside the text.
int FindNoCase(const CString& text, const CString& part, int start);

// Replaces the accented Windows-1252 letters of German, French and Spanish by plain ones
// ("Größe" -> "Groesse", "Señor" -> "Senor").
void TransliterateAccents(CString& text);
