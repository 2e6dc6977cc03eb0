/*
 * Wraps the system's toolbar control. The buttons live in the control, so the getters and setters
 * are messages to it, with styles translated between one combined UINT and the control's separate
 * style and state bytes. WindowProc ties the bar to its frame: idle messages lead to
 * OnUpdateCmdUI, where ToolCmdUI sends each answer to the control, and mouse messages lead to
 * ShowFlyByPrompt. The object itself keeps little more than the CBRS_ bits and the last hot item.
 */
#include "platform/gui/frames/CToolBar.h"

#include <vector>

#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/WinControls.h"

namespace {

// The control's style sits in the low word of the combined value, its state in the high word.
BYTE ControlStyleOf(UINT style)
{
    return static_cast<BYTE>(LOWORD(style));
}

// The TBBS_ state bits as the control keeps them: enabled unless TBBS_DISABLED.
BYTE ControlStateOf(UINT style)
{
    // The enabled bit is turned round, so that a plain style of 0 means an enabled button: 0 gives
    // state 0x04, 0x00040000 (disabled) gives 0, and 0x00010000 (checked) gives 0x05.
    const BYTE bits = static_cast<BYTE>(HIWORD(style));
    return static_cast<BYTE>((bits & ~TBSTATE_ENABLED) | ((bits & TBSTATE_ENABLED) ? 0 : TBSTATE_ENABLED));
}

// The reverse of the two functions above: style 0x02 with state 0x05, checked and enabled, gives
// 0x00010002. A style read and written back therefore keeps its state.
UINT StyleOf(BYTE controlStyle, BYTE state)
{
    const BYTE bits = static_cast<BYTE>((state & ~TBSTATE_ENABLED) | ((state & TBSTATE_ENABLED) ? 0 : TBSTATE_ENABLED));
    return MAKELONG(controlStyle, bits);
}

// Update answers written into one button.
class ToolCmdUI : public CCmdUI {
public:
    explicit ToolCmdUI(CToolBar& bar) : m_bar(bar) {}
    void Enable(BOOL on) override
    {
        // Addresses the button by command id, not by position, unlike the pane updates of the
        // status bar.
        m_bar.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? 1 : 0, 0));
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { m_bar.SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check ? 1 : 0, 0)); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // Ignored, so a handler that also words a menu item does not change the button's label.
    void SetText(LPCSTR) override {}

private:
    CToolBar& m_bar;
};

// Climbs the whole parent chain, because a toolbar in a rebar band has the rebar as its parent,
// not the frame. Returns null when no frame is above.
CFrameWnd* FrameAbove(HWND hwnd)
{
    for (HWND up = ::GetParent(hwnd); up; up = ::GetParent(up)) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(up))) return frame;
    }
    return nullptr;
}

} // namespace

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect, UINT id)
{
    if (!parent) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    // Tooltips are switched on in the control regardless of the caller's styles; WindowProc
    // decides by CBRS_TOOLTIPS whether they get a text. The mask keeps the control's own styles,
    // which lie in the low 16 bits.
    const DWORD windowStyle = ((style & ~CBRS_ALL) | WS_CHILD | (controlStyle & 0xFFFF) | TBSTYLE_TOOLTIPS) & ~WS_VISIBLE;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAME, "", windowStyle, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
    // The control must know the structure's size before the first TB_ADDBUTTONS.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    // Width and height travel as the low and high word of one value, which limits each to 16 bits.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(image.cx), static_cast<WORD>(image.cy)));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(static_cast<WORD>(button.cx), static_cast<WORD>(button.cy)));
}

