#pragma once
// The workstation's regional settings: the language texts are shown in (CurrentLanguage,
// foundation/Translation.h) and the form in which dates are shown and read.

// The date display form: 0 dd.mm.yyyy, 1 dd-mm-yyyy, 2 dd/mm/yyyy, 3 mm/dd/yyyy,
// 4 mm-dd-yyyy, 5 yyyy-mm-dd. Written on the UI thread, read from any thread.
int DateFormatIndex();
void SetDateFormatIndex(int index);
