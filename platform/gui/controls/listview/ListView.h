#pragma once
// Inside the window system: the state of a list view window (WC_LISTVIEW), shared by its files:
// ListViewControl.cpp (the messages, columns and items), ListViewRows.cpp (where rows are kept,
// owner data, states and their notifications, sorting), ListViewInput.cpp (selection by mouse
// and keys, the type-ahead search), ListViewLayout.cpp (rows, rectangles, hit tests, the
// header's place, scrolling) and ListViewPaint.cpp (the owner-drawn and the plain report
// painting). Not for use outside platform/gui.
//
// Rows are addressed by index; m_top is the first row shown below the header and m_scrollX the
// horizontal scroll position in pixels. Every cell is read through Fetch (CellText, CellImage),
// every state through State and every state change goes through SetState, so that these are the
// only places that know where rows are kept: in m_rows, or with LVS_OWNERDATA nowhere (the
// owner answers LVN_GETDISPINFOA; the list keeps only the count and the rows' own states).
//
// Threads: the user-interface thread that owns the list.
#include <map>
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/controls/listview/RowRanges.h"
#include "platform/gui/WinControls.h"

namespace platform::gui {

struct ListCell {
    std::string text;
    int image = -1;  // below 0: none
};

struct ListRow {
    std::vector<ListCell> cells;  // by column; missing cells are empty
    LPARAM data = 0;
    UINT state = 0;
    int indent = 0;
};

// What a cell shows: from the row, or what the owner of an owner-data list answered.
struct CellView {
    std::string text;
    int image = -1;
    UINT stateImage = 0;  // the LVIS_STATEIMAGEMASK bits of the row (column 0)
};

constexpr int kCellTextPad = 6;  // left and right of a cell's text, as of a caption's in the header

// ItemPart's code for the state image's place in column 0 (beside the LVIR_ codes).
constexpr int kStateImagePart = 100;

// The buffer an owner-data list offers for a cell's text while painting.
constexpr int kDisplayTextLimit = 260;

// An owner-data list holds at most this many rows.
constexpr int kMaxOwnerDataRows = 100'000'000;

// Letters typed within this time of each other join one prefix of the type-ahead search.
constexpr ULONGLONG kTypeAheadMs = 1000;

struct ListColumn {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::string text;
    int image = -1;
};

class ListView : public ControlState {
public:
    explicit ListView(HWND hwnd) : ControlState(hwnd) {}
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // ---- rows, cells and states (ListViewRows.cpp) ----
    int Count() const { return m_ownerData ? m_itemCount : static_cast<int>(m_rows.size()); }
    bool ValidRow(int row) const { return row >= 0 && row < Count(); }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    bool ValidColumn(int column) const { return column >= 0 && column < ColumnCount(); }
    // A sub-item a message may name: a column, or 0 while there is none.
    bool ValidSubItem(int subItem) const { return subItem == 0 || ValidColumn(subItem); }
    // What mask (LVIF_TEXT, LVIF_IMAGE, LVIF_STATE for the state image) names of a cell; an
    // owner's text is cut to textLimit - 1 characters.
    CellView Fetch(int row, int column, UINT mask, int textLimit = kDisplayTextLimit) const;
    std::string CellText(int row, int column) const { return Fetch(row, column, LVIF_TEXT).text; }
    int CellImage(int row, int column) const { return Fetch(row, column, LVIF_IMAGE).image; }
    // The states the list keeps: all of them, or of an owner-data row those but the state image.
    UINT State(int row) const;
    // State with the state image an owner keeps, when mask asks for it.
    UINT StateWithImage(int row, UINT mask) const;
    int Indent(int row) const { return m_ownerData ? 0 : m_rows[static_cast<size_t>(row)].indent; }
    LPARAM Data(int row) const { return m_ownerData ? 0 : m_rows[static_cast<size_t>(row)].data; }
    ListCell& Cell(int row, int column);
    // The row's state becomes (state & ~mask) | (state & mask); one focused item, one selected
    // in a single-selection list; LVN_ITEMCHANGED tells the parent unless notify is false.
    void SetState(int row, UINT state, UINT mask, bool notify = true);
    void SetStateOfAll(UINT state, UINT mask);
    void StoreState(int row, UINT state);
    // Every selected row but keep loses its selection.
    void DeselectAllBut(int keep);
    // from to to (either order) selected; with keepOthers the rows selected before stay.
    void SelectRange(int from, int to, bool keepOthers);
    int SelectedCount() const;
    // The next row after start (-1: from the first) that has all the states, or before it with above.
    int NextWithState(int start, UINT states, bool above) const;
    void NotifyItemChanged(int row, UINT oldState, UINT newState);
    bool SetItemCount(int count, LPARAM flags);
    bool SortItems(PFNLVCOMPARE compare, LPARAM value);

    bool OwnerData() const { return m_ownerData; }
    bool CheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }
    bool OwnerDrawn() const { return (Style() & LVS_OWNERDRAWFIXED) != 0; }
    bool FullRowSelect() const { return (m_exStyle & LVS_EX_FULLROWSELECT) != 0; }
    bool SubItemImages() const { return (m_exStyle & LVS_EX_SUBITEMIMAGES) != 0; }
    bool SingleSelection() const { return (Style() & LVS_SINGLESEL) != 0; }

