/*
 * Gives a standard edit a drawn frame by widening its non-client area, and adds its own colours
 * and key commands around the base class's editing. The margins set in the constructor reserve the
 * space, OnNcCalcSize takes it from the client area and OnNcPaint fills it. InitControl needs an
 * attached window, since it forces that recalculation. Focus and enable changes just ask for a
 * repaint; the frame colour is worked out at paint time from the state at that moment.
 */
#include "ui/controls/input/XEditCtrl.h"

#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/dialogs/CNewDialog.h"

namespace {

CRect FrameMargins()
{
    RECT margins{3, 1, 5, 1};
    MapDialogUnitsToPixels(margins);
    return CRect(margins);
}

bool IsKeyDown(int key)
{
    // The high bit tells that the key is down; the low bit is the toggle state and is left out.
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(XEditCtrl, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

XEditCtrl::XEditCtrl() : m_margins(FrameMargins()), m_fontSize(UnscaleForDpi(100, 90)) {}

XEditCtrl::~XEditCtrl() = default;

void XEditCtrl::InitControl()
{
    m_font.DeleteObject();
    if (m_font.CreatePointFontForLanguage(m_fontSize, GetDefaultFontFace())) SetFont(&m_font, TRUE);
    CRect window;
    GetWindowRect(&window);
    // The size stays the same, so SWP_FRAMECHANGED is what makes Windows send WM_NCCALCSIZE;
    // SWP_NOMOVE makes it ignore the two zeros.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(),
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
}

void XEditCtrl::SetAutoComplete(std::unique_ptr<AutoComplete> source)
{
    // Unbinding comes before the assignment, which deletes the old source.
    if (m_autoComplete) m_autoComplete->Unbind();
    m_autoComplete = std::move(source);
}

bool XEditCtrl::IsFocused() const
{
    const HWND focus = ::GetFocus();
    return focus && ::GetDlgCtrlID(focus) == GetDlgCtrlID();
}

bool XEditCtrl::IsMarkedByDialog() const
{
    const HWND parent = ::GetParent(m_hWnd);
    // The cast gives null for a parent that is not a CNewDialog, so an edit placed elsewhere is
    // never marked.
    const auto* dialog = parent ? dynamic_cast<const CNewDialog*>(CWnd::FromHandlePermanent(parent)) : nullptr;
    return dialog && dialog->GetMarkedControlId() == static_cast<UINT>(GetDlgCtrlID());
}

COLORREF XEditCtrl::FrameColor() const
{
    const bool focused = IsFocused();
    if (IsMarkedByDialog()) return focused ? m_markedFocusColor : m_borderColor;
    return focused ? m_focusColor : m_borderColor;
}

BOOL XEditCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && m_keyMap.Has(static_cast<UINT>(msg->wParam)) && !IsKeyDown(VK_CONTROL)
        && !IsKeyDown(VK_SHIFT)) {
        if (HWND parent = ::GetParent(m_hWnd))
            ::PostMessage(parent, WM_COMMAND, m_keyMap.Get(static_cast<UINT>(msg->wParam)), 0);
        // The message ends here before it is translated, so a mapped key produces no WM_CHAR
        // either.
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void XEditCtrl::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    // The base class takes off the standard borders first, and the margins come off what is left.
    // With margins of 5, 2, 8 and 2 pixels, a remaining 200 by 24 becomes a client area of 187 by
    // 20.
    CEdit::OnNcCalcSize(calcValidRects, params);
    if (!params) return;
    RECT& client = params->rgrc[0];
    client.left += m_margins.left;
    client.top += m_margins.top;
    client.right -= m_margins.right;
    client.bottom -= m_margins.bottom;
}

void XEditCtrl::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // The window DC starts at the window's corner, so screen coordinates are shifted: a client
    // corner at (105, 52) in a window at (100, 50) becomes (5, 2).
    client.OffsetRect(-window.left, -window.top);
    // RoundRect fills the whole window shape; the clip keeps it off the text.
    dc.ExcludeClipRect(&client);
    CPen pen(PS_SOLID, 1, FrameColor());
    CBrush fill(IsWindowEnabled() ? m_background : m_disabledBackground);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.RoundRect(0, 0, window.Width(), window.Height(), 4, 4);
    // The old objects go back before the pen and brush are destroyed, since GDI does not delete an
    // object that is still selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

HBRUSH XEditCtrl::CtlColor(CDC* dc, UINT)
{
    if (m_firstPaint) {
        // Cleared before the two calls, because they can make the edit ask for its colours again
        // and come back in here.
        m_firstPaint = FALSE;
        SetSel(0, 0);
        SendMessage(EM_SCROLLCARET);
    }
    // The brush must outlive this call, so it is a member made once; set the background colours
    // before the first paint, or the brush and the text background will differ.
    if (!m_backgroundBrush.GetSafeHandle()) m_backgroundBrush.CreateSolidBrush(m_background);
    if (!m_disabledBrush.GetSafeHandle()) m_disabledBrush.CreateSolidBrush(m_disabledBackground);
    const bool enabled = IsWindowEnabled();
    dc->SetTextColor(enabled ? kEnabledText : kDisabledText);
    dc->SetBkColor(enabled ? m_background : m_disabledBackground);
    return enabled ? static_cast<HBRUSH>(m_backgroundBrush) : static_cast<HBRUSH>(m_disabledBrush);
}

// The frame shows the focus and the state, so it is drawn again when either changes.
void XEditCtrl::OnSetFocus(CWnd* oldWnd)
{
    CEdit::OnSetFocus(oldWnd);
    RedrawFrame();
}

void XEditCtrl::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    RedrawFrame();
}

void XEditCtrl::OnEnable(BOOL enable)
{
    CEdit::OnEnable(enable);
    RedrawFrame();
}

void XEditCtrl::RedrawFrame()
{
    // RDW_FRAME has an effect only together with RDW_INVALIDATE. A null window handle would mean
    // the desktop, hence the test.
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void XEditCtrl::OnDestroy()
{
    // Done here, while the window the source is bound to still exists.
    SetAutoComplete(nullptr);
    CEdit::OnDestroy();
}

void XEditCtrl::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}
