#pragma once
// The help panel of a framework dialog: an owner-drawn button that shows the help text of the
// focused control in a small markup of its own, and folds to a single "?" image. Its owning
// dialog sets the text and the collapsed flag; a click on the close box, on a link or, folded, on
// the "?" presses the button (BN_CLICKED to the parent) with the pressed hit index set, a click on
// plain text does nothing.
//
// Help markup: words (a run of characters up to a blank or "<", with one following blank) and
// tags without blanks, compared ignoring case: <b> </b>, <u> </u>, <link> </link>, <big> </big>,
// <br> (a second one in a row moves down half a line), <line>, <blue> </blue>, <red> </red>,
// <h1> </h1>. Any other tag, and a "<" that meets a blank before ">", is drawn as a word.
//
// UI thread.
#include <vector>

#include "foundation/containers/MyRectArray.h"
#include "platform/gui/controls/CButton.h"
#include "platform/gui/gdi/CImageList.h"

class CDC;

class CNewHelpCtrl : public CButton {
public:
    // The two toggle images of the bitmap: the "?" (folded) and the close box (open).
    static constexpr UINT kToggleBitmap = 24660;

    CNewHelpCtrl();
    ~CNewHelpCtrl() override;

    // Draws the window text into the rectangle and appends the rectangles of its links to the
    // hit rectangles; returns the height used.
    int DrawHelpText(CDC* dc, int left, int top, int right, int bottom);
    // The index of the first hit rectangle that holds the point (client coordinates), -1 for none.
    // A link that wrapped is hit on each of its lines: from its start to the right edge on its
    // first line, across whole lines between, and up to its end on its last line.
    int HitTestLink(int x, int y) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    void SetCollapsed(bool collapsed) { m_collapsed = collapsed; }
    bool IsCollapsed() const { return m_collapsed; }
    // After a click: 0 the toggle box, 1 and up the links in text order, -1 none.
    int GetPressedIndex() const { return m_pressed; }
    // Entry 0 is the toggle box, the links follow; rebuilt by every paint.
    const CMyRectArray& GetHitRects() const { return m_hitRects; }

    COLORREF m_background = 0xFFFFFF;
    COLORREF m_textColor;          // colour entry 79
    COLORREF m_headingColor;       // colour entry 78
    COLORREF m_disabledLinkColor = 0xC0C0C0;
    COLORREF m_linkColor;          // colour entry 44
    COLORREF m_separatorColor;     // colour entry 6
    bool m_autoDelete = false;     // deleted after its window's last message

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    // Where a hit rectangle's first line ends and its last line starts; both are its own top and
    // bottom for a rectangle on one line.
    struct LineSpan {
        int firstBottom;
        int lastTop;
    };
    // The panel over its background, at (0, 0).
    void Paint(CDC* dc, const RECT& client);
    void AddHitRect(const RECT& rect, int firstBottom, int lastTop);
    bool EnsureImages(int size);

    int m_pressed = -1;
    CMyRectArray m_hitRects;
    std::vector<LineSpan> m_lineSpans;
    int m_hitLeft = 0;   // the left and right edges of the last text drawn
    int m_hitRight = 0;
    HCURSOR m_handCursor = nullptr;
    CImageList m_images;
    bool m_collapsed = false;
};
