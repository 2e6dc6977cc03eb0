/*
 * Works out, stores and applies the language and the date form of the workstation.
 * ApplyLanguageSettings is the centre: it reads both values from the profile, fills a missing one
 * from the locale through RegionalSettings, and then changes the current language, the translation
 * table and the date index. ChooseLanguage takes the same path, writing the operator's choice to
 * the profile first and applying it from there. The locale's POSIX date format is rewritten as a
 * Windows pattern, so that one routine derives the index from either notation.
 */
#include "foundation/translation/RegionalSettings.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/profile/AppProfile.h"

namespace {

// Relaxed access is enough, because the number stands alone and no other data is published with
// it.
std::atomic<int> g_dateFormatIndex{0};

// Guards g_dialog only while it is replaced or copied, not while a dialog runs.
std::mutex g_dialogLock;
LanguageDialog g_dialog;

constexpr const char* kProfileSection = "Settings";
constexpr const char* kLanguageEntry = "Language";
constexpr const char* kDateFormatEntry = "DateFormat";

// The first of the variables that is set and not empty, as the C library chooses a locale.
CString LocaleName(const char* category)
{
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return CString();
}

bool IsNeutralLocale(const CString& name)
{
    // The prefix test covers names such as "C.UTF-8".
    return name.IsEmpty() || name == "C" || name == "POSIX" || name.Left(2) == "C.";
}

// "de_DE.UTF-8@euro" -> "de".
CString IsoLanguageOf(const CString& localeName)
{
    const int end = localeName.FindOneOf("_.@");
    return end < 0 ? localeName : localeName.Left(end);
}

int ProfileValue(const char* entry)
{
    // The default -1 marks an entry that is absent; the callers then derive a value and store it,
    // so the locale is asked only until a value exists.
    return static_cast<int>(platform::GetAppProfile().GetProfileInt(kProfileSection, entry, -1));
}

void WriteProfileValue(const char* entry, int value)
{
    platform::GetAppProfile().WriteProfileInt(kProfileSection, entry, value);
}

} // namespace

int DateFormatIndex() { return g_dateFormatIndex.load(std::memory_order_relaxed); }

void SetDateFormatIndex(int index) { g_dateFormatIndex.store(index, std::memory_order_relaxed); }

// Copies ordinary characters and replaces conversions: "%d.%m.%Y" gives "dd.MM.yyyy", and
// "%-d/%-m/%y" gives "dd/MM/yy" because the flags are skipped. A lone "%" at the end is copied as
// it stands.
CString ShortDatePatternFromPosix(const CString& posixFormat)
{
    CString pattern;
    const std::string& f = posixFormat.str();
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 >= f.size()) {
            pattern += f[i];
            continue;
        }
        size_t c = i + 1;
        while (c < f.size() && (f[c] == '-' || f[c] == '_' || f[c] == '0' || f[c] == 'E' || f[c] == 'O'))
            ++c; // glibc flags and modifiers
        if (c >= f.size())
            break;
        switch (f[c]) {
        case 'd': pattern += "dd"; break;
        case 'e': pattern += "d"; break;
        case 'm': pattern += "MM"; break;
        case 'y': pattern += "yy"; break;
        case 'Y': pattern += "yyyy"; break;
        case 'F': pattern += "yyyy-MM-dd"; break;
        case 'D': pattern += "MM/dd/yy"; break;
        case '%': pattern += '%'; break;
        default: break; // weekday or month names have no place in a short date
        }
        // Continues at the conversion letter; the loop's own increment then steps past it.
        i = c;
    }
    return pattern;
}

bool RegionalSettings::ReadFromLocaleInfo(const CString& shortDatePattern, const CString& isoLanguage)
{
    m_language = 0;
    m_dateFormat = 0;
    // The query result counts its terminating zero: fewer than 4 means no usable pattern.
    if (shortDatePattern.GetLength() + 1 < 4)
        return false;
    // The slash is looked for first, then the hyphen; anything else counts as a point.
    // "MM/dd/yyyy" starts with M and has a slash, which gives 3; "dd.MM.yyyy" gives 0.
    const char separator = shortDatePattern.Find('/') >= 0 ? '/' : shortDatePattern.Find('-') >= 0 ? '-' : '.';
    const char first = shortDatePattern[0];
    if (first == 'y' || first == 'Y')
        m_dateFormat = 5;
    else if (first == 'm' || first == 'M')
        m_dateFormat = separator == '-' ? 4 : separator == '/' ? 3 : 0;
    else
        m_dateFormat = separator == '-' ? 1 : separator == '/' ? 2 : 0;

    if (isoLanguage.IsEmpty())
        return false;
    CString name(isoLanguage);
    name.MakeLower();
    // The position in this list is the language index. "de" is not compared because 0 is already
    // set, and a language that is not listed also stays 0 while the result is still true.
    static const char* const kNames[] = {"de", "nl", "en", "fr", "es", "it", "pl"};
    for (int language = 1; language < 7; ++language)
        if (name == kNames[language])
            m_language = language;
    return true;
}

