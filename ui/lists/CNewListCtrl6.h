#pragma once
// CNewListCtrl6: the owner-data list. The view (a report list view with LVS_OWNERDATA and
// LVS_OWNERDRAWFIXED) holds no rows: they live in the list's row store (m_rows, ListData.h), the
// view's item count is the store's row count, and every display position passes through the
// store's display order. The view asks for cells (LVN_GETDISPINFOA), searches (LVN_ODFINDITEMA)
// and the row height (WM_MEASUREITEM, CalcListRowHeight); DrawItem paints each row from the store.
//
// A row's flag word (kRow... in ListData.h) makes it bold, struck out (in m_strikeColumn, or in
// every column), coloured (index 1-6 of kRowTextColors, 7-15 light grey), checked (0, 1, 2) or
// indented. With m_textTags the first of "<red>", "<gray>", "<green>" anywhere in a cell colours
// it and is removed everywhere in the cell. A row colour of its own fills the row, its text in the
// contrasting colour. m_ratingColumn shows its first digit as that many rating pictures (bitmap
// 24710), m_imageColumn the row's second image.
//
// Column count, comparison kinds, base widths, stretch column, the strip, fitting, menus and keys
// are those of CNewListCtrl2, with these differences: a header click sorts the store
// (ListData::Sort) and the view redraws; WM_USER+103 carries -1 when the same change took the
// selection away; menu id kOwnMenu posts
//
//   WM_USER+105 (posted): wParam the control id; lParam the cursor in screen coordinates, x and y
//                         as signed 16-bit halves (read them with GET_X_LPARAM / GET_Y_LPARAM:
//                         a second screen may lie left of or above the first)
//
// to the parent instead of showing a menu; Delete and Return are no commands. The column fitting
// always keeps a vertical scroll bar's width free and repaints once when done. The control
// factory makes the list on the heap with m_autoDelete set: it deletes itself after its window's
// last message. UI thread.
#include <array>
#include <vector>

#include "foundation/gui/CNewImageList.h"
#include "foundation/gui/CXFont.h"
#include "ui/lists/CNewListCtrl2.h"
#include "ui/lists/ListData.h"

class CNewListCtrl6 : public CNewListCtrl2 {
public:
    static constexpr UINT kOwnMenu = 0xFFFE;  // m_menuId: the parent shows its own menu
    static constexpr UINT kMenuMessage = WM_USER + 105;
    static constexpr UINT kRatingBitmap = 24710;
    static constexpr COLORREF kLightGrey = 0xC8C8C8;
    static constexpr COLORREF kDropLine = 0xA05014;
    // The text colours of the flag word's colour index and of the tags (index 0: none).
    static constexpr std::array<COLORREF, 7> kRowTextColors = {0x141414, 0x0000A4, 0x209000, 0x6E6E6E,
                                                               0x902000, 0x830E5D, kLightGrey};
    static constexpr int kGreyIndex = 3;

    CNewListCtrl6();
    ~CNewListCtrl6() override;

    // Takes over the dialog's list view: owner data, selection always shown, grid lines, sub-item
    // images, full-row selection, repainting while dragging; reads the check-box style; the list
    // font (the owner-data list font size, default face) sent to the view.
    BOOL SubclassList(UINT id, CWnd* dialog);
    // No rows and one empty, left-aligned column (the store's other columns go with the view's);
    // the strip's count 1 and its first caption emptied; the per-column members one entry each.
    void ResetColumns();
    // ResetColumns, then count - 1 more empty columns in the view and the store alike.
    void SetColumnCount(int count) override;
    // The column's caption, left-aligned, its kind 0 and the strip's alignment left; FALSE when
    // the view has no such column.
    BOOL SetColumnCaption(int column, const CString& text);
    // At most 79 characters; empty for a column the view does not have.
    CString GetColumnCaption(int column) const;
    // Base widths from counts of average characters (+ 14, + 16 in column 0, + 20 more for the
    // check boxes), the stretch column 0, then fitted; null: AutoSizeColumns.
    void SetColumnWidths(const std::vector<int>* characters);
    // Base widths from the longest of caption, cells and strip caption, then as SetColumnWidths.
    void AutoSizeColumns();
    void FitColumns(int width, int height) override;

    // The cell at the display position; empty outside the rows. A column the store does not
    // have raises CInvalidArgException.
    CString GetCellText(int position, int column) const;
    // Selects and focuses only this row, scrolled into view; ignored outside the rows.
    void SelectRow(int position);
    // The first selected display position; -1 when none.
    int GetSelectedRow() const;
    // From the row's flag word; 0 outside the rows.
    int GetCheckState(int position) const;
    BOOL IsRowIndented(int position) const;
    // The row's whole flag word, redrawn; a position outside the rows raises CInvalidArgException.
    void SetRowFlags(int position, DWORD flags);
    // The state held to 0..2 into the flag word, through SetRowFlags.
    void SetCheckState(int position, int state);
    // 0 -> 1 -> 0, with m_threeState 0 -> 1 -> 2 -> 0; ignored outside the rows.
    void ToggleCheck(int position);
    // Appends a row to the store (ListData::AddRow) and renews the view's count; its position.
    int AddRow(const CString& text, int image, uint64_t key);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- members, in the framework's order and with its initial values (the rest are
    // CNewListCtrl2's: m_sortColumn starts at -1 here) ----
    CXFont m_font;  // made by SubclassList
    ListData m_rows;
    BOOL m_hasCheckBoxes = FALSE;
    BOOL m_threeState = FALSE;
    BOOL m_textTags = FALSE;
    BOOL m_sortWithKeys = FALSE;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_textColor = 0x141414;
    BOOL m_autoDelete = FALSE;
    std::vector<COLORREF> m_columnBackgrounds;  // per column
    std::vector<COLORREF> m_columnTextColors;   // per column
    CNewImageList m_ratingImages;  // made when a rating column first paints
    CNewImageList m_secondImages;
    CNewImageList m_rowImages;     // made at the first paint
    CImageList m_checkImages;      // the check strip 24694, m_checkSize square
    int m_checkSize = 16;          // four fifths of the list font's text height, at least 16
    int m_imageSize = 0;           // 0: not computed yet
    UINT m_smallStrip;             // theme bitmap 3
    UINT m_largeStrip;             // theme bitmap 8
    UINT m_secondStrip = 0;
    BOOL m_autoRedraw = TRUE;      // row changes renew the count and redraw
    int m_strikeColumn = -1;       // -1: struck-out rows are struck in every column
    int m_imageColumn = -1;        // shows the second image; -1: none
    int m_ratingColumn = -1;       // its first character counts rating pictures; -1: none
    COLORREF m_selectionColor;     // colour entry 51
    COLORREF m_selectedTextColor;  // colour entry 52

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnRightClick(NMHDR* header, LRESULT* result);
    void OnFindItem(NMHDR* header, LRESULT* result);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    void MeasureItem(LPMEASUREITEMSTRUCT item);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    struct RowPaint;
    // The edge of the row images by the list font size, at least its text height.
    int ImageSize();
    void MakeImageLists();
    void DrawCell(CDC& dc, RowPaint& paint, int column);
    // The flag word of the row behind the position; 0 outside the rows.
    DWORD FlagsAt(int position) const;
    // The view's count from the store's, and all rows redrawn when m_autoRedraw is on.
    void RenewRows();
    void RedrawRow(int position);
    // The base widths finished (check boxes, stretch column 0), fitted and the view updated.
    void ApplyBaseWidths();
    // Every per-column member one entry per column, new ones at their defaults.
    void SizeColumnMembers(int count);
};