// Replaces the whole set: existing buttons are deleted from the front until none is left, so a
// count of 0 empties the bar and returns TRUE.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    while (GetCount() > 0) SendMessage(TB_DELETEBUTTON, 0);
    if (count <= 0) return TRUE;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    // Counts real buttons only, as separators have no picture: for a button, a separator and a
    // button the images are 0, none and 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b.fsState = TBSTATE_ENABLED;
        // With null ids the bar gets count separators, places that SetButtonInfo can fill later.
        const UINT id = ids ? ids[i] : ID_SEPARATOR;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.idCommand = static_cast<int>(id);
            b.iBitmap = image++;
        }
    }
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    TBBUTTONINFO info;
    // TBIF_BYINDEX makes wParam a position; without it the control would take it for a command id.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    info.idCommand = static_cast<int>(id);
    info.fsStyle = ControlStyleOf(style);
    info.fsState = ControlStateOf(style);
    info.iImage = image;
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON b;
    // A bad index gives zeros in all three results, so the caller's variables are set either way.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b))) {
        id = 0;
        style = 0;
        image = 0;
        return;
    }
    id = static_cast<UINT>(b.idCommand);
    style = StyleOf(b.fsStyle, b.fsState);
    image = b.iBitmap;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    GetButtonInfo(index, id, style, image);
    return style;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTONINFO info;
    // Command and image are left out of the mask, so the button keeps both.
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = ControlStyleOf(style);
    info.fsState = ControlStateOf(style);
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

BOOL CToolBar::SetButtonText(int index, LPCSTR text)
{
    TBBUTTONINFO info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    // The cast is needed because the structure serves reading as well; setting does not write
    // through the pointer.
    info.pszText = const_cast<LPSTR>(text ? text : "");
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info)));
}

CString CToolBar::GetButtonText(int index) const
{
    // Zeroed, so a failed request returns an empty string. There is room for 259 characters and
    // the terminator.
    char text[260] = {};
    TBBUTTONINFO info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = text;
    info.cchText = static_cast<int>(sizeof text);
    SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return text;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

int CToolBar::CommandToIndex(UINT id) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b;
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b))) return 0;
    // Reports a separator as ID_SEPARATOR whatever command number it holds; OnUpdateCmdUI depends
    // on this to skip it. A bad index gives 0.
    return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect) return;
    *rect = RECT{};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

// The row of all buttons; stretched along the frame's side.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    SIZE row{};
    SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&row));
    // Only the direction along the frame's side is stretched. CReBar::AddBar asks with stretch
    // FALSE to learn the true width of the row.
    if (horizontal) return CSize(stretch ? 32767 : row.cx, row.cy);
    return CSize(row.cx, stretch ? 32767 : row.cy);
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler)
{
    ToolCmdUI state(*this);
    // Gives an update handler the means to tell that a toolbar is asking.
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (UINT i = 0; i < state.m_nIndexMax; ++i) {
        const UINT id = GetItemID(static_cast<int>(i));
        if (id == ID_SEPARATOR) continue;
        state.m_nIndex = i;
        state.m_nID = id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CToolBar::ShowFlyByPrompt()
{
    const int hot = static_cast<int>(SendMessage(TB_GETHOTITEM));
    // Mouse moves arrive in great number, so the frame is told only when the hot item differs from
    // the last one.
    if (hot == m_flyByItem) return;
    m_flyByItem = hot;
    CFrameWnd* frame = FrameAbove(m_hWnd);
    if (!frame) return;
    CString prompt;
    // With no hot item, hot is -1 and the prompt stays empty, which clears the message when the
    // mouse leaves the buttons.
    if (hot >= 0) frame->GetMessageString(GetItemID(hot), prompt);
    frame->SetMessageText(prompt);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answered here without the base class; wParam says whether commands without a handler are to
    // be disabled. A bar that is not visible is skipped.
    if (message == WM_IDLEUPDATECMDUI) {
        // Also from inside a rebar band: the buttons' commands are the frame's.
        if (CFrameWnd* frame = FrameAbove(m_hWnd); frame && IsWindowVisible()) OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
        return 0;
    }
    if (message == WM_NOTIFY && !(m_dwStyle & CBRS_TOOLTIPS)) {
        // Without CBRS_TOOLTIPS no button has a tip: the tooltip gets no text.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Both codes are checked, since a tooltip may ask in ANSI or in Unicode.
        if (header && (header->code == TTN_GETDISPINFOA || header->code == TTN_GETDISPINFOW)) return 0;
    }
    // Runs before the fly-by prompt, because the control updates its hot item while handling the
    // mouse message. That handling may also destroy the window, hence the IsWindow test after it.
    const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
    if ((m_dwStyle & CBRS_FLYBY) && (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE) && ::IsWindow(m_hWnd))
        ShowFlyByPrompt();
    return result;
}
