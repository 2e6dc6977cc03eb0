/*
 * Draws a two- or three-state check box and keeps its state in m_state, apart from the button
 * control. A click goes through OnClicked, which changes the state, asks for a repaint and
 * notifies the parent. DrawItem leads to Paint, which reads the markers from the caption, builds
 * the images when there are none and draws image and text. The first paint fixes the sizes that
 * later paints reuse, and DDX_NewCheck copies the state to or from a dialog's variable.
 */
#include "ui/controls/CNewCheckBox.h"

#include <algorithm>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/CheckImages.h"
#include "ui/theme/UniTables.h"

BEGIN_MESSAGE_MAP(CNewCheckBox, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_CONTROL_REFLECT(BN_CLICKED, &CNewCheckBox::OnClicked)
    ON_MESSAGE(WM_NEWCHECK_QUERY, &CNewCheckBox::OnNewCheckQuery)
END_MESSAGE_MAP()

namespace {

constexpr unsigned kDisabledTextColor = 24;

} // namespace

CNewCheckBox::CNewCheckBox()
    : m_textColor(GetUniColor(5)),
      m_accentColor(GetUniColor(67)),
      m_background(GetUniColor(4)),
      m_headingSize(GetUniOption(2))
{
}

void CNewCheckBox::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}

BOOL CNewCheckBox::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewCheckBox::OnDestroy()
{
    m_images.DeleteImageList();
    CButton::OnDestroy();
}

LRESULT CNewCheckBox::OnNewCheckQuery(WPARAM, LPARAM)
{
    return 1;
}

void CNewCheckBox::OnClicked()
{
    // Two states run 0, 1, 0 and three run 0, 1, 2, 0. Any other stored value, such as 5, goes to
    // 0.
    m_state = m_state == 0 ? 1 : (m_triState && m_state == 1) ? 2 : 0;
    Invalidate(FALSE);
    // Posted rather than sent, so the parent acts after this click has been processed. The high
    // word of wParam is 0, which equals BN_CLICKED.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CNewCheckBox::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The owner-drawn button reports a double click as BN_DOUBLECLICKED alone; a quick second
    // tap on a check box is a press of its own, as on a standard check box.
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CNewCheckBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    const bool enabled = !(item->itemState & ODS_DISABLED);
    DrawItemBuffered(item, [this, enabled](CDC& dc, const CRect& area) { return Paint(dc, area, enabled); });
}

BOOL CNewCheckBox::BuildImages()
{
    CNewBitmapX strip;
    if (m_imageSize <= 0 || !strip.LoadBitmap(IDB_CHECK_BOXES)) return FALSE;
    // Scaled on the box's background, so that the edges blend into what is drawn around them;
    // on the mask colour they would take a purple fringe.
    if (strip.GetSize().cy != m_imageSize && !strip.Scale(m_background, -1, m_imageSize)) return FALSE;
    // Images are square, so width divided by height gives their number: a strip of 180 by 20 holds
    // 9.
    if (!m_images.Create(m_imageSize, m_imageSize, ILC_COLOR24 | ILC_MASK, strip.GetSize().cx / m_imageSize, 1))
        return FALSE;
    if (m_images.Add(&strip, BITMAP_MASK_COLOR) >= 0) return TRUE;
    // Dropping the empty list leaves a null handle, which makes the next paint build it again.
    m_images.DeleteImageList();
    return FALSE;
}

bool CNewCheckBox::Paint(CDC& dc, const CRect& area, bool enabled)
{
    const bool first = !m_painted;
    m_painted = true;
    if (first) GetDefaultLogFont(m_logFont, m_fontSize);

    CString caption;
    GetWindowText(caption);
    if (RemoveTagNoCase(caption, "<h1>")) {
        // GetDefaultLogFont fills m_logFont anew, so the weight is saved and the heavier one kept.
        // Bold gained in an earlier paint would otherwise be lost.
        const LONG weight = m_logFont.lfWeight;
        m_fontSize = m_headingSize;
        GetDefaultLogFont(m_logFont, m_fontSize);
        m_logFont.lfWeight = std::max(weight, m_logFont.lfWeight);
    }
    if (RemoveTagNoCase(caption, "<b>")) m_logFont.lfWeight = FW_BOLD;
    COLORREF textColor = m_textColor;
    if (RemoveTagNoCase(caption, "<blue>")) textColor = m_accentColor;
    // Comes after the "<blue>" test so that a disabled box is grey even with that marker.
    if (!enabled) textColor = GetUniColor(kDisabledTextColor);

    TEXTMETRIC metrics;
    GetFontMetrics(metrics, m_fontSize, CString());
    // Measured after "<h1>" has been handled, so a heading gets an image of the heading's height.
    if (first) m_imageSize = metrics.tmHeight;
    if (!m_images.GetSafeHandle() && !BuildImages()) return false;

    dc.FillSolidRect(&area, m_background);
    // An image taller than the area starts at its top edge instead of above it.
    const int imageTop = std::max(0, (area.Height() - m_imageSize) / 2);
    m_images.Draw(&dc, CheckImageIndex(m_state, enabled), CPoint(area.left, area.top + imageTop), ILD_TRANSPARENT);

    CXFont font;
    font.CreateFontIndirectForLanguage(&m_logFont);
    CFont* oldFont = dc.SelectObject(&font);
    CRect text = area;
    text.left += m_imageSize + metrics.tmAveCharWidth;
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(m_background);
    dc.SetTextColor(textColor);
    dc.DrawText(caption, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(oldFont);
    return true;
}

void DDX_NewCheck(CDataExchange* dx, int id, int& state)
{
    if (!dx || !dx->m_pDlgWnd) return;
    HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    // A standard control does not know this message and answers 0, so it is left alone here.
    if (!control || !::SendMessage(control, WM_NEWCHECK_QUERY, 0, 0)) return;
    auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(control));
    if (!box) return;
    if (dx->m_bSaveAndValidate) {
        state = box->m_state;
    } else if (box->m_state != state) {
        // Changed directly, so loading a dialog posts no WM_COMMAND. An equal state skips the
        // repaint.
        box->m_state = state;
        box->Invalidate(FALSE);
    }
}