bool RegionalSettings::ReadFromLocale()
{
    m_language = 0;
    m_dateFormat = 0;
    const CString timeLocale = LocaleName("LC_TIME");
    if (IsNeutralLocale(timeLocale))
        return false;
    locale_t locale = newlocale(LC_TIME_MASK, timeLocale, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return false; // not installed on this machine
    // The text from nl_langinfo_l belongs to the locale object, so it is converted into a pattern
    // of our own before freelocale. The process-wide locale is not touched.
    const CString pattern = ShortDatePatternFromPosix(nl_langinfo_l(D_FMT, locale));
    freelocale(locale);
    const CString messagesLocale = LocaleName("LC_MESSAGES");
    const CString language = IsNeutralLocale(messagesLocale) ? CString() : IsoLanguageOf(messagesLocale);
    return ReadFromLocaleInfo(pattern, language);
}

bool ApplyLanguageSettings(const CString& languageFile)
{
    const int oldLanguage = CurrentLanguage();
    const int oldDateFormat = DateFormatIndex();

    int language = ProfileValue(kLanguageEntry);
    if (language < 0) {
        RegionalSettings locale;
        locale.ReadFromLocale();
        language = locale.GetLanguage();
        WriteProfileValue(kLanguageEntry, language);
    }
    TranslationTable& table = GetTranslationTable();
    // The order matters: old rows go first, then the language is set, because Load picks the file
    // name and the column to fill by CurrentLanguage.
    table.Clear();
    if (language >= 0 && language < TranslationTable::kLanguageCount)
        SetCurrentLanguage(language);
    // German is the source language and needs no file. After a failed load only the current
    // language falls back to 0; the profile is not rewritten.
    if (language != 0 && !table.Load(languageFile))
        SetCurrentLanguage(0);

    int dateFormat = ProfileValue(kDateFormatEntry);
    if (dateFormat < 0) {
        RegionalSettings locale;
        dateFormat = locale.ReadFromLocale() ? locale.GetDateFormat() : 0;
        WriteProfileValue(kDateFormatEntry, dateFormat);
    }
    SetDateFormatIndex(dateFormat);
    return CurrentLanguage() != oldLanguage || DateFormatIndex() != oldDateFormat;
}

void SetLanguageDialog(LanguageDialog dialog)
{
    std::lock_guard lock(g_dialogLock);
    g_dialog = std::move(dialog);
}

bool ChooseLanguage(const CString& languageFile, CWnd* parent)
{
    // The dialog is copied under the lock and run outside it, so a long open dialog does not block
    // SetLanguageDialog.
    LanguageDialog dialog;
    {
        std::lock_guard lock(g_dialogLock);
        dialog = g_dialog;
    }
    if (!dialog)
        return false;
    const TranslationTable& table = GetTranslationTable();
    LanguageChoice choice;
    for (int language = 0; language < TranslationTable::kLanguageCount; ++language)
        choice.enabled[size_t(language)] = table.IsLanguageEnabled(language);
    choice.language = CurrentLanguage();
    choice.dateFormat = DateFormatIndex();
    if (!dialog(choice, parent))
        return false;
    // A language outside the table's range keeps the current one.
    const int language = choice.language >= 0 && choice.language < TranslationTable::kLanguageCount ? choice.language : CurrentLanguage();
    // Both entries must be written before ApplyLanguageSettings, which takes its values from the
    // profile.
    WriteProfileValue(kLanguageEntry, language);
    WriteProfileValue(kDateFormatEntry, choice.dateFormat);
    ApplyLanguageSettings(languageFile);
    return true;
}
