#pragma once
// CColumnWnd: a strip of column captions beside a report list ("<colwnd>" items of a dialog), on an
// owner-drawn button. The list it belongs to keeps it in step: it writes the column count, the
// widths and its horizontal scroll offset, and repaints the strip; the captions are the owner's and
// independent of the list header's. Column i spans width i pixels, one pixel right of column i - 1,
// all moved left by the scroll offset; a one-pixel rule runs along the top edge (or the bottom one).
//
// Caption markup, compared without regard to case: "<big>" at the start (the big size); "<h1>"
// anywhere (the heading font, every "<h1>" removed); else "<b>" at the start (bold); then "<red>"
// and "<green>" at the start (the text in red or green). Anything else is drawn as it stands.
//
// The strip holds at most kMaxColumns columns: a list with more writes the first ones (the setters
// ignore the rest) and the others are not drawn. The control factory makes it on the heap with
// m_autoDelete set: it deletes itself after its window's last message. UI thread.
#include <array>

#include "platform/gui/controls/CButton.h"

class CDC;

class CColumnWnd : public CButton {
public:
    static constexpr int kMaxColumns = 100;
    static constexpr COLORREF kRedText = 0x0000C0;
    static constexpr COLORREF kGreenText = 0x007800;

    CColumnWnd();

    // Moves the strip under the list: its top edge on the list's bottom edge, its left edge on the
    // list's left edge, the list's width, its own height (in the parent's coordinates). FALSE
    // without a list window.
    BOOL AlignToList(CWnd* list);
    // The caption of a column; empty outside the columns.
    CString GetColumnText(int index) const;

    // The column count, held to 0 .. kMaxColumns, with the captions of those columns emptied.
    void SetColumnCount(int count);
    // A column's width, DrawText alignment flags, caption, own text and background colours (which
    // it then uses); a column beyond kMaxColumns is ignored.
    void SetColumnWidth(int index, int width);
    void SetColumnFormat(int index, UINT format);
    void SetColumnText(int index, const CString& caption);
    void SetColumnColors(int index, COLORREF text, COLORREF background);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_background;  // colour entry 36
    COLORREF m_textColor;   // colour entry 38
    COLORREF m_lineColor;   // colour entry 37: the rule
    int m_scrollOffset = 0;  // the list's horizontal scroll position, in pixels
    std::array<int, kMaxColumns> m_widths{};
    std::array<UINT, kMaxColumns> m_formats{};  // DrawText alignment flags
    std::array<CString, kMaxColumns> m_captions;
    std::array<BOOL, kMaxColumns> m_ownColors{};  // the column's own text and background colours
    std::array<COLORREF, kMaxColumns> m_columnTextColors;
    std::array<COLORREF, kMaxColumns> m_columnBackgrounds;
    int m_columnCount = 0;  // columns drawn; more than kMaxColumns count as kMaxColumns
    BOOL m_autoDelete = FALSE;
    BOOL m_ruleAtBottom = FALSE;
    int m_normalSize = 90;   // tenths of a point
    int m_headingSize = 110;  // "<h1>" captions
    int m_bigSize = 100;      // "<big>" captions

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc, const CRect& client);
};
