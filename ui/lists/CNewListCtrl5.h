#pragma once
// CNewListCtrl5: the extended markup list on CNewListCtrl3, which the control factory makes of
// the dialogs' list views under list styles 1 and 2 (owner-data lists aside). Each of its 100
// columns has a background and a text colour of its own; a column background that is not white
// also paints the column's stripe below the rows. Row images come from the theme's image strips
// at the size of the item list font (16, 20 or 24 pixels), once on the list's background and once
// on the selection colour.
//
// Cell markup, at the start of a cell text and without regard to case, in this order:
//   "<tab>" (the cell starts one image and a quarter further right), "<strike>" (struck-out
//   font) or else "<b>" (bold), one of "<gray>", "<red>", "<green>", "<blue>" (text colours), and
//   "<proz>" p (a bar of |p| percent of the cell, 1 to 100 and at least 5 pixels, green from 0
//   on and red below; no text).
// There are no group, sub-group, separator or repeated-image cells here.
//
// With LVS_EX_CHECKBOXES column 0 shows the check pictures 6, 7 and 8 of the check strip for the
// states 0, 1 and 2; a click on the 14 x 14 square at the row's left (moved right with the row's
// image when its column-0 text holds "<tab>") steps the state. With m_threeState the states cycle
// 0, 1, 2 and are kept per item data, so that a state stays with its row when the view re-sorts
// and rows that share item data share it. UI thread.
#include <array>

#include "foundation/containers/ItemStateMap.h"
#include "foundation/gui/CXFont.h"
#include "ui/lists/CNewListCtrl3.h"

class CNewListCtrl5 : public CNewListCtrl3 {
public:
    static constexpr int kMaxColumns = 100;
    static constexpr COLORREF kGrayText = 0x6E6E6E;
    static constexpr COLORREF kPositiveBar = 0xCCFFC2;
    static constexpr COLORREF kNegativeBar = 0xC8C8FF;
    static constexpr int kCheckSquare = 14;   // the clickable square of a check box
    static constexpr int kFirstCheckPicture = 6;

    CNewListCtrl5();
    ~CNewListCtrl5() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // 0 or 1 from the view; with m_threeState the state kept for the row's item data (0 when none).
    int GetCheckState(int row) const;
    // With m_threeState the state is kept for the row's item data and the view's check state is
    // inverted, so that the view tells the parent and repaints the row; else the view's state.
    void SetCheckState(int row, int state);

    // The edge of the row images: 16, 20 or 24 pixels by the item list font size, at least the
    // font's text height. Fixed at its first use.
    int ImageSize();

    // ---- members, in the framework's order and with its initial values ----
    CImageList m_rowImages;          // on the list's background
    CImageList m_selectedRowImages;  // on the selection colour
    std::array<COLORREF, kMaxColumns> m_columnBackgrounds;
    std::array<COLORREF, kMaxColumns> m_columnTextColors;
    int m_imageSize = 0;  // 0: not computed yet
    UINT m_smallStrip;    // bitmap of 16-pixel images; theme bitmap 3
    UINT m_largeStrip;    // bitmap of 32-pixel images; theme bitmap 8
    BOOL m_threeState = FALSE;
    ItemStateMap m_checkStates;  // by item data
    COLORREF m_redColor = 0x0000A4;
    COLORREF m_blueColor;  // colour entry 67
    COLORREF m_greenColor = 0x209000;
    UINT m_fallbackStrip = 0;  // when the large strip is not set

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    struct CellPaint;
    void MakeRowImages();
    void MakePaintFonts(int pointSize);
    void DrawCell(CDC& dc, CellPaint& paint, int column);

    // The paint fonts at the item list font size, made again when that size changes.
    int m_paintFontSize = 0;
    CXFont m_paintNormal;
    CXFont m_paintBold;
    CXFont m_paintStruck;
};
