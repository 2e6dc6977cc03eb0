#pragma once
// CGroupCtrl2: the group button bar of the side bar, on an owner-drawn button. It is built from a
// menu: every pop-up becomes a group header, every command in it a button with the command's
// image, and each group is drawn as a rounded panel in the colours of its number (1 to 7; later
// groups stay at 7). A click on an enabled button posts WM_COMMAND (command, 0) to the parent;
// the idle command update enables and disables the buttons through CGroupBtCmdUI.
//
// Compact mode (set by the dialog bar when the bar is cut short) draws smaller rows and fonts;
// GetContentHeight always counts the normal heights. The button under the cursor stays hovered
// when the cursor leaves the control. The image lists are built at the first paint.
//
// The owner (the dialog bar) keeps the object as a member and sets the background colour, the
// compact flag and the control's rectangle. UI thread.
#include <memory>
#include <vector>

#include "platform/gui/controls/CButton.h"
#include "foundation/gui/CNewImageList.h"
#include "ui/controls/groups/GroupButtonItem.h"

class CCmdTarget;
class CDC;

class CGroupCtrl2 : public CButton {
public:
    static constexpr int kLastGroup = 7;

    CGroupCtrl2();
    ~CGroupCtrl2() override;

    // Replaces the rows by the menu's pop-ups and commands (texts translated unless the language
    // is German), then takes its content height as its height and repaints. A menu that cannot
    // be loaded leaves the bar empty. The owner is the window the menu is shown for; clicks go
    // to the parent.
    void LoadGroupMenu(UINT menuId, CWnd* owner);
    // 2 + the rows' normal heights + 5, in pixels, whatever the compact flag says.
    int GetContentHeight() const;
    // Offers a CGroupBtCmdUI for every button to the target's command routing (while command
    // update is on); repaints at once when a button's state changed.
    void UpdateCmdUI(CCmdTarget* target);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null for an index outside the rows.
    GroupButtonItem* GetItem(int index);
    int GetHoverIndex() const { return m_hoverIndex; }
    // The point size (tenths) a row's text is drawn at, after the shrinking of a long text;
    // measured on dc with the row's current rectangle.
    int TextPointSize(CDC& dc, int index) const;

    // ---- members, with the framework's defaults ----
    std::vector<std::unique_ptr<GroupButtonItem>> m_items;
    int m_hoverIndex = -1;
    int m_fontSize = 90;             // tenths of a point: buttons; headers 10 more
    int m_buttonHeight;              // scaled 28
    int m_headerHeight;              // 2 x tmHeight + tmInternalLeading of the 12-point default font
    int m_compactButtonHeight;       // scaled 20
    int m_compactHeaderHeight;       // scaled 30
    BOOL m_compact = FALSE;
    BOOL m_commandUpdate = TRUE;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_headerlessOutline = 0xDCDCDC;  // a header without buttons
    COLORREF m_textColor = 0x141414;
    COLORREF m_disabledText = 0xA0A0A0;
    COLORREF m_headerText;           // colour entry 67
    COLORREF m_hoverColor = 0xE4C2AB;  // groups 6 and without colour
    COLORREF m_hoverText;            // by the contrast rule on the hover colour
    int m_penWidth = 1;
    CNewImageList m_images;          // 18 pixels
    CNewImageList m_smallImages;     // 16 pixels, compact mode

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int RowHeight(const GroupButtonItem& item, bool compact) const;
    void BuildImageLists();
    void LayoutRows(const CRect& client);
    void DrawPanels(CDC& dc, const CRect& client);
    void DrawRow(CDC& dc, int index);
    // The first row holding the point, when it is a button; else -1.
    int HitTest(CPoint point) const;
    void SetHover(int index);

    bool m_imagesBuilt = false;
};
