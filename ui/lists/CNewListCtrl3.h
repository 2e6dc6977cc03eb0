#pragma once
// CNewListCtrl3: the framework's owner-drawn markup list on CNewListCtrl2. The dialog template's
// list view is a report view with LVS_OWNERDRAWFIXED: the view asks DrawItem for every row, the
// rows and their texts are the view's items.
//
// Cell markup, at the start of a cell text and without regard to case, in this order:
//   column 0 only, for the whole row: "<group>" (a band in the group colour, bold text in the
//   group text colour), "<subgroup>" (the band in the row colour, normal text) or "<line>" (a
//   separator line in the group colour, no text);
//   any cell: "<b>" (bold), "<tab>" (indented by 20 pixels; in column 0 the check box and the row
//   image move into the label), then one of "<green>", "<red>", "<blue>" (text colours) or
//   "<icon>" n (the cell's own image n times), and "<proz>" p (a bar of p percent of the cell,
//   green from 0 on, red below; no text).
// GetItemText gives the texts without markup; it also drops "<strike>" and "<gray>", which only
// the extended list draws.
//
// Rows may be coloured by their item data (m_rowColoring, SetRowColorIndex) from an 8-colour
// palette or the framework's 24 row tints (m_extendedPalette). With LVS_EX_CHECKBOXES the rows'
// check boxes are drawn from the framework's check pictures (bitmap 24694) and a click on one
// toggles it. The control factory makes the list on the heap with m_autoDelete set: it deletes
// itself after its window's last message. UI thread.
#include <vector>

#include "foundation/gui/CXFont.h"
#include "ui/lists/CNewListCtrl2.h"

class CNewListCtrl3 : public CNewListCtrl2 {
public:
    static constexpr COLORREF kGreenText = 0x008100;
    static constexpr COLORREF kRedText = 0x0000C0;
    static constexpr COLORREF kNegativeBar = 0x5050E0;
    static constexpr COLORREF kPositiveBar = 0x64E032;
    static constexpr int kIndent = 20;      // of a "<tab>" cell
    static constexpr int kIconStep = 16;    // between the images of an "<icon>" cell
    static constexpr int kCellMargin = 3;   // left and right of the texts after column 0

    CNewListCtrl3();
    ~CNewListCtrl3() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    CString GetItemText(int row, int column) const override;
    int GetTextWidth(int row, int column) override;

    // The colour index stored for an item-data value; 0 when none is.
    int GetRowColorIndex(DWORD_PTR data) const;
    // Stores (or replaces) the colour index of an item-data value.
    void SetRowColorIndex(DWORD_PTR data, int index);
    // The row colour of a colour index in the palette the list uses.
    COLORREF RowPaletteColor(int index) const;

    // ---- members, in the framework's order and with its initial values ----
    CXFont m_normalFont;  // 9 points of the default face, made at the first paint
    CXFont m_boldFont;
    BOOL m_autoDelete = FALSE;
    COLORREF m_groupColor;         // colour entry 42: group bands, separator lines
    COLORREF m_groupTextColor;     // colour entry 43
    CImageList m_checkImages;      // the check pictures, m_iconSize square
    COLORREF m_selectionColor;     // colour entry 51
    COLORREF m_selectedTextColor;  // colour entry 52
    COLORREF m_textColor = 0x1E1E1E;
    COLORREF m_disabledTextColor = 0x808080;
    COLORREF m_background = 0xFFFFFF;
    int m_iconSize = 16;  // the 9-point default font's text height, at least 16
    std::vector<DWORD_PTR> m_rowKeys;    // item-data values with a row colour
    std::vector<int> m_rowColorIndexes;  // beside m_rowKeys
    BOOL m_rowColoring = FALSE;
    BOOL m_extendedPalette = FALSE;
    int m_hasCheckBoxes = -1;  // -1: not read yet (at the first paint)

protected:
    // Whether the text starts with the tag, without regard to case.
    static bool StartsWithTag(const CString& text, const char* tag);

    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnHeaderEndTrack(NMHDR* header, LRESULT* result);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    struct RowPaint;
    void MakeFonts();
    bool HasCheckBoxes();
    void DrawBand(CDC& dc, RowPaint& paint, const CString& text, bool group);
    void DrawSeparator(CDC& dc, RowPaint& paint);
    void DrawCell(CDC& dc, RowPaint& paint, int column);
};
