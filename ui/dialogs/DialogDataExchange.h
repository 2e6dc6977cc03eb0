#pragma once
// The framework's data exchange routines for settings dialogs (see platform/gui/dialogs/
// CDataExchange.h for the direction and the failure rules).
#include "platform/gui/dialogs/CDataExchange.h"

inline constexpr UINT IDC_MONEY_EDIT = 1009;
inline constexpr UINT IDC_LANGUAGE_CHOICE = 20483;

// A count with its unit: shown as "12 min"; read as the leading number of the edit's first 98
// characters, the unit behind it ignored. A negative number reads as 0, one beyond 2147483647 as
// 2147483647, a text without a leading number as 0.
void DDX_NumberWithUnit(CDataExchange* dx, UINT controlId, unsigned& value, const char* unit);

// An amount in cents in edit 1009: shown with the decimal separator and the suffix, "1,50 EUR"
// (5 as "0,05 EUR", -150 as "-1,50 EUR"). Read back: the suffix is taken off the end, only
// digits, "," "." "-" "+" count, the last "," or "." is the decimal separator (earlier ones
// group thousands), the cents are its first two digits (one digit counts as tens) with a third
// rounding half away from zero; a text without digits reads as 0.
void DDX_Money(CDataExchange* dx, int& cents, const char* suffix);
// The amount in cents that DDX_Money reads from the text of its edit control.
int ReadMoney(CString text, const char* suffix);

// The language choice in control 20483, a combo box whose item data is the value times 256:
// loading selects the first item with the value (none when no item has it), saving gives the
// selected item's value, 0 without a selection. A drop-down (XDropDownCtrl) there is read and set
// by its entries' values: loading selects the last entry with the value (none when none has it)
// and repaints only when that changed the selection.
void DDX_LanguageChoice(CDataExchange* dx, unsigned& value);
