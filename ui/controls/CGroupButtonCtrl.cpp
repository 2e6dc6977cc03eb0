/*
 * Paints a group frame with its caption and lets the mouse pass through to what lies beneath.
 * DrawItem strips the markers from a copy of the window text, chooses brush and font by them,
 * draws the frame and then puts the caption over its top edge. The colours and m_logFont are read
 * at each paint, so a change shows at the next one.
 */
#include "ui/controls/CGroupButtonCtrl.h"

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kColorFill = 4;
constexpr unsigned kColorCaption = 5;
constexpr unsigned kColorFrame = 6;
constexpr unsigned kOptionHeadingSize = 2;
constexpr int kCorner = 5;

} // namespace

BEGIN_MESSAGE_MAP(CGroupButtonCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CGroupButtonCtrl::CGroupButtonCtrl()
    : m_fillColor(GetUniColor(kColorFill)), m_captionColor(GetUniColor(kColorCaption)), m_frameColor(GetUniColor(kColorFrame))
{
}

void CGroupButtonCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
    if (!dc) return;
    CString caption;
    GetWindowText(caption);
    const bool bold = RemoveTagNoCase(caption, "<b>");
    const bool heading = RemoveTagNoCase(caption, "<h1>");
    const bool filled = RemoveTagNoCase(caption, "<fill>");

    const int saved = dc->SaveDC();
    CPen pen(PS_SOLID, 1, m_frameColor);
    CBrush fill;
    dc->SelectObject(&pen);
    if (filled && fill.CreateSolidBrush(m_fillColor)) dc->SelectObject(&fill);
    else dc->SelectStockObject(NULL_BRUSH);

    // A heading ignores m_logFont. Bold is derived from the font made here, so "<b>" and "<h1>"
    // combine, and if the bold copy fails the plain font is used.
    CXFont font;
    if (heading || m_logFont.lfHeight == 0)
        font.CreatePointFontForLanguage(heading ? GetUniOption(kOptionHeadingSize) : kPlainSize, GetDefaultFontFace(), dc);
    else
        font.CreateFontIndirectForLanguage(&m_logFont);
    CXFont boldFont;
    LOGFONT lf{};
    if (bold && font.GetSafeHandle() && font.GetLogFont(&lf)) {
        lf.lfWeight = FW_BOLD;
        boldFont.CreateFontIndirectForLanguage(&lf);
    }
    if (boldFont.GetSafeHandle()) dc->SelectObject(&boldFont);
    else if (font.GetSafeHandle()) dc->SelectObject(&font);

    const CRect r(item->rcItem);
    const int h = dc->GetTextExtent("A", 1).cy;
    // The top edge sits half a text height down: with a height of 16 and a top of 0 it starts at
    // 9.
    dc->RoundRect(r.left, r.top + h / 2 + 1, r.right, r.bottom, kCorner, kCorner);
    if (!caption.IsEmpty()) {
        CString shown;
        // The spaces are painted with the opaque background, which leaves a gap in the line on
        // both sides of the caption.
        shown.Format("  %s  ", caption.GetString());
        CRect text(r.left + kCaptionIndent, r.top, r.right, r.bottom);
        dc->SetTextColor(m_captionColor);
        dc->SetBkColor(m_fillColor);
        dc->SetBkMode(OPAQUE);
        dc->DrawText(shown, &text, DT_SINGLELINE | DT_NOPREFIX);
    }
    // Takes the local pen, brush and fonts out of the DC before their destructors delete them.
    dc->RestoreDC(saved);
}

BOOL CGroupButtonCtrl::OnEraseBkgnd(CDC*)
{
    // Nothing is erased, so without "<fill>" the inside keeps what is already on the screen.
    return TRUE;
}

LRESULT CGroupButtonCtrl::OnNcHitTest(CPoint)
{
    return HTTRANSPARENT;
}

void CGroupButtonCtrl::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
