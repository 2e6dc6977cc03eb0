/*
 * Shows the window text, with an optional image in front, on a button that serves as a label, and
 * opens a context menu for it. SetImageBitmap prepares the list from which DrawItem picks
 * m_imageIndex; the other settings are read as each paint or right click happens. Changing a
 * public member therefore needs an Invalidate by the caller to become visible.
 */
#include "ui/controls/CTextWnd.h"

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/frames/CFrameWnd.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/menus/CMetroMenu.h"

namespace {

// The frame around the window, or its top-level window when no frame holds it.
CWnd* FrameAround(const CWnd& window)
{
    // Climbs from parent to parent and stops at the nearest frame. A window without a permanent
    // object gives null and is passed over.
    for (HWND up = ::GetParent(window.m_hWnd); up; up = ::GetParent(up))
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(up))) return frame;
    return window.GetTopLevelParent();
}

} // namespace

BEGIN_MESSAGE_MAP(CTextWnd, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTextWnd::CTextWnd() : m_textColor(::GetSysColor(COLOR_WINDOWTEXT)), m_background(::GetSysColor(COLOR_WINDOW)) {}

void CTextWnd::SetImageBitmap(UINT bitmapId)
{
    m_imageList.DeleteImageList();
    CNewBitmapX strip;
    if (!bitmapId || !strip.LoadBitmap(bitmapId)) return;
    BITMAP info{};
    strip.GetBitmap(&info);
    const UINT depth = info.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
    if (!m_imageList.Create(kImageSize, kImageSize, depth | ILC_MASK, 4, 4)) return;
    // A failed Add removes the list, so DrawItem sees a null handle and draws the text without
    // indent.
    if (m_imageList.Add(&strip, BITMAP_MASK_COLOR) < 0) m_imageList.DeleteImageList();
}

void CTextWnd::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
    if (!dc) return;
    // RestoreDC at the end puts back font, colours and mode together. It also deselects the local
    // font before that is destroyed.
    const int saved = dc->SaveDC();
    CXFont own;
    CFont* windowFont = GetFont();
    // When a font cannot be created nothing is selected, and the text is drawn in the font the DC
    // already has.
    if (m_pointSize >= 1) {
        if (own.CreatePointFontForLanguage(m_pointSize, GetDefaultFontFace(), dc)) dc->SelectObject(&own);
    } else if (windowFont && m_bold) {
        LOGFONT lf{};
        windowFont->GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        if (own.CreateFontIndirectForLanguage(&lf)) dc->SelectObject(&own);
    } else if (windowFont) {
        dc->SelectObject(windowFont);  // the font a button's DC carries
    }

    CRect area(item->rcItem);
    dc->FillSolidRect(&area, m_background);
    area.DeflateRect(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
    if (m_imageIndex >= 0 && m_imageList.GetSafeHandle()) {
        m_imageList.SetBkColor(m_background);
        m_imageList.Draw(dc, m_imageIndex, CPoint(area.left, area.top + (area.Height() - kImageSize) / 2),
                         ILD_TRANSPARENT);
        // The 16-pixel image and 3 pixels of gap. With the default margins the text moves from x =
        // 3 to x = 22.
        area.left += kImageAdvance;
    }
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        dc->SetTextColor(m_textColor);
        dc->SetBkMode(TRANSPARENT);
        // DT_VCENTER works with single lines only, so wrapped text starts at the top margin.
        const UINT layout = m_wordWrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
        dc->DrawText(text, &area, m_alignment | layout | DT_NOPREFIX);
    }
    dc->RestoreDC(saved);
}

BOOL CTextWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CTextWnd::OnContextMenu(CWnd*, CPoint point)
{
    CMetroMenu menu;
    CMenu* popup = m_menuId && menu.LoadMenu(m_menuId) ? menu.GetSubMenu(0) : nullptr;
    CWnd* frame = popup ? FrameAround(*this) : nullptr;
    // Covers a missing id, a menu that fails to load and one without a first pop-up.
    if (!frame) {
        Default();
        return;
    }
    menu.PrepareItems(popup, FALSE);
    ActiveMetroMenuScope active(&menu);
    // The pop-up belongs to the local menu, which has to stay alive until tracking ends.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, frame);
}

void CTextWnd::OnDestroy()
{
    m_imageList.DeleteImageList();
    CButton::OnDestroy();
}

void CTextWnd::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
