/*
 * Shows one image of a themed strip on an owner-drawn button. The image list is built at the first
 * paint from the bitmap id, background and size held then, and SetImageSize discards it so that
 * the next paint builds it anew. SetImageIndex chooses the image and repaints at once.
 */
#include "ui/controls/CImagelistButton.h"

#include <algorithm>

#include "ui/controls/BufferedPaint.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kResourceImages = 8;
constexpr unsigned kColorBackground = 4;

} // namespace

BEGIN_MESSAGE_MAP(CImagelistButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CImagelistButton::CImagelistButton()
    : m_imageBitmapId(static_cast<UINT>(GetUniResourceId(kResourceImages))),
      m_background(GetUniColor(kColorBackground)),
      m_hand(LoadHandCursor())
{
}

void CImagelistButton::SetImageSize(int size)
{
    if (size <= 0) return;
    if (size != m_imageSize) {
        m_imageList.DeleteImageList();
        m_imageSize = size;
    }
    if (!m_hWnd) return;
    CRect window;
    GetWindowRect(&window);
    // A window too small in either direction becomes a square of the image size, so 12 x 12 grows
    // to 16 x 16 for size 16; one that is large enough keeps its size.
    if (window.Width() < size || window.Height() < size)
        SetWindowPos(nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER);
}

void CImagelistButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CImagelistButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!m_imageList.GetSafeHandle() && m_imageBitmapId)
        m_imageList.CreateThemed(m_imageBitmapId, m_background, m_imageSize);
    DrawItemBuffered(item, [this](CDC& dc, const CRect& r) {
        dc.FillSolidRect(&r, m_background);
        int y = r.top;
        // Bottom takes precedence over centre. In a height of 40 an image of 16 starts at 24 or
        // 12; one taller than the button starts at the top.
        if (m_alignment & kAlignBottom) y = std::max<int>(r.top, r.bottom - m_imageSize);
        else if (m_alignment & kAlignVCenter) y = r.top + std::max(0, (r.Height() - m_imageSize) / 2);
        // A negative index shows just the background.
        if (m_imageIndex >= 0 && m_imageList.GetSafeHandle())
            m_imageList.DrawEx(&dc, m_imageIndex, CPoint(r.left, y), CSize(0, 0), m_background, CLR_DEFAULT,
                               ILD_NORMAL);
    });
}

BOOL CImagelistButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CImagelistButton::OnMouseMove(UINT flags, CPoint point)
{
    // Windows sets the cursor through WM_SETCURSOR ahead of a mouse move, so the hand has to be
    // set again at each move.
    if (m_handCursor) ::SetCursor(m_hand);
    CButton::OnMouseMove(flags, point);
}

void CImagelistButton::OnDestroy()
{
    m_imageList.DeleteImageList();
    CButton::OnDestroy();
}

void CImagelistButton::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
