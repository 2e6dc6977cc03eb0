/*
 * Moves values between a dialog's controls and its variables, in the direction given by
 * m_bSaveAndValidate. UpdateData builds the CDataExchange and runs DoDataExchange, whose DDX_
 * calls copy one value each and whose DDV_ calls check it. Each DDX_ call first prepares its
 * control, which records it as the last one; a failure uses that record to put the focus back. A
 * DDV_ call must therefore directly follow the DDX_ call for the same control. Failures travel as
 * CUserException, which UpdateData turns into FALSE.
 */
#include "platform/gui/dialogs/CDataExchange.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/CodePage.h"
#include "platform/gui/dialogs/AfxMessageBox.h"
#include "platform/gui/controls/ControlInternals.h"

namespace {

// The prompts, in German as the program's other texts; converted to the code page when shown.
constexpr const char* kEnterInteger = "Geben Sie eine ganze Zahl ein.";
constexpr const char* kEnterUnsigned = "Geben Sie eine positive ganze Zahl ein.";
constexpr const char* kEnterNumber = "Geben Sie eine Zahl ein.";
constexpr const char* kIntegerRange = "Geben Sie eine ganze Zahl zwischen %lld und %lld ein.";
constexpr const char* kNumberRange = "Geben Sie eine Zahl zwischen %g und %g ein.";
constexpr const char* kMaxChars = "Geben Sie höchstens %d Zeichen ein.";

void Tell(const std::string& utf8)
{
    AfxMessageBox(platform::Utf8ToAnsi(utf8).c_str(), MB_ICONEXCLAMATION);
}

// Shows the prompt before Fail sets the focus, so that the focus stays in the faulty control after
// the box has closed. It never returns, so callers may treat the value as valid on the lines after
// it.
[[noreturn]] void FailWith(CDataExchange* dx, const std::string& utf8)
{
    Tell(utf8);
    dx->Fail();
}

std::string Trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Reads a whole number within [low, high] from the control, or fails with the prompt.
long long ReadInteger(CDataExchange* dx, HWND control, long long low, long long high, const char* prompt)
{
    // Blanks around the number are accepted, but nothing else: " 12 " gives 12, while "12a" leaves
    // end at the a and fails. Empty text is tested first because end is still null then. errno
    // catches numbers too large for a long long.
    const std::string text = Trimmed(platform::gui::WindowTextOf(control));
    char* end = nullptr;
    errno = 0;
    const long long value = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || errno || value < low || value > high) FailWith(dx, prompt);
    return value;
}

template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        const std::string text = std::to_string(value);
        // Text that already matches is not set again, which spares the edit control a needless
        // change notification and a lost caret position.
        if (platform::gui::WindowTextOf(control) != text) SetWindowText(control, text.c_str());
        return;
    }
    const bool isSigned = std::numeric_limits<T>::is_signed;
    // The limits of the variable's own type are the accepted range: for a BYTE they are 0 and 255,
    // so 300 and -1 both fail instead of being cut off by the cast.
    const long long low = static_cast<long long>(std::numeric_limits<T>::min());
    const long long high = static_cast<long long>(std::numeric_limits<T>::max());
    value = static_cast<T>(ReadInteger(dx, control, low, high, isSigned ? kEnterInteger : kEnterUnsigned));
}

template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        char buffer[64];
        // The digits limit hides the rounding of the type: a float of 0.1 prints as 0.1 with 7
        // digits, but as 0.100000001490116 with 15.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (platform::gui::WindowTextOf(control) != buffer) SetWindowText(control, buffer);
        return;
    }
    const std::string text = Trimmed(platform::gui::WindowTextOf(control));
    char* end = nullptr;
    errno = 0;
    const double parsed = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    // strtod also accepts words such as inf and nan, which the isfinite test turns away.
    if (text.empty() || *end || errno || !std::isfinite(parsed)) FailWith(dx, kEnterNumber);
    value = static_cast<T>(parsed);
}

int FindString(HWND control, UINT message, const CString& text)
{
    // A start index of -1 searches the whole list from its first item. The result is negative when
    // nothing matches.
    return static_cast<int>(SendMessage(control, message, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.GetString())));
}

