/*
 * Runs a row of text buttons inside a single window: it splits the window text, places the parts,
 * paints them and turns mouse input into commands or menus. A size change marks the layout as
 * pending, and the next paint redoes it because measuring text needs a DC. The mouse handlers find
 * a button through the areas set by that layout and keep the result in m_hot and m_pressed, from
 * which Paint derives the look. A press on a button with a menu opens it at once, while a plain
 * command waits for the release.
 */
#include "ui/controls/CButtonBar.h"

#include <algorithm>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/menus/CMetroMenu.h"

namespace {

constexpr UINT kArrowStrip = 24579;
constexpr int kArrowSize = 10;
constexpr int kArrowAbove = 0, kArrowBelow = 1, kArrowChecked = 2;
constexpr int kMenuAllowance = 16;
constexpr int kMenuFontSize = 9;   // points
constexpr int kMenuImageSize = 16;
constexpr int kFontSize = 90;  // tenths of a point
constexpr int kAlignRight = 2;

} // namespace

BEGIN_MESSAGE_MAP(CButtonBar, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CButtonBar::CButtonBar() = default;

void CButtonBar::SplitCaption()
{
    CString caption;
    GetWindowText(caption);
    // The text is emptied after a split, so later layouts stop here and keep the buttons they
    // have. A new window text replaces text and bold at the next layout but leaves menu, command
    // and state of a button as they were.
    if (caption.IsEmpty()) return;
    const std::vector<CString> parts = SplitAt(caption, "|");
    m_count = std::min<int>(static_cast<int>(parts.size()), kMaxButtons);
    for (int i = 0; i < m_count; ++i) {
        Button& button = m_buttons[i];
        button.text = parts[i];
        button.bold = StartsWithNoCase(button.text.str(), "<b>");
        if (button.bold) button.text = button.text.Mid(3);
    }
    SetWindowText("");
}

int CButtonBar::HitTest(int x, int y) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_buttons[i].area.PtInRect(CPoint(x, y))) return i;
    return -1;
}

CWnd* CButtonBar::CommandOwner() const
{
    return m_routeToFrame ? GetTopLevelParent() : GetParent();
}

// Widths are measured in the bold font for normal buttons too, so either font fits. With a text of
// 30 pixels and an "A" of 8, a button is 30 + 4 * 8 = 62 wide, or 78 with a menu. The first then
// covers 0 to 62 and the next starts at 63, which leaves one pixel for the separator.
void CButtonBar::Layout(CDC* dc, CFont& bold, const CRect& client)
{
    SplitCaption();
    CFont* old = dc->SelectObject(&bold);
    const int a = dc->GetTextExtent("A", 1).cx;
    int x = client.left;
    for (int i = 0; i < m_count; ++i) {
        Button& button = m_buttons[i];
        int width = dc->GetTextExtent(button.text).cx + 4 * a;
        if (button.menuId) width += kMenuAllowance;
        button.area = CRect(x, client.top, x + width, client.bottom);
        x = button.area.right + 1;
    }
    dc->SelectObject(old);
    if (m_alignment == kAlignRight && m_count > 0) {
        // Moves the row so that its last button ends one pixel before the edge: with a client
        // right of 200 and a last right side of 150 the shift is 49. A row too wide for the client
        // is not shifted and stays at the left.
        const int shift = client.right - m_buttons[m_count - 1].area.right - 1;
        if (shift > 0)
            for (int i = 0; i < m_count; ++i) m_buttons[i].area.OffsetRect(shift, 0);
    }
    m_layoutPending = FALSE;
}

void CButtonBar::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& area) { Paint(&dc, area); });
}

