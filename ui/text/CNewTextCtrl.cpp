/*
 * Paints the box in one go from the control's public fields: DrawTextBox fills it and draws the
 * caption, then an optional frame goes on top. Erasing is suppressed, so with NO_COLOR the
 * parent's background has to be painted first.
 */
#include "ui/text/CNewTextCtrl.h"

#include "foundation/gui/CXFont.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/text/DrawTextBox.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/ParentBackground.h"

BEGIN_MESSAGE_MAP(CNewTextCtrl, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewTextCtrl::CNewTextCtrl() : m_textColor(ContrastTextColor(m_background)) {}

void CNewTextCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->hDC) return;
    if (!m_logFont.lfFaceName[0]) GetDefaultLogFont(m_logFont, 90);
    if (m_background == NO_COLOR) PaintParentBackground(this);
    // Drawn straight onto the window: the rounded corners of a box show what lies under the control.
    CDC* dc = CDC::FromHandle(item->hDC);
    CString caption;
    GetWindowText(caption);
    const RECT client = item->rcItem;
    DrawTextBox(dc, caption, m_background, m_textColor, m_flags, &m_logFont, m_box, m_indent, client);
    if (!m_box || !m_frameColor) return;

    // PS_INSIDEFRAME keeps a wider frame within the rectangle instead of centring it on the edge.
    CPen pen(m_frameWidth == 1 ? PS_SOLID : PS_INSIDEFRAME, m_frameWidth, m_frameColor);
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    if (m_frameWidth == 1) dc->RoundRect(client.left, client.top, client.right, client.bottom, 5, 5);
    else dc->Rectangle(&client);
    // Takes the pen out of the context before its destructor deletes it.
    dc->RestoreDC(saved);
}

BOOL CNewTextCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewTextCtrl::PostNcDestroy()
{
    // Only for objects created with new; no member may be used afterwards.
    if (m_autoDelete) delete this;
}
