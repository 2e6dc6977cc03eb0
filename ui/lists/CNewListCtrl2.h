#pragma once
// CNewListCtrl2: the base of the framework's report lists, on a list view of a dialog. It manages
// its columns (count, comparison kind and designed width of each, the column strip beside it), fits
// the column widths to the window after every size change until the user drags a divider, sorts
// by a clicked column (ListRowCompare.h), shows a context menu, turns keys into commands of its
// parent and tells its parent of selection changes:
//
//   WM_USER+102 (posted): wParam the row that became selected, or -1 when it lost the selection;
//                         lParam the control id
//   WM_USER+103 (posted): wParam the row whose state changed; lParam the control id
//   WM_COMMAND (posted):  a key's command id (Delete, Return, copy, paste, the key table); lParam 0
//
// The owner fills the public members (kinds, base widths, stretch column, menu, commands, key
// table) right after SetColumnCount; the lists keep no rows of their own: the view's items are the
// rows. A WM_PARENT_BACKGROUND from a transparent child is painted with the list's background;
// the refit after a size change travels as WM_LIST_REFIT (ParentBackground.h). UI thread.
#include <vector>

#include "foundation/containers/KeyCommandMap.h"
#include "platform/gui/controls/CListCtrl.h"
#include "platform/gui/gdi/CImageList.h"

class CColumnWnd;

class CNewListCtrl2 : public CListCtrl {
public:
    static constexpr UINT kSelectionMessage = WM_USER + 102;
    static constexpr UINT kStateMessage = WM_USER + 103;
    static constexpr int kMaxCellText = 1023;
    static constexpr COLORREF kDropLine = 0xA05014;

    CNewListCtrl2();
    ~CNewListCtrl2() override;

    // The cell's text, at most kMaxCellText characters; the markup lists give it without markup.
    using CListCtrl::GetItemText;
    virtual CString GetItemText(int row, int column) const;
    // The text's width in the list's font, in pixels.
    virtual int GetTextWidth(int row, int column);
    // The list's columns become count, left-aligned with empty captions; the kinds and base widths
    // start anew as count zeros. An attached strip takes the count, its captions emptied.
    virtual void SetColumnCount(int count);

    // The list's own small image list from a strip of 16 x 16 images masked on 0x800080; 0 takes
    // the view's small images away. A bitmap that does not load leaves the list without images.
    void SetSmallImageBitmap(UINT bitmapId);
    // Selection shown always, full-row selection and images in every column.
    void ApplyListStyle();
    // A cell's image index; -1 when the view cannot tell.
    int GetSubItemImage(int row, int column) const;
    int GetItemImage(int row) const { return GetSubItemImage(row, 0); }
    // Fits the column widths to a client area of width x height (negative: the window's own).
    virtual void FitColumns(int width, int height);
    // Ties the strip to the list (m_columnWnd), so that the list notices when it goes with its window.
    void SetColumnWindow(CColumnWnd* strip);

    // The sort of a header click: LVM_SORTITEMSEX's comparison, list the CNewListCtrl2.
    static int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM list);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- members, in the framework's order and with its initial values ----
    BOOL m_pageFlag = FALSE;  // the list stands on a page of the child frame or on a dialog bar
    CImageList m_smallImages;
    int m_columnCount = 0;
    std::vector<int> m_compareKinds;  // per column
    std::vector<int> m_baseWidths;    // per column, the designed widths in pixels
    int m_stretchColumn = -1;         // takes the spare width; -1: all columns scale
    int m_sortColumn = 0;
    DWORD m_reserved = 0;
    CColumnWnd* m_columnWnd = nullptr;
    UINT m_menuId = 0;  // its first pop-up is the context menu; 0: none
    CWnd* m_menuOwner = nullptr;  // gets the menu's commands (the parent when not set)
    BOOL m_stableTies = TRUE;
    BOOL m_repaintWhileDragging = FALSE;
    UINT m_deleteCommand = 0;
    UINT m_returnCommand = 0;
    UINT m_copyCommand = 0;   // Ctrl+C, Ctrl+Insert
    UINT m_pasteCommand = 0;  // Ctrl+V, Shift+Insert
    BOOL m_userSized = FALSE;  // a divider was dragged: the widths stay the user's for good
    KeyCommandMap m_keyTable;
    CRect m_windowRect;

protected:
    // The attached strip while it is alive, else null (and the pointer dropped).
    CColumnWnd* ColumnWindow();
    // The strip's widths from the view's columns, repainted at once.
    void CopyWidthsToStrip();
    // The client area the columns are fitted to (negative sizes: the window's own); false when
    // there is nothing to fit: no base widths, widths the user dragged, no window or no width.
    bool FittingArea(int width, int height, CRect& area);
    // The widths for the width available: the base widths scaled up to it, or the spare width
    // given to the stretch column; to the view and the strip.
    void ApplyFittedWidths(long long available);

    // DT_LEFT, DT_CENTER or DT_RIGHT by the column's format.
    UINT ColumnAlignment(int column) const;
    // The rectangle a cell paints: column 0's label, a later column's whole sub-item (the view's
    // label leaves the image slot out while sub-item images are on, and the cell draws its own).
    CRect CellRect(int row, int column) const;
    // The dotted line along the top of a drop-target row, to 5 pixels inside its last column.
    void DrawDropLine(CDC& dc, int row, const CRect& bounds, int columns);
    // Erases the client area in ground; when a column's background is not plain, the stripes of
    // all columns below the header first, in their backgrounds, moved with the horizontal scroll.
    void EraseWithColumnStripes(CDC& dc, const COLORREF* backgrounds, int count, COLORREF plain, COLORREF ground);
    void ShowContextMenu(CPoint cursor);

    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnRightClick(NMHDR* header, LRESULT* result);
    LRESULT OnParentBackground(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefit(WPARAM wParam, LPARAM lParam);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    BOOL PostCommand(UINT command);

    // Where m_columnWnd was last seen with a window, to tell when it went.
    CColumnWnd* m_seenStrip = nullptr;
    HWND m_seenStripWindow = nullptr;
};