    // ---- items and columns (ListViewControl.cpp) ----
    int InsertItem(const LVITEMA& item);
    bool DeleteItem(int row);
    void DeleteAllItems();
    bool GetItem(LVITEMA& item) const;
    bool SetItem(const LVITEMA& item);
    int CopyText(const std::string& text, LPSTR buffer, int size) const;
    void SetExtendedStyle(DWORD mask, DWORD styles);
    void MakeCheckImages();
    HIMAGELIST SetImageList(int which, HIMAGELIST list);

    int InsertColumn(int column, const LVCOLUMNA& in);
    bool DeleteColumn(int column);
    bool GetColumn(int column, LVCOLUMNA& out) const;
    bool SetColumn(int column, const LVCOLUMNA& in);
    bool SetColumnWidth(int column, int width);
    int AutoWidth(int column, bool withCaption);
    int TextWidth(HDC dc, const std::string& text) const;
    int StringWidth(LPCSTR text) const;  // in the list's font
    void SyncHeaderItem(int column, UINT mask);
    LRESULT OnHeaderNotify(const NMHDR& header);

    LRESULT Notify(NMHDR& header, UINT code) const;
    // NM_DBLCLK or NM_RCLICK with the row and column under the point.
    void NotifyActivate(UINT code, POINT client);

    // ---- selection by mouse and keys, searches (ListViewInput.cpp) ----
    void OnButtonDown(POINT client, WPARAM keys, bool doubleClick);
    void OnRightButtonDown(POINT client);
    bool OnKeyDown(UINT key);
    void OnChar(char typed);
    // The row alone selected and focused, and the selection mark.
    void SelectOnly(int row);
    void MoveFocus(int row);
    // A row reached by a key: selected alone, or with Shift the range from the mark, or with
    // Ctrl only focused.
    void MoveByKey(int row);
    void ToggleCheck(int row);
    // The first row from first on (wrapping with LVFI_WRAP) that matches; an owner-data list
    // asks its owner (LVN_ODFINDITEMA). -1 when none.
    int Find(int first, const LVFINDINFOA& info);

    // ---- geometry and scrolling (ListViewLayout.cpp) ----
    int HeaderBottom() const { return m_headerHeight; }
    int RowHeight();
    int PlainRowHeight() const;
    void Measure();
    void Remeasure();  // Measure, and a changed height takes the scroll bars and a repaint with it
    int RowTop(int row);
    int ColumnLeft(int column) const;
    int TotalWidth() const;
    SIZE ImageSize(int which) const;
    RECT Bounds(int row);
    RECT ItemPart(int row, int code);
    RECT SubItemPart(int row, int column, int code);
    // The row at the point and the part of it (LVHT_), and with subItem the column under the
    // point whichever it is.
    int HitTest(POINT client, UINT& flags, int* subItem);
    int FirstVisibleRow() const { return m_top; }
    int LastVisibleRow();  // past the last row that shows, at most Count()
    int PerPage();         // rows that show in full, at least 1
    int MaxTop();
    int MaxScrollX() const;
    // Scroll to that top row or horizontal position (clamped); false when it stayed.
    bool SetTop(int top);
    bool SetScrollX(int x);
    bool EnsureVisible(int row, bool partial);
    void OnScroll(int bar, WPARAM wParam);
    void OnWheel(short delta);
    void LayoutHeader();
    void UpdateScrollBars();
    // entire false: only the row's selection changed (ODA_SELECT for an owner).
    void InvalidateRow(int row, bool entire);
    // The rows from first to the bottom of the list.
    void InvalidateFrom(int first);
    void Redraw();

    // ---- painting (ListViewPaint.cpp) ----
    void Paint(HDC dc, const RECT& update);
    void DrawOwnerRow(HDC dc, int row, UINT action);
    void DrawPlainRow(HDC dc, int row);
    void DrawCell(HDC dc, int row, int column, const CellView& cell, bool highlighted);
    void DrawGrid(HDC dc, const RECT& update);
    void EraseBackground(HDC dc);

    std::vector<ListRow> m_rows;
    std::vector<ListColumn> m_columns;
    DWORD m_exStyle = 0;
    HWND m_header = nullptr;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};  // by LVSIL_
    HIMAGELIST m_checkImages = nullptr;                    // the list's own state images
    int m_headerHeight = 0;
    int m_rowHeight = 1;
    bool m_measureDue = false;  // the owner is asked for the row height when it is next needed
    int m_top = 0;
    int m_scrollX = 0;
    int m_selectionMark = -1;
    int m_focus = -1;  // the focused row
    // Rows whose selection alone changed since they were drawn: ODA_SELECT for an owner.
    std::vector<int> m_selectionRepaints;
    bool m_syncingHeader = false;  // the header tells us of a change we made
    bool m_updatingBars = false;
    bool m_barsAgain = false;
    bool m_rightPressed = false;
    bool m_redraw = true;       // WM_SETREDRAW
    bool m_redrawDue = false;   // something changed while redrawing was off
    int m_wheel = 0;            // wheel turns short of a notch
    bool m_erased = false;      // this paint's background is the list's own: rows need no filling

    // LVS_OWNERDATA, fixed when the list is made: the count and the states the list keeps.
    bool m_ownerData = false;
    int m_itemCount = 0;
    RowRanges m_selected;
    std::map<int, UINT> m_marks;  // LVIS_CUT and LVIS_DROPHILITED by row

    std::string m_typed;  // the type-ahead prefix
    ULONGLONG m_typedAt = 0;
};

} // namespace platform::gui
