/*
 * Fills the two lists of the language dialog and moves the choices between the controls and the
 * members. OnInitDialog fills both lists first and then calls UpdateData(FALSE), because
 * DoDataExchange can select only entries that already exist. InstallLanguageDialog registers a
 * function that copies the caller's choice into the dialog, runs it, and copies the result back
 * after OK.
 */
#include "ui/dialogs/CUniSpracheWaehlenDlg.h"

#include <algorithm>
#include <ctime>

#include "foundation/time/WallClock.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "ui/controls/CBitmapCombo.h"
#include "ui/dialogs/DialogDataExchange.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kHeadingIds[] = {20481, 20482};
constexpr UINT kLanguageNamesId = 29852;   // + language index
constexpr UINT kDatePatternsId = 29500;    // six patterns: "dd.mm.yyyy" ...
constexpr int kDatePatternCount = 6;
constexpr UINT kLanguageImagesId = 24584;  // one image per language
constexpr DWORD_PTR kNoImage = 255;

CBitmapCombo* AsBitmapCombo(CWnd* wnd) { return dynamic_cast<CBitmapCombo*>(wnd); }

// Every entry as high as the selection field.
void AddEntry(HWND combo, const CString& text, DWORD_PTR data)
{
    // The returned index is where the entry really landed, so its data and height are set there
    // even in a sorted list. A negative result means that nothing was added.
    const LRESULT index = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    if (index < 0) return;
    ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    // Index -1 asks for the height of the selection field instead of a list entry.
    const LRESULT fieldHeight = ::SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (fieldHeight > 0) ::SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(index), fieldHeight);
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2000 and 2024 have a 29 February, 1900 has none. A month outside 1 to 12
    // gives 31.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

} // namespace

CUniSpracheWaehlenDlg::CUniSpracheWaehlenDlg(CWnd* parent) : CNewDialog(kTemplateId, parent)
{
    m_panelBackground = 0xFFFFFF;
}

BOOL CUniSpracheWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The headings' tags are converted only when this option is above 0; otherwise the template's
    // text stays.
    if (GetUniOption(6) > 0) {
        for (UINT id : kHeadingIds) {
            CString text;
            GetDlgItemText(static_cast<int>(id), text);
            text.Replace("<big>", "<h1>");
            text.Replace("</big>", "</h1>");
            SetDlgItemText(static_cast<int>(id), text);
        }
    }
    FillLanguages();
    FillDateFormats();
    // Runs DoDataExchange in the direction of the controls, which selects the current language and
    // date format in the lists just filled.
    UpdateData(FALSE);
    return TRUE;
}

void CUniSpracheWaehlenDlg::FillLanguages()
{
    CWnd* list = GetDlgItem(static_cast<int>(kLanguageListId));
    if (!list) return;
    HWND combo = list->GetSafeHwnd();
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    if (CBitmapCombo* images = AsBitmapCombo(list)) images->SetImageBitmap(kLanguageImagesId);
    // A language whose name is missing keeps the name before it.
    CString name;
    for (int n = 0; n < static_cast<int>(m_languageSwitches.size()); ++n) {
        // Language 0 is offered even when its switch is off.
        if (n != 0 && !m_languageSwitches[size_t(n)]) continue;
        LoadText(name, kLanguageNamesId + static_cast<UINT>(n));
        // The language number is stored in both low bytes: 2 becomes 2 * 256 + 2 = 514.
        // DDX_LanguageChoice divides by 256 to get 2 back, so the number survives gaps left by
        // languages that are switched off.
        AddEntry(combo, name, static_cast<DWORD_PTR>(n * 256 + n));
    }
}

void CUniSpracheWaehlenDlg::FillDateFormats()
{
    CWnd* list = GetDlgItem(static_cast<int>(kDateFormatListId));
    if (!list) return;
    HWND combo = list->GetSafeHwnd();
    if (CBitmapCombo* images = AsBitmapCombo(list)) images->m_imageList.DeleteImageList();
    std::tm today{};
    ToLocalCalendar(WallClockNow(), today);
    const int year = today.tm_year + 1900;
    const int month = today.tm_mon + 1;
    const int day = std::min(today.tm_mday, DaysInMonth(year, month));
    CString dd, mm, yyyy;
    dd.Format("%02d", day);
    mm.Format("%02d", month);
    yyyy.Format("%04d", year);
    CString pattern;
    for (int i = 0; i < kDatePatternCount; ++i) {
        LoadText(pattern, kDatePatternsId + static_cast<UINT>(i));
        // A copy, because the untouched pattern is shown in brackets behind the example. On 5
        // March 2024 "dd.mm.yyyy" becomes "05.03.2024 (dd.mm.yyyy)". The inserted digits hold no
        // letters, so the order of the replacements does not matter.
        CString text(pattern);
        text.Replace("dd", dd);
        text.Replace("mm", mm);
        text.Replace("yyyy", yyyy);
        AddEntry(combo, text + " (" + pattern + ")", kNoImage);
    }
}

void CUniSpracheWaehlenDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    // The exchange function takes an unsigned reference; the value goes through a local and back,
    // which serves both directions.
    unsigned language = static_cast<unsigned>(m_language);
    DDX_LanguageChoice(dx, language);
    m_language = static_cast<int>(language);
    // The date format is the entry's position in the list, unlike the language, which is found by
    // its item data.
    DDX_CBIndex(dx, static_cast<int>(kDateFormatListId), m_dateFormat);
}

void InstallLanguageDialog()
{
    SetLanguageDialog([](LanguageChoice& choice, CWnd* parent) {
        CUniSpracheWaehlenDlg dialog(parent);
        for (size_t i = 0; i < choice.enabled.size(); ++i) dialog.m_languageSwitches[i] = choice.enabled[i] ? 1 : 0;
        dialog.m_language = choice.language;
        dialog.m_dateFormat = choice.dateFormat;
        // Any end other than OK leaves the caller's choice untouched.
        if (dialog.DoModal() != IDOK) return false;
        choice.language = dialog.m_language;
        choice.dateFormat = dialog.m_dateFormat;
        return true;
    });
}
