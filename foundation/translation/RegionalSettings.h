#pragma once
// The workstation's regional settings: the language texts are shown in (CurrentLanguage,
// foundation/translation/Translation.h) and the form in which dates are shown and read. Both are kept
// in the application profile ("Language", "DateFormat"); on the first start they are
// derived from the user's locale (LC_ALL, LC_TIME / LC_MESSAGES, LANG) and stored.
// UI thread, except DateFormatIndex, which any thread may read.
#include <array>
#include <functional>

#include "platform/CString.h"

class CWnd;

// The date display form: 0 dd.mm.yyyy, 1 dd-mm-yyyy, 2 dd/mm/yyyy, 3 mm/dd/yyyy,
// 4 mm-dd-yyyy, 5 yyyy-mm-dd.
int DateFormatIndex();
void SetDateFormatIndex(int index);

// Defaults for a workstation, derived from the locale.
class RegionalSettings {
public:
    RegionalSettings() = default;

    // Derives both indexes from the user's locale; false when the locale gives no date
    // form (the C or POSIX locale, a locale that is not installed) or no language.
    bool ReadFromLocale();
    // The same from a short date pattern in the Windows notation ("dd.MM.yyyy") and an
    // ISO 639 language name ("de").
    bool ReadFromLocaleInfo(const CString& shortDatePattern, const CString& isoLanguage);

    int GetLanguage() const { return m_language; }
    int GetDateFormat() const { return m_dateFormat; }

private:
    int m_language = 0;
    int m_dateFormat = 0;
};

// A POSIX date format ("%d.%m.%Y") in the Windows notation ("dd.MM.yyyy").
CString ShortDatePatternFromPosix(const CString& posixFormat);

// Makes the stored language and date format current and loads the language file; true when
// either changed. A language file that cannot be loaded gives German (the stored language
// stays, so the next start tries it again).
bool ApplyLanguageSettings(const CString& languageFile);

// What the language dialog shows and gives back.
struct LanguageChoice {
    std::array<bool, 7> enabled{};
    int language = 0;
    int dateFormat = 0;
};
// Runs the language dialog over parent; true when the operator confirmed with OK. The user
// interface installs it.
using LanguageDialog = std::function<bool(LanguageChoice& choice, CWnd* parent)>;
void SetLanguageDialog(LanguageDialog dialog);

// Lets the operator choose language and date format and applies the choice at once; false,
// and nothing changed, when the dialog is cancelled or there is none.
bool ChooseLanguage(const CString& languageFile, CWnd* parent);
