/*
 * Paints a separator line on a button and keeps the control inert. DrawItem covers the whole
 * client, so the erase message is answered without painting, and the left press ends here before
 * the base button can react.
 */
#include "ui/controls/CLineCtrl.h"

#include "platform/gui/gdi/CDC.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kColorBackground = 4;
constexpr unsigned kColorLine = 58;
constexpr unsigned kOptionLineWidth = 11;

} // namespace

BEGIN_MESSAGE_MAP(CLineCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLineCtrl::CLineCtrl()
    : m_background(GetUniColor(kColorBackground)),
      m_lineColor(GetUniColor(kColorLine)),
      m_lineWidth(GetUniOption(kOptionLineWidth))
{
}

void CLineCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& r) {
        CPen pen(PS_SOLID, m_lineWidth, m_lineColor);
        CPen* previous = dc.SelectObject(&pen);
        if (r.Width() < r.Height()) {
            const int x = r.left + r.Width() / 2;
            // The fills leave out the line's own column: with r 9 wide and 40 high, x is 4, so
            // they cover columns 0 to 3 and 5 to 8.
            dc.FillSolidRect(CRect(r.left, r.top, x, r.bottom), m_background);
            dc.FillSolidRect(CRect(x + 1, r.top, r.right, r.bottom), m_background);
            dc.MoveTo(x, r.top);
            dc.LineTo(x, r.bottom);
        } else {
            const int y = r.top + r.Height() / 2;
            dc.FillSolidRect(CRect(r.left, r.top, r.right, y), m_background);
            dc.FillSolidRect(CRect(r.left, y + 1, r.right, r.bottom), m_background);
            dc.MoveTo(r.left, y);
            dc.LineTo(r.right, y);
        }
        // GDI does not delete a pen that is still selected, so it is deselected before its
        // destructor runs.
        dc.SelectObject(previous);
    });
}

BOOL CLineCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CLineCtrl::OnLButtonDown(UINT, CPoint)
{
    // Swallowed: no focus, no capture, no click.
}

void CLineCtrl::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
