#pragma once
// Inside the window system: the state of a list view window (WC_LISTVIEW), shared by its files:
// ListViewControl.cpp (the messages, columns, items and their states, notifications),
// ListViewLayout.cpp (rows, rectangles, hit tests, the header's place, the scroll bars) and
// ListViewPaint.cpp (the owner-drawn and the plain report painting). Not for use outside
// platform/gui.
//
// Rows are addressed by index; m_top is the first row shown below the header and m_scrollX the
// horizontal scroll position in pixels (both 0 until the list scrolls). Every cell, image and
// state is read through CellText, CellImage and State, and every state change goes through
// SetState, so that these are the only places that know where rows are kept.
//
// Threads: the user-interface thread that owns the list.
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"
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

constexpr int kCellTextPad = 6;  // left and right of a cell's text, as of a caption's in the header

// ItemPart's code for the state image's place in column 0 (beside the LVIR_ codes).
constexpr int kStateImagePart = 100;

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
    // ---- rows, cells and states (ListViewControl.cpp) ----
    int Count() const { return static_cast<int>(m_rows.size()); }
    bool ValidRow(int row) const { return row >= 0 && row < Count(); }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    bool ValidColumn(int column) const { return column >= 0 && column < ColumnCount(); }
    // A sub-item a message may name: a column, or 0 while there is none.
    bool ValidSubItem(int subItem) const { return subItem == 0 || ValidColumn(subItem); }
    const std::string& CellText(int row, int column) const;
    int CellImage(int row, int column) const;
    UINT State(int row) const { return m_rows[static_cast<size_t>(row)].state; }
    int Indent(int row) const { return m_rows[static_cast<size_t>(row)].indent; }
    LPARAM Data(int row) const { return m_rows[static_cast<size_t>(row)].data; }
    ListCell& Cell(int row, int column);
    // The row's state becomes (state & ~mask) | (state & mask); one focused item, one selected
    // in a single-selection list.
    void SetState(int row, UINT state, UINT mask);
    void SetStateOfAll(UINT state, UINT mask);
    bool CheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }
    bool OwnerDrawn() const { return (Style() & LVS_OWNERDRAWFIXED) != 0; }
    bool FullRowSelect() const { return (m_exStyle & LVS_EX_FULLROWSELECT) != 0; }
    bool SubItemImages() const { return (m_exStyle & LVS_EX_SUBITEMIMAGES) != 0; }

    int InsertItem(const LVITEMA& item);
    bool DeleteItem(int row);
    void DeleteAllItems();
    bool GetItem(LVITEMA& item) const;
    bool SetItem(const LVITEMA& item);
    int CopyText(const std::string& text, LPSTR buffer, int size) const;
    int NextItem(int start, UINT flags) const;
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

    // ---- geometry (ListViewLayout.cpp) ----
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
    void LayoutHeader();
    void UpdateScrollBars();
    // entire false: only the row's selection changed (ODA_SELECT for an owner).
    void InvalidateRow(int row, bool entire);
    void Redraw();

    // ---- painting (ListViewPaint.cpp) ----
    void Paint(HDC dc, const RECT& update);
    void DrawOwnerRow(HDC dc, int row, UINT action);
    void DrawPlainRow(HDC dc, int row);
    void DrawCell(HDC dc, int row, int column, bool highlighted);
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
};

} // namespace platform::gui
