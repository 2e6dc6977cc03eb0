#pragma once
// CHtmlTextCtrl: the owner-drawn button that shows its window text as framework markup (the tag
// table is HtmlTextTags.h): words that wrap at the control's width, bold, underline, colours,
// big text and a heading, line breaks and rules, status squares and pictures, links, marked and
// boxed words. Optionally a symbol and two spin buttons stand before the text.
//
// A click reports to the parent as one posted WM_COMMAND (wParam the control id, lParam 0);
// the parent then reads m_clickedLink or m_pressedSpin. A text with links reports a press and
// release on the same link; a text without links a click anywhere. A held spin button reports
// at the press, after the keyboard delay and then at the keyboard rate until it is let go.
//
// The markup has no escape: texts put into it are drawn with their tags. The control opens
// nothing itself. UI thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/containers/MyRectArray.h"
#include "foundation/gui/CNewImageList.h"
#include "platform/CString.h"
#include "ui/theme/HookButton.h"

class HtmlTextFonts;

class CHtmlTextCtrl : public HookButton {
public:
    CHtmlTextCtrl();
    ~CHtmlTextCtrl() override;

    // Cuts the next token off the front of text: a word (with one trailing blank when a blank
    // ended it; tagIndex 0) or a tag of the table (its index). An unknown tag comes back as a
    // word without its ">", a tag cut by a blank as the word before the blank. FALSE when the
    // text is empty.
    static BOOL NextToken(CString& token, CString& text, int& tagIndex);

    // Lays out the text (empty: the window text) in the area: mode 0 draws and returns the
    // height, mode 1 returns the height and mode 2 the width without drawing. Every mode
    // rebuilds the link rectangles and sets m_lineHeight, m_measuredWidth and m_measuredHeight;
    // drawing and measuring take the same path, so mode 1 is the height that mode 0 fills.
    int Render(CDC* dc, int mode, const char* text, RECT area);

