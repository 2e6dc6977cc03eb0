#pragma once
// The language dialog: the operator chooses the program language (among the languages the
// translation table has switched on; German always) and the date format of this computer.
// Run modally; after OK the caller reads the language and the date-format number. UI thread.
#include <array>

#include "ui/dialogs/CNewDialog.h"

class CUniSpracheWaehlenDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 24582;
    static constexpr UINT kLanguageListId = 20483;
    static constexpr UINT kDateFormatListId = 20484;

    explicit CUniSpracheWaehlenDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // German, Dutch, English, French, Spanish, Italian, Polish: offered when set.
    std::array<int, 7> m_languageSwitches{1, 1, 1, 1, 1, 1, 1};
    int m_language = 0;
    int m_dateFormat = 0;

private:
    void FillLanguages();
    void FillDateFormats();
};

// Makes this dialog the one ChooseLanguage runs (foundation/translation/RegionalSettings.h).
void InstallLanguageDialog();
