#pragma once
// The framework's list fonts: two process-wide families, each a font size in tenths of a
// point (negative: not set, taken as 90) and an extra row spacing in pixels. The application
// sets them at start-up. UI thread.

struct ListFontSetting {
    int pointSize = -1;
    int rowSpacing = 0;
};

// The item lists and owner-drawn list views.
ListFontSetting& ItemListFont();
// The owner-data lists.
ListFontSetting& OwnerDataListFont();
// The average character width of the owner-data list font in pixels, which the column widths
// of those lists count in; negative until the row height is first measured (CalcListRowHeight).
int& ListAverageCharWidth();

inline constexpr int kUnsetListFontSize = 90;
