// The print dialog: a CUPS destination, the page range and the copies, and the process's
// printer defaults.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/CodePage.h"
#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/dialogs/CommonDialogError.h"
#include "platform/gui/dialogs/CommonDialogs.h"
#include "platform/gui/dialogs/DialogTexts.h"
#include "platform/gui/gdi/CupsPrinter.h"

namespace platform::gui {

namespace {

// Lets the user pick a printer, a page range and a number of copies, and writes the choice back
// into the caller's PRINTDLG. PrintDlg checks the structure and runs a PrintDialog, whose Run
// builds the template in memory; Proc then routes messages to Init, Step and OnOk. The caller's
// print settings change only once OnOk has accepted every entry. An accepted choice is also kept
// in g_defaults under a mutex, from where GetPrinterDeviceDefaults hands it out.
constexpr int kPrinter = 1200;
constexpr int kNoPrinter = 1201;
constexpr int kAll = 1202;
constexpr int kRange = 1203;
// The three number ids must stay three apart, with room for the two buttons after each: 1204 is
// the number, 1205 its "-" and 1206 its "+". Proc computes the number's id from a button's id on
// that basis.
constexpr int kFrom = 1204;
constexpr int kTo = 1207;
constexpr int kCopies = 1210;
// Each number is followed by its "-" and "+" buttons.
constexpr int kLess = 1;
constexpr int kMore = 2;
constexpr int kMaxCopies = 999;

// The layout in dialog units; the range rows only with page numbers, the rows below move up
// without them. Steppers are large enough for a finger.
constexpr short kWidth = 250;
constexpr short kRangeTop = 38;
constexpr short kRangeHeight = 64;
constexpr short kStep = 20;

// Guards g_defaults, which OnOk writes and GetPrinterDeviceDefaults reads.
std::mutex g_defaultsMutex;
DEVMODEA g_defaults;  // the last choice: printer and orientation

// Cuts a name that is too long to the field's size less one byte, so the terminator always fits.
void CopyName(char (&target)[CCHDEVICENAME], const std::string& name)
{
    const size_t length = std::min(name.size(), sizeof target - 1);
    std::memcpy(target, name.data(), length);
    target[length] = '\0';
}

// The template's texts in the application's language (UTF-8, as templates hold them); they
// stay in place while the dialog runs.
class TemplateTexts {
public:
    const char* operator()(std::string_view german)
    {
        m_texts.push_back(AnsiToUtf8(DialogText(german)));
        return m_texts.back().c_str();
    }

private:
    // A deque, because push_back leaves its existing elements where they are. A vector would move
    // its strings as it grows, and pointers already handed out could dangle.
    std::deque<std::string> m_texts;
};

// A translated message with its "%d" in turn replaced by the numbers. The translation is text,
// not a format: anything else after a "%" stands as it is.
std::string WithNumbers(std::string text, int first, int second)
{
    size_t at = 0;
    for (const int number : {first, second}) {
        // The search resumes behind the digits just inserted, so the second number goes to the
        // second "%d": "%d bis %d" with 1 and 999 becomes "1 bis 999". A translation with fewer
        // placeholders simply ends the loop.
        at = text.find("%d", at);
        if (at == std::string::npos) break;
        const std::string digits = std::to_string(number);
        text.replace(at, 2, digits);
        at += digits.size();
    }
    return text;
}

// A number with its "-" and "+" buttons, the number's edit centred on them.
void AddStepper(std::vector<DialogItemResource>& items, int id, short x, short y)
{
    // The edit is 14 units high beside buttons of 20, so an offset of 3 centres it. Only the edit
    // is a tab stop; the Tab key passes over the "-" and "+" buttons.
    items.push_back({"Edit", id, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_CENTER, WS_EX_CLIENTEDGE, x,
                     static_cast<short>(y + 3), 28, 14});
    items.push_back({"Button", id + kLess, "-", WS_CHILD | WS_VISIBLE, 0, static_cast<short>(x + 30), y, kStep, kStep});
    items.push_back({"Button", id + kMore, "+", WS_CHILD | WS_VISIBLE, 0, static_cast<short>(x + 52), y, kStep, kStep});
}

// Holds a reference to the caller's structure, which must outlive the modal run. An instance
// serves one dialog window, and that window finds it again through DWLP_USER.
class PrintDialog {
public:
    explicit PrintDialog(PRINTDLG& pd) : m_pd(pd), m_pageNumbers(!(pd.Flags & PD_NOPAGENUMS)) {}

