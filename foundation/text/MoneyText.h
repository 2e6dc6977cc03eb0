#pragma once
// Numbers, money and percentages as the tiles and receipts show them. Amounts are whole
// hundredths (cents, hundredths of a percent). The decimal separator and the currency text
// are process-wide: the application sets them once at start-up, before any worker thread
// exists, and they are only read afterwards.
#include "platform/CString.h"

CString FormatInt(int value);
// The number at the end of a text ("Room 12" -> 12): trailing non-digits are skipped and at
// most 10 digits or blanks before them are read; without such a tail the whole text is read.
int ParseTrailingNumber(const CString& text);

CString& GetDecimalSeparator(); // "," unless set; an empty separator reads as "," again
CString& GetCurrencyCode();     // "EUR" unless set

CString FormatMoney(int hundredths);                // 1234 -> "12,34 EUR", -5 -> "-0,05 EUR"
CString FormatPercent(long percent);                // 12 -> "12 %"
CString FormatPercentTwoDecimals(int hundredths);   // 1234 -> "12,34 %"
CString FormatHundredths(int hundredths);           // 1230 -> "12.30", whatever the separator
CString FormatPercentHundredths(int hundredths);    // 1900 -> "19 %", 750 -> "7,50 %"
// An amount typed or printed with either decimal separator and optional thousands
// separators ("1.234,56", "1,234.56", "12,34 EUR") in hundredths; further digits dropped.
int ParseHundredths(const CString& text);