bool IsDropDownList(HWND combo)
{
    // The combo box kind is a number in the two lowest style bits, not a set of flags, so the bits
    // are compared as a whole.
    return (GetWindowLongPtr(combo, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST;
}

void ExchangeComboString(CDataExchange* dx, int id, CString& value, bool exact)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        // A drop-down list has no edit field, so its value is the text of the selected item; the
        // other kinds give what stands in the edit field.
        if (IsDropDownList(control)) {
            const int selected = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
            value = CString(platform::gui::ItemTextOf(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, selected));
        } else {
            value = CString(platform::gui::WindowTextOf(control));
        }
        return;
    }
    const int found = FindString(control, exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, value);
    // Text without a matching item can still be shown in an edit field. A drop-down list can only
    // show its items, so there the selection is cleared with -1. Without exact, an item that
    // merely begins with the text matches too.
    if (found >= 0) SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    else if (!IsDropDownList(control)) SetWindowText(control, value);
    else SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void ExchangeListString(CDataExchange* dx, int id, CString& value, bool exact)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        const int selected = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
        value = CString(platform::gui::ItemTextOf(control, LB_GETTEXTLEN, LB_GETTEXT, selected));
        return;
    }
    const int found = FindString(control, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, value);
    // When nothing was found, found is -1, which clears the selection of a single-selection list
    // box.
    SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void CheckRange(CDataExchange* dx, long long value, long long low, long long high)
{
    // Checked only when saving; a value outside the range may still be shown. The callers' int,
    // UINT and long values are widened to long long, so a UINT of 4000000000 is not taken for a
    // negative number.
    if (!dx->m_bSaveAndValidate || (value >= low && value <= high)) return;
    char prompt[160];
    std::snprintf(prompt, sizeof prompt, kIntegerRange, low, high);
    FailWith(dx, prompt);
}

} // namespace

// Makes the control the last one, which Fail and DDV_MaxChars rely on. An id without a control
// ends the exchange by exception, with no prompt.
HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!control) throw CUserException();  // a template and its exchange that disagree
    m_idLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return control;
}

// Always throws. When saving, it first moves the focus to the last control and, in an edit
// control, selects the whole text so that typing replaces it.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl) ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

// Returns FALSE when a control is missing or a value is refused. Variables exchanged before the
// failure keep their new values. Exceptions other than CUserException pass through.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) value = CString(platform::gui::WindowTextOf(control));
    else if (platform::gui::WindowTextOf(control) != value.GetString()) SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, short& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { ExchangeInteger(dx, id, value); }

// Kept apart from ExchangeInteger because the largest 64-bit unsigned long, cast to long long,
// would become -1 and leave no valid range. The upper limit here is that of long long.
void DDX_Text(CDataExchange* dx, int id, unsigned long& value)
{
    // Beyond what a long long holds only for 64-bit values that no dialog of this program edits.
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        const std::string text = std::to_string(value);
        if (platform::gui::WindowTextOf(control) != text) SetWindowText(control, text.c_str());
        return;
    }
    value = static_cast<unsigned long>(ReadInteger(dx, control, 0, std::numeric_limits<long long>::max(), kEnterUnsigned));
}

void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, 7); }

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    else SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The id names the first button of the group and value is the index of the checked one, or -1 for
// none. The walk follows the sibling windows until another control with WS_GROUP starts the next
// group. Controls that are not radio buttons are skipped without being counted: with a label
// between the second and third button, the third still has index 2.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND button = control; button; button = GetWindow(button, GW_HWNDNEXT)) {
        if (button != control && (GetWindowLongPtr(button, GWL_STYLE) & WS_GROUP)) break;
        if (!(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            // Each button is set, not just the chosen one, so -1 clears the whole group.
            SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
    else SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) { ExchangeComboString(dx, id, value, false); }
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) { ExchangeComboString(dx, id, value, true); }

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
    else SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) { ExchangeListString(dx, id, value, false); }
void DDX_LBStringExact(CDataExchange* dx, int id, CString& value) { ExchangeListString(dx, id, value, true); }

// Attaches the window object to the control in either direction of the exchange. An object that
// already has a window is left alone, so repeated UpdateData calls subclass it only once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd) return;
    HWND item = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(item)) dx->Fail();
}

// Acts in both directions: when saving it refuses text that is too long, and when loading it sets
// the limit in the edit control, so that typing stops there. The second part needs the preceding
// DDX_ call to have prepared an edit control.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate) {
        if (value.GetLength() <= maxChars) return;
        char prompt[160];
        std::snprintf(prompt, sizeof prompt, kMaxChars, maxChars);
        FailWith(dx, prompt);
    }
    if (dx->m_idLastControl && dx->m_bEditLastControl)
        SendMessage(dx->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) { CheckRange(dx, value, minValue, maxValue); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) { CheckRange(dx, value, minValue, maxValue); }
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) { CheckRange(dx, value, minValue, maxValue); }

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue)
{
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    char prompt[160];
    std::snprintf(prompt, sizeof prompt, kNumberRange, minValue, maxValue);
    FailWith(dx, prompt);
}