void CButtonBar::Paint(CDC* dc, const CRect& client)
{
    // Loaded at the first paint; if that fails, the buttons are drawn without arrows and the next
    // paint tries again.
    if (!m_arrows.GetSafeHandle()) m_arrows.Create(kArrowStrip, kArrowSize, 0, BITMAP_MASK_COLOR);
    CFont normal, bold;
    normal.CreatePointFont(kFontSize, GetDefaultFontFace(), dc);
    LOGFONT lf{};
    normal.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
    // Has to come before the drawing loop, which relies on the button count and the areas it sets.
    if (m_layoutPending) Layout(dc, bold, client);

    dc->FillSolidRect(&client, m_background);
    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&normal);
    for (int i = 0; i < m_count; ++i) {
        const Button& button = m_buttons[i];
        const CRect& r = button.area;
        const bool enabled = !button.disabled;
        const bool down = enabled && (i == m_pressed || button.checked);
        // While a button is pressed, hovering fills no other: with m_pressed 1 and m_hot 2, button
        // 2 stays plain. A checked button counts as down and is filled regardless of the mouse.
        const bool filled = enabled && ((i == m_hot && m_pressed == -1) || down);
        if (filled) dc->FillSolidRect(&r, m_hotBackground);
        if (down) {
            CBrush frame(m_pressedFrame);
            dc->FrameRect(&r, &frame);
        }
        // The separator lies in the one-pixel gap, to the left of a button in a right-aligned row
        // and to its right otherwise.
        const int separatorX = m_alignment == kAlignRight ? r.left - 1 : r.right;
        dc->FillSolidRect(separatorX, r.top + 1, 1, std::max(0, r.Height() - 2), m_separator);

        dc->SelectObject(button.bold ? &bold : &normal);
        dc->SetTextColor(filled ? m_hotTextColor : enabled ? m_textColor : m_disabledTextColor);
        const int textWidth = dc->GetTextExtent(button.text).cx;
        // Centres the text and moves it one pixel to the right while the button is down. In a
        // button 62 wide a text of 30 starts 16 pixels in, or 17 when down.
        const int x = r.left + (r.Width() - textWidth) / 2 + (down ? 1 : 0);
        CRect textRect(x, r.top, x + textWidth, r.bottom);
        dc->DrawText(button.text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if ((button.menuId || button.checked) && m_arrows.GetSafeHandle()) {
            // The check mark takes precedence over the menu arrow, so a checked button with a menu
            // shows no arrow.
            const int arrow = button.checked ? kArrowChecked : m_menuAbove ? kArrowAbove : kArrowBelow;
            m_arrows.Draw(dc, arrow, CPoint(textRect.right + 3, r.top + (r.Height() - kArrowSize) / 2),
                          ILD_TRANSPARENT);
        }
    }
    // Both fonts are local, so the old one must be back in the DC before they are destroyed.
    dc->SelectObject(oldFont);
}

void CButtonBar::Repaint()
{
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CButtonBar::OnEraseBkgnd(CDC*)
{
    // Paint fills the whole client area itself; reporting the background as erased avoids flicker.
    return TRUE;
}

void CButtonBar::OnMouseMove(UINT flags, CPoint point)
{
    const int hot = HitTest(point.x, point.y);
    if (hot != m_hot) {
        m_hot = hot;
        Repaint();
    }
    HookButton::OnMouseMove(flags, point);
}

// Blocks until the menu is closed, since TrackPopupMenu runs its own message loop; the chosen
// command goes to the owner as WM_COMMAND. The pop-up belongs to the local menu object, which
// therefore has to live until the call returns. Pressed and hot are reset even when no menu could
// be loaded, so the button does not stay down.
void CButtonBar::OpenMenu(int index)
{
    CMetroMenu menu;
    CMenu* popup = menu.LoadMenu(m_buttons[index].menuId) ? menu.GetSubMenu(0) : nullptr;
    CWnd* owner = CommandOwner();
    if (popup && owner) {
        menu.SetFontSize(kMenuFontSize);
        menu.m_imageWidth = menu.m_imageHeight = kMenuImageSize;
        menu.m_imageStrip = 0;
        menu.PrepareItems(popup, FALSE);
        if (m_routeToFrame) owner->SetForegroundWindow();
        CRect area = m_buttons[index].area;
        ClientToScreen(&area);
        // The menu needs the mouse for itself, so the capture taken at the press is given up
        // before it opens.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        m_captured = FALSE;
        // A menu above the bar has its bottom edge on the button's top; otherwise its top edge
        // meets the button's bottom.
        const UINT flags = TPM_LEFTALIGN | (m_menuAbove ? TPM_BOTTOMALIGN : TPM_TOPALIGN);
        ActiveMetroMenuScope active(&menu);
        popup->TrackPopupMenu(flags, area.left, m_menuAbove ? area.top : area.bottom, owner);
    }
    m_pressed = -1;
    m_hot = -1;
    Repaint();
}

void CButtonBar::OnLButtonDown(UINT flags, CPoint point)
{
    SetCapture();
    m_captured = TRUE;
    const int pressed = HitTest(point.x, point.y);
    if (pressed != m_pressed) {
        m_pressed = pressed;
        Repaint();
    }
    if (pressed >= 0 && m_buttons[pressed].menuId) {
        // The menu's loop took the release; the standard press would keep the capture after it.
        OpenMenu(pressed);
        return;
    }
    HookButton::OnLButtonDown(flags, point);
}

void CButtonBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_captured = FALSE;
    if (m_pressed >= 0) {
        const Button& button = m_buttons[m_pressed];
        // Releasing the mouse outside the pressed button cancels the command. The command is
        // posted rather than sent, so the owner handles it after this handler has finished with
        // the object.
        if (HitTest(point.x, point.y) == m_pressed && !button.menuId && button.commandId && !button.disabled)
            if (CWnd* owner = CommandOwner()) owner->PostMessage(WM_COMMAND, button.commandId, 0);
        m_pressed = -1;
        m_hot = -1;
        Repaint();
    }
    HookButton::OnLButtonUp(flags, point);
}

void CButtonBar::OnSize(UINT type, int cx, int cy)
{
    m_layoutPending = TRUE;
    HookButton::OnSize(type, cx, cy);
}

void CButtonBar::OnDestroy()
{
    m_arrows.DeleteImageList();
    HookButton::OnDestroy();
}

void CButtonBar::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