    // The index of the link under the point (client coordinates), -1 when none. A link that
    // wrapped is hit on each of its lines, from its start to the right edge on the first, over
    // the whole width between, and up to its end on the last.
    int LinkHitTest(int x, int y) const;
    // The link's rectangle: from its start point to its end on one line, or, when it wrapped,
    // to the right edge of the text area and down to the bottom of its last line. FALSE (and
    // an empty rectangle) for an index out of range.
    BOOL GetLinkRect(int index, RECT* rect) const;
    // Where a pop-up menu for the control opens, in screen coordinates: 4 pixels below the
    // bottom-left corner of the first link, or the client origin without a link.
    POINT& GetMenuPoint(POINT& point) const;
    // Draws the two spin buttons from the list at (x, y), m_spinSize each, and records their
    // hit rectangles (index 0 the first button).
    void DrawSpinButtons(CDC* dc, CNewImageList* list, int x, int y);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // As the last paint drew the window text: a text of one line wider than its box comes in a
    // smaller text size (the heading's and "<big>"), down to the base font's, and then cut with
    // "...". The text and the text size in tenths of a point.
    CString GetShownText() const;
    int GetShownTextSize() const;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_pictureBackground = 0xFFFFFF;  // background the picture list was built for
    CNewImageList m_pictureList;               // "<iview>", "<igear>", "<itablet>"
    LOGFONT m_font{};                          // base font; an empty face: not set yet
    CNewImageList m_symbolList;
    int m_symbolIndex = -1;      // symbol drawn before the text; -1 none
    UINT m_symbolBitmapId = 0;   // strip of the symbols; 0 none
    int m_symbolSize = 32;
    COLORREF m_background = 0xFFFFFF;  // NO_COLOR: the parent paints under the text
    COLORREF m_textColor = 0x000000;   // every closing colour tag returns to it
    COLORREF m_blue;
    COLORREF m_disabledBlue;  // "<blue>" in a disabled control whose text has no link
    COLORREF m_red;
    COLORREF m_green = 0x006400;
    COLORREF m_gray = 0xC0C0C0;  // also the links of a disabled control
    COLORREF m_linkColor;
    COLORREF m_lineColor;
    COLORREF m_markColor = 0x78DCFF;
    COLORREF m_orange = 0x2864C8;
    COLORREF m_ltGray = 0xE6E6E6;
    CMyRectArray m_linkRects;  // one per link, client coordinates, rebuilt by each layout pass
    int m_lineHeight = 10;
    HCURSOR m_hand;
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    int m_cachedHeight = 0;     // height of the laid-out text; 0: measure again
    CString m_cachedText;
    BOOL m_bottom = FALSE;   // text block at the bottom ("<btext>")
    BOOL m_vCenter = FALSE;  // text block centred vertically
    int m_clickedLink = -1;  // link of the last press or release
    int m_margin = 4;        // horizontal inset on both sides
    BOOL m_hCenter = FALSE;
    int m_textSize;          // tenths of a point: line height and "<h1>"
    int m_bigSize = 100;     // tenths of a point: "<big>"
    int m_symbolAlign = 4;   // symbol and spin buttons: 4 centred, 8 bottom, else top
    CNewImageList m_spinList;
    CNewImageList m_spinDisabledList;
    BOOL m_spin = FALSE;  // two spin buttons before the text
    BOOL m_spinEnabled = TRUE;
    CMyRectArray m_spinRects;
    int m_pressedSpin = -1;  // 0 first, 1 second, -1 none
    COLORREF m_spinGlyphColor;
    int m_spinSize = 32;
    BOOL m_captured = FALSE;
    UINT_PTR m_repeatTimer = 0;
    int m_repeatPhase = 0;  // 0 idle, 1 first delay, 2 repeating
    BOOL m_spinHeld = FALSE;
    BYTE m_linkUnderline = 1;
    int m_tabPosition = 0;  // x of "<tab>" from the left of the text area
    int m_pictureSize = 32;
    int m_measuredWidth = 0;
    int m_measuredHeight = 0;
    // A text of one link is hit anywhere in the control, as a button is: for a link that a
    // finger must find, where the letters alone make too small a target.
    BOOL m_wholeControlLink = FALSE;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    friend class HtmlTextLayout;

    // Where a link that wrapped lies on its first and last line, beside its rectangle.
    struct LinkLines {
        int textLeft = 0;         // left edge of the text area
        int firstLineBottom = 0;  // bottom of the line it starts on
        int lastLineTop = 0;      // top of the line it ends on
        int endX = 0;             // where it ends on that line
    };

    void PaintContent(CDC* dc, CRect rect, bool transparent);
    void PressAt(CPoint point);
    // The link a press at the point means: the one under it, or with m_wholeControlLink the only
    // one anywhere in the client area.
    int TouchedLink(CPoint point) const;
    void SpinClick(int x, int y);
    void StopRepeat();
    void Notify();
    bool TextHasLink() const;

    // How a one-line text is drawn in its box (CHtmlTextCtrlFit.cpp), kept while the text, the
    // box and the sizes stay.
    struct Fit {
        CString text;  // the window text it was made for
        CSize box;
        int ownTextSize = 0, ownBigSize = 0;
        LONG fontHeight = 0;
        int textSize = 0, bigSize = 0;  // the sizes it is drawn in; 0: the control's own
        CString shown;                  // the text drawn; empty: the window text
        bool Matches(const Fit& o) const
        {
            return text == o.text && box == o.box && ownTextSize == o.ownTextSize && ownBigSize == o.ownBigSize &&
                   fontHeight == o.fontHeight;
        }
    };
    // Makes m_fit for the text in the area; the layout passes take its sizes while m_fitActive.
    void FitOneLine(CDC* dc, const CRect& area, const CString& text);
    int LineWidth(CDC* dc, const CString& text, const RECT& area);

    std::vector<LinkLines> m_linkLines;  // parallel to m_linkRects
    Fit m_fit;
    bool m_fitActive = false;
    std::unique_ptr<HtmlTextFonts> m_fonts;
};