    INT_PTR Run();
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Init();
    void Step(int id, int delta);
    void OnOk();
    bool ReadNumber(int id, int low, int high, const char* complaint, int& value);
    void Complain(int id, const std::string& shown);

    PRINTDLG& m_pd;
    // When false, the page range controls are not created at all, so code that touches them has to
    // test this first.
    bool m_pageNumbers;
    HWND m_dialog = nullptr;
    // In the order of the combo box entries: the box has no sort style, so its selected index is
    // also the index here.
    std::vector<PrinterDestination> m_printers;
    bool m_filling = false;  // numbers set by the dialog itself choose no range
};

INT_PTR PrintDialog::Run()
{
    // Owns the strings the template points to, so it has to live until the dialog has closed.
    TemplateTexts text;
    std::vector<DialogItemResource> items {
        {"Static", -1, text("&Drucker:"), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, 10, 48, 10},
        {"ComboBox", kPrinter, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 58, 7, 185, 120},
        {"Static", kNoPrinter, "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 58, 24, 185, 10},
    };
    // Running top of the next row. With page numbers the copies row starts at 38 + 64 = 102, the
    // buttons at 132, and the dialog is 159 high; without them these are 38, 68 and 95.
    short y = kRangeTop;
    if (m_pageNumbers) {
        items.push_back({"Button", kAll, text("&Alle Seiten"), WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON,
                         0, 14, static_cast<short>(y + 12), 100, 12});
        items.push_back({"Button", kRange, text("&Seiten"), WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 14,
                         static_cast<short>(y + 35), 38, 12});
        items.push_back({"Static", -1, text("von"), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 54, static_cast<short>(y + 36), 18, 10});
        AddStepper(items, kFrom, 74, static_cast<short>(y + 31));
        items.push_back({"Static", -1, text("bis"), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 150, static_cast<short>(y + 36), 14, 10});
        AddStepper(items, kTo, 166, static_cast<short>(y + 31));
        // Below the controls it frames: a tap that the frame passes on goes to its parent.
        items.push_back({"Button", -1, text("Seitenbereich"), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 7, y, 236, kRangeHeight - 6});
        y += kRangeHeight;
    }
    items.push_back({"Static", -1, text("&Exemplare:"), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, static_cast<short>(y + 5), 60, 10});
    AddStepper(items, kCopies, 74, y);
    y += kStep + 10;
    items.push_back({"Button", IDOK, text("&Drucken"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 132, y, 55, kStep});
    items.push_back({"Button", IDCANCEL, text("Abbrechen"), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 190, y, 53, kStep});

    DialogResource dialog {};
    dialog.caption = text("Drucken");
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    dialog.exStyle = WS_EX_DLGMODALFRAME;
    dialog.cx = kWidth;
    dialog.cy = static_cast<short>(y + kStep + 7);
    dialog.fontFace = "Segoe UI";
    dialog.pointSize = 9;
    // Taken after the last push_back, since a growing vector may move its items.
    dialog.items = items.data();
    dialog.itemCount = static_cast<unsigned>(items.size());
    return DialogBoxIndirectParam(nullptr, &dialog, m_pd.hwndOwner, &PrintDialog::Proc, reinterpret_cast<LPARAM>(this));
}

void PrintDialog::Init()
{
    m_printers = ListPrinterDestinations();
    int chosen = -1;
    for (size_t i = 0; i < m_printers.size(); ++i) {
        const std::string shown = Utf8ToAnsi(m_printers[i].name);
        SendDlgItemMessage(m_dialog, kPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        // A name match wins over the default printer wherever the two stand in the list. With the
        // default at 0 and the match at 2, chosen goes from 0 to 2; the other way round, the
        // default no longer finds chosen below 0.
        if (strcasecmp(shown.c_str(), m_pd.devMode.dmDeviceName) == 0) chosen = static_cast<int>(i);
        else if (m_printers[i].isDefault && chosen < 0) chosen = static_cast<int>(i);
    }
    // A preselected printer that is gone gives way to the default; without one, the first.
    if (chosen < 0 && !m_printers.empty()) chosen = 0;
    // With no printers chosen is still -1, which leaves the box without a selection; OnOk returns
    // early on such an index.
    SendDlgItemMessage(m_dialog, kPrinter, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    if (m_printers.empty()) {
        SetDlgItemText(m_dialog, kNoPrinter, DialogText("Es ist kein Drucker eingerichtet.").c_str());
        EnableWindow(GetDlgItem(m_dialog, IDOK), FALSE);
    }

    // Setting an edit's text raises EN_CHANGE, which Proc would otherwise take for typing and
    // answer by selecting the page range.
    m_filling = true;
    if (m_pageNumbers) {
        // The maximum is raised to the minimum if it lies below it, because std::clamp requires
        // low <= high. A minimum of 5 with a maximum of 0 allows just page 5.
        const int low = m_pd.nMinPage, high = std::max(m_pd.nMinPage, m_pd.nMaxPage);
        SetDlgItemInt(m_dialog, kFrom, static_cast<UINT>(std::clamp<int>(m_pd.nFromPage, low, high)), FALSE);
        // A last page of 0 counts as not given and becomes the highest page, whereas a first page
        // of 0 is clamped up to the lowest.
        SetDlgItemInt(m_dialog, kTo, static_cast<UINT>(std::clamp<int>(m_pd.nToPage ? m_pd.nToPage : high, low, high)), FALSE);
        CheckRadioButton(m_dialog, kAll, kRange, (m_pd.Flags & PD_PAGENUMS) ? kRange : kAll);
    }
    // The device settings take precedence, but only if their field bit says the copies are set. A
    // count of 0 from either source shows as 1.
    const int copies = (m_pd.devMode.dmFields & DM_COPIES) ? m_pd.devMode.dmCopies : m_pd.nCopies;
    SetDlgItemInt(m_dialog, kCopies, static_cast<UINT>(std::clamp(copies, 1, kMaxCopies)), FALSE);
    m_filling = false;
}

// Moves a number by one and keeps it within its limits: "+" at 999 copies stays at 999. An empty
// or unreadable field starts again at the lowest value. For a page number, the new text raises
// EN_CHANGE with m_filling false, so stepping also selects the page range.
void PrintDialog::Step(int id, int delta)
{
    const bool page = id != kCopies;
    const int low = page ? m_pd.nMinPage : 1;
    const int high = page ? std::max(m_pd.nMinPage, m_pd.nMaxPage) : kMaxCopies;
    BOOL read = FALSE;
    const int now = static_cast<int>(GetDlgItemInt(m_dialog, id, &read, FALSE));
    SetDlgItemInt(m_dialog, id, static_cast<UINT>(std::clamp(read ? now + delta : low, low, high)), FALSE);
}

void PrintDialog::Complain(int id, const std::string& shown)
{
    MessageBox(m_dialog, shown.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    // Set after the modal box has closed, so that the user lands in the field to correct.
    DialogSetFocus(m_dialog, GetDlgItem(m_dialog, id));
}

// Reports a bad entry itself, naming the permitted limits, so callers just return and leave the
// dialog open. On failure value may hold a number out of range or one that was not read, and must
// not be used.
bool PrintDialog::ReadNumber(int id, int low, int high, const char* complaint, int& value)
{
    BOOL read = FALSE;
    value = static_cast<int>(GetDlgItemInt(m_dialog, id, &read, FALSE));
    if (read && value >= low && value <= high) return true;
    Complain(id, WithNumbers(DialogText(complaint), low, high));
    return false;
}

void PrintDialog::OnOk()
{
    const int index = static_cast<int>(SendDlgItemMessage(m_dialog, kPrinter, CB_GETCURSEL, 0, 0));
    if (index < 0 || index >= static_cast<int>(m_printers.size())) return;
    int copies = 1;
    if (!ReadNumber(kCopies, 1, kMaxCopies, "Bitte geben Sie zwischen %d und %d Exemplare an.", copies)) return;
    const bool range = m_pageNumbers && IsDlgButtonChecked(m_dialog, kRange) == BST_CHECKED;
    int from = 0, to = 0;
    if (range) {
        const int low = m_pd.nMinPage, high = std::max(m_pd.nMinPage, m_pd.nMaxPage);
        const char* complaint = "Bitte geben Sie Seiten von %d bis %d an.";
        // The || stops at the first bad field, so the user gets one complaint at a time.
        if (!ReadNumber(kFrom, low, high, complaint, from) || !ReadNumber(kTo, low, high, complaint, to)) return;
        if (from > to) {
            Complain(kTo, DialogText("Die letzte Seite darf nicht vor der ersten liegen."));
            return;
        }
    }

    // All entries have passed by now. Writing any earlier would leave the caller with half a
    // choice when a later check fails or the user cancels.
    CopyName(m_pd.devMode.dmDeviceName, Utf8ToAnsi(m_printers[static_cast<size_t>(index)].name));
    m_pd.devMode.dmFields |= DM_COPIES;
    m_pd.devMode.dmCopies = static_cast<short>(copies);
    m_pd.nCopies = static_cast<WORD>(copies);
    // Both bits are cleared first because the caller may have passed them in; neither set means
    // all pages. In that case nFromPage and nToPage keep the caller's values.
    m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (range) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = static_cast<WORD>(from);
        m_pd.nToPage = static_cast<WORD>(to);
    }
    {
        std::lock_guard<std::mutex> lock(g_defaultsMutex);
        std::memcpy(g_defaults.dmDeviceName, m_pd.devMode.dmDeviceName, sizeof g_defaults.dmDeviceName);
        // Just the orientation bit is carried over, so the stored defaults do not claim a number
        // of copies.
        g_defaults.dmFields = m_pd.devMode.dmFields & DM_ORIENTATION;
        g_defaults.dmOrientation = m_pd.devMode.dmOrientation;
    }
    // Done after the block above has released the lock, so that opening the printer does not hold
    // up readers of the defaults.
    if (m_pd.Flags & PD_RETURNDC) {
        m_pd.hDC = CreateDCA("WINSPOOL", m_pd.devMode.dmDeviceName, nullptr, &m_pd.devMode);
        if (!m_pd.hDC) {  // the printer went away since the list was made
            SetCommonDialogError(PDERR_CREATEICFAILURE);
            // Any result but IDOK makes PrintDlg return FALSE. The error code set here tells this
            // case from a cancel, which leaves it at 0.
            EndDialog(m_dialog, IDABORT);
            return;
        }
    }
    EndDialog(m_dialog, IDOK);
}

INT_PTR CALLBACK PrintDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PrintDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<PrintDialog*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        // Must come before Init, which reaches the controls through m_dialog.
        self->m_dialog = dialog;
        self->Init();
        DialogSetFocus(dialog, GetDlgItem(dialog, IDOK));
        // FALSE keeps the dialog manager from moving the focus off the button just chosen.
        return FALSE;
    }
    if (!self || message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDOK: self->OnOk(); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case kFrom:
    case kTo:
        // Typing a page number implies that a range is wanted, so the radio button follows.
        if (code == EN_CHANGE && !self->m_filling) CheckRadioButton(dialog, kAll, kRange, kRange);
        return TRUE;
    case kFrom + kLess:
    case kFrom + kMore:
    case kTo + kLess:
    case kTo + kMore:
    case kCopies + kLess:
    case kCopies + kMore: {
        // For 1209, (1209 - 1204) % 3 = 2, so the number is 1207 and the remaining 2 is kMore: one
        // up. For 1211 the remainder is 1, giving 1210 and kLess: one down.
        const int number = id - (id - kFrom) % 3;  // the numbers' ids are three apart
        self->Step(number, (id - number) == kLess ? -1 : 1);
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace

} // namespace platform::gui

BOOL PrintDlg(LPPRINTDLG pd)
{
    using namespace platform::gui;
    // Cleared first, so that an error left by an earlier dialog is not taken for this one's.
    SetCommonDialogError(0);
    if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // Stays null unless OnOk creates a device context, so a cancelled dialog hands back none.
    pd->hDC = nullptr;
    PrintDialog dialog(*pd);
    return dialog.Run() == IDOK ? TRUE : FALSE;
}

// Shows no dialog. Until a first choice has been confirmed in this process the copy is all zeros,
// with an empty printer name.
BOOL GetPrinterDeviceDefaults(LPPRINTDLG pd)
{
    if (!pd) return FALSE;
    std::lock_guard<std::mutex> lock(platform::gui::g_defaultsMutex);
    pd->devMode = platform::gui::g_defaults;
    return TRUE;
}
