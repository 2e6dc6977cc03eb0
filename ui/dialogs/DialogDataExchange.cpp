/*
 * Moves numbers, money amounts and the language choice between dialog controls and variables. In
 * each DDX function m_bSaveAndValidate selects the direction: true reads the control, false writes
 * it. Typed text is read leniently: unreadable input gives 0 and values that are too large are
 * held at a limit, so these functions show no message for it. ReadMoney and FormatMoney both work
 * in whole cents, which avoids floating-point rounding.
 */
#include "ui/dialogs/DialogDataExchange.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/text/MoneyText.h"
#include "ui/dialogs/select/XDropDownCtrl.h"

namespace {

constexpr int kNumberBuffer = 99;

CString WindowText(HWND hwnd)
{
    CString text;
    if (CWnd* window = CWnd::FromHandle(hwnd)) window->GetWindowText(text);
    return text;
}

// The leading whole number of the text as atol reads it (blanks, a sign, digits), held within
// the 64-bit range instead of overflowing.
int64_t LeadingNumber(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Below this bound, ten times the value plus 9 still fits. Once the bound is reached,
        // further digits are skipped and the value stays huge, which the callers then clamp.
        if (value < INT64_MAX / 10) value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

// Whole units of an amount: the leading number, held where a hundredfold of it (plus cents)
// still fits 64 bits and lies past every int amount.
int64_t LeadingUnits(const char* text)
{
    // 2147483647 / 100 + 1 = 21474837, and a hundredfold of that is 2147483700, just past INT_MAX.
    // ClampToInt therefore still sees the overflow and returns the limit.
    constexpr int64_t kBound = int64_t(INT_MAX) / 100 + 1;
    return std::clamp(LeadingNumber(text), -kBound, kBound);
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

CString FormatMoney(int cents, const char* suffix)
{
    CString text;
    // The padding leaves a digit before the separator, and the minus sign needs one place more. 5
    // becomes "005 " and then "0,05 " with a comma as separator; -5 becomes "-005 " and then
    // "-0,05 ". The trailing blank is why the insertion point is three from the end.
    text.Format(cents < 0 ? "%04d " : "%03d ", cents);
    text.Insert(text.GetLength() - 3, GetDecimalSeparator());
    text += suffix ? suffix : "";
    return text;
}

} // namespace

int ReadMoney(CString text, const char* suffix)
{
    text.Trim();
    CString unit = suffix ? suffix : "";
    unit.Trim();
    // The unit goes before the characters are filtered, since a point in it, as in "Fr.", would
    // otherwise be taken for the decimal separator.
    if (!unit.IsEmpty() && text.GetLength() >= unit.GetLength() && text.Right(unit.GetLength()) == unit) {
        text = text.Left(text.GetLength() - unit.GetLength());
        text.Trim();
    }
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-' || c == '+') kept += c;
    }
    // The last point or comma is the decimal separator and earlier ones are grouping: "1.234,56"
    // gives 123456 cents. A single separator counts as decimal too, so "1.234" gives 123 cents.
    const int separator = std::max(kept.ReverseFind('.'), kept.ReverseFind(','));
    if (separator < 0) return ClampToInt(LeadingUnits(kept) * 100);

    CString whole = kept.Left(separator);
    whole.Remove('.');
    whole.Remove(',');
    const CString fraction = kept.Mid(separator + 1);
    // At most three digits are used, the third only for rounding: "0,995" gives 99 cents plus 1,
    // which carries over to a full 100.
    int digits = 0;
    while (digits < fraction.GetLength() && digits < 3 && fraction[digits] >= '0' && fraction[digits] <= '9') ++digits;
    int64_t cents = 0;
    if (digits >= 1) cents = (fraction[0] - '0') * 10;
    if (digits >= 2) cents += fraction[1] - '0';
    if (digits >= 3 && fraction[2] >= '5') ++cents;  // half away from zero: the sign comes below

    const int64_t units = LeadingUnits(whole);
    // "-0,50" has 0 units, which carry no sign, so the minus is looked for in the text; the result
    // is -50.
    const bool negative = units < 0 || (units == 0 && whole.Find('-') >= 0);
    return ClampToInt(negative ? units * 100 - cents : units * 100 + cents);
}

void DDX_NumberWithUnit(CDataExchange* dx, UINT controlId, unsigned& value, const char* unit)
{
    HWND edit = dx->PrepareEditCtrl(static_cast<int>(controlId));
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format("%d %s", static_cast<int>(value), unit ? unit : "");
        ::SetWindowText(edit, text);
        return;
    }
    char buffer[kNumberBuffer] = {};
    ::GetWindowText(edit, buffer, sizeof buffer);
    // Reading stops at the first character after the digits, so the unit needs no removal: "12 km"
    // gives 12, and an empty field gives 0.
    const int64_t number = LeadingNumber(buffer);
    // Held between 0 and INT_MAX, so the value survives the cast to int when it is written back.
    value = number < 0 ? 0u : static_cast<unsigned>(number > INT_MAX ? INT_MAX : number);
}

void DDX_Money(CDataExchange* dx, int& cents, const char* suffix)
{
    HWND edit = dx->PrepareEditCtrl(static_cast<int>(IDC_MONEY_EDIT));
    if (!dx->m_bSaveAndValidate) ::SetWindowText(edit, FormatMoney(cents, suffix));
    else cents = ReadMoney(WindowText(edit), suffix);
}

void DDX_LanguageChoice(CDataExchange* dx, unsigned& value)
{
    HWND combo = dx->PrepareCtrl(static_cast<int>(IDC_LANGUAGE_CHOICE));
    // The control may be an XDropDownCtrl, which holds the values in its own items, or an ordinary
    // combo box, handled further down through its messages.
    if (auto* dropDown = dynamic_cast<XDropDownCtrl*>(CWnd::FromHandlePermanent(combo))) {
        if (dx->m_bSaveAndValidate) {
            value = static_cast<unsigned>(dropDown->m_selection >= 0 ? dropDown->m_items.GetAt(dropDown->m_selection).value : 0);
            return;
        }
        const int found = dropDown->FindItemByValue(static_cast<int>(value));
        // The selection is set only when it differs from the present one.
        if (found != dropDown->m_selection) dropDown->SetSelection(found);
        return;
    }
    if (dx->m_bSaveAndValidate) {
        const LRESULT selected = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives a negative value when nothing is selected; the choice then becomes
        // language 0.
        if (selected < 0) {
            value = 0;
            return;
        }
        const auto data = static_cast<uintptr_t>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        value = static_cast<unsigned>(data / 256);
        return;
    }
    const LRESULT count = ::SendMessage(combo, CB_GETCOUNT, 0, 0);
    // Stays -1 when no entry carries the language, and CB_SETCURSEL with -1 clears the selection.
    WPARAM found = static_cast<WPARAM>(-1);
    for (LRESULT i = 0; i < count; ++i) {
        const auto data = static_cast<uintptr_t>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        if (data / 256 == value) {
            found = static_cast<WPARAM>(i);
            break;
        }
    }
    ::SendMessage(combo, CB_SETCURSEL, found, 0);
}
