#pragma once
// CNewHtmlCtrl: the scrolling rich-text control of the message box and of "<html>" dialog items.
// It lays its window text out in a small markup of its own (24 tags, five also numbered such as
// "<tab45>"; see ParseTag) in the client width, draws it once into a back buffer as high as the
// content, and shows the part at the scroll position; a vertical scroll bar appears when the
// content is higher than the window. Each layout pass also fills the control's page document
// with one text item per word, so the text can be printed or written to PDF.
//
// Links are found by their text: words beginning "http://", "https://" or "www." (web links) and
// "mailto:" (mail links, shown without "mailto:"). A click on a web link opens it through the
// shell seam, only as an absolute http or https address (WebLinkAddress.h); a mail link calls
// MapiMailTo. "<button>" ... "</button>" marks a button region: a click on it, like any left
// click that hits no link, is the standard button's, so the parent gets BN_CLICKED on release
// and reads m_pressedRegion.
//
// The markup has no escape: texts put into it are drawn with their tags, and what a text can
// open is limited to web addresses. UI thread only.
#include "document/PageDocument.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/MyRectArray.h"
#include "foundation/gui/CNewImageList.h"
#include "platform/CString.h"
#include "platform/gui/controls/CButton.h"

// SubclassDlgItem, then WS_VSCROLL added to the window's style (the bar shows once a range is
// set). The control factory uses it for the HTML control and the option control.
BOOL SubclassWithVScroll(CWnd& control, UINT id, CWnd* parent);

class CNewHtmlCtrl : public CButton {
public:
    // Kinds of link-table entries.
    enum : int { LINK_NONE = 0, LINK_WEB = 1, LINK_MAIL = 2, LINK_BUTTON = 3 };
    static constexpr int kLinkTableSize = 20;
    // Links are recognised, and entries hit by the pointer, only below this index.
    static constexpr int kActiveLinks = 10;
    // The back buffer is at most this high (the largest bitmap side); content below is not shown.
    static constexpr int kMaxContentHeight = 32767;
    // Numbers of numbered tags are held to this size, so that no layout sum overflows.
    static constexpr int kMaxTagNumber = 1 << 20;

    struct LinkEntry {
        CRect area;  // content coordinates; empty: not filled
        CString target;
        int kind = LINK_NONE;
    };

    CNewHtmlCtrl();
    ~CNewHtmlCtrl() override;

    // Cuts the next token off the front of text: a tag up to its ">" (or up to a blank, or the
    // whole rest), or a word with the blanks that follow it. Empty for an empty text.
    static CString SplitToken(CString& text);
    // The tag-table index of a token beginning "<", with value the number of a numbered form
    // (tab widths scaled for the screen; numbers held to kMaxTagNumber); -1 when it is no tag.
    static int ParseTag(const CString& token, int& value);

    // The image list of "<imgN>" from a bitmap strip of square images, recoloured on a coloured
    // background in the touch style; LoadThemedImageStrip builds it for the background.
    void LoadImageStrip(UINT bitmapId);
    void LoadThemedImageStrip(UINT bitmapId);

    // The height the window text needs when laid out in the client width less a scroll bar.
    int GetContentHeight();
    // A measuring layout pass of text in rect less the scroll bar's width; the content bottom.
    // The displayed layout is laid out again at the next paint.
    int MeasureText(const CString& text, const RECT& rect);
    // One layout pass in rect (drawing only without measureOnly); the y just below the last
    // line. Rebuilds the link table, the word rectangles and the page document.
    int RenderText(CDC* dc, const CString& text, BOOL measureOnly, const RECT& rect);
    // Lays text out into a new back buffer as high as the content (at most kMaxContentHeight),
    // from the top; without a buffer the control shows its background.
    void RebuildBackBuffer(CDC* dc, const CString& text, const RECT& rect);
    // The scroll range from the content and client heights; the position held inside it.
    void UpdateScrollBar();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The entry of the link table under a point in client coordinates (entries below
    // kActiveLinks, up to the first empty one), -1 when none.
    int LinkAt(CPoint client) const;

    // ---- members, in the order and with the defaults of the framework ----
    LOGFONT m_font{};      // copied from the dialog; an empty face: 9 points of the default face
    int m_imageSize = 16;  // side of the square images of m_imageList
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    CNewImageList m_imageList;
    CBitmap m_backBuffer;
    BOOL m_layoutValid = FALSE;
    CString m_laidOutText;
    int m_scrollPos = 0;  // pixels from the top of the content
    CRect m_contentRect;
    CRect m_margins{3, 2, 3, 2};  // left, top, right, bottom
    int m_maxScroll = 0;
    int m_scrollStep = 10;  // the default line height of the last layout
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_textColor = 0x000000;
    COLORREF m_red = RGB(200, 10, 0);
    COLORREF m_linkColor = RGB(0, 51, 153);  // also "<blue>"
    COLORREF m_headingColor = RGB(0, 51, 153);
    COLORREF m_lineColor;
    LinkEntry m_links[kLinkTableSize];
    HCURSOR m_hand;
    HBITMAP m_headerBitmap = nullptr;  // "<hbmp>"; not owned
    int m_pressedRegion = -1;          // link-table index of the button region last pressed
    PageDocument m_document;
    CMyRectArray m_wordRects;  // every word of the last layout, content coordinates
    COLORREF m_selectionBackground;
    COLORREF m_selectionText;
    CString m_selectedText;
    BOOL m_selectionMode = FALSE;  // nothing in this program switches it on
    CPoint m_anchor{0, 0};         // selection anchor in content coordinates; (0, 0): none
    CMyDWordArray m_selectedWords;
    BOOL m_darkPending;  // adapt the colours to a dark background at the first paint

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnCopySelection();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void AdaptToDarkBackground();
    void ScrollTo(int position);
    void SelectWordsTo(CPoint content);
};
