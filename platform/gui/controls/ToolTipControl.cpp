// The tooltip control: tools by window and id with a rectangle and a text, fed by the mouse
// messages their windows relay; the tip shows after the pointer rested in one tool, below the
// pointer, and goes when the pointer leaves the tool, a button goes down, or the pop delay ends.
// A tool with LPSTR_TEXTCALLBACK asks its window for the text each time (TTN_GETDISPINFOA).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

// These ids share one window's timers. A relayed move arms the show and leave timers together; the
// show timer is one-shot because both Show and Cancel kill it, the pop timer starts once the tip
// is up, and the leave timer runs on until Cancel.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;  // while a tip waits or shows: has the pointer left the tool?
constexpr UINT kLeaveCheckMs = 100;
constexpr UINT kDefaultInitialMs = 500;
constexpr UINT kDefaultPopMs = 5000;
constexpr int kPadding = 4;
constexpr int kBelowPointer = 20;

struct Tool {
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::string text;
    bool askWindow = false;  // LPSTR_TEXTCALLBACK: the text comes from the window when shown
};

// LPSTR_TEXTCALLBACK is a marker value and not a readable string, so it is tested before any text
// is copied. It and a null pointer both give an empty text, since building a string from either
// would read invalid memory.
Tool ToolFrom(const TOOLINFO& info)
{
    const bool ask = info.lpszText == LPSTR_TEXTCALLBACK;
    return Tool{info.hwnd, info.uId, info.rect, ask || !info.lpszText ? "" : info.lpszText, ask};
}

class ToolTip : public ControlState {
public:
    explicit ToolTip(HWND hwnd) : ControlState(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    Tool* Find(HWND window, UINT_PTR id);
    int ToolAt(HWND window, POINT client) const;
    bool PointerInCurrent() const;
    void Relay(const MSG& msg);
    void Show();
    std::string TextOf(Tool& tool);
    void Hide();
    void Cancel();
    void Paint(HDC dc);

    std::vector<Tool> m_tools;
    bool m_active = true;
    // An index into m_tools, -1 for none. Removing a tool shifts the indexes behind it, which is
    // why TTM_DELTOOL cancels before it erases.
    int m_current = -1;        // the tool the pointer is in
    // Set at the end of Show, when m_current names a tool, and cleared by Hide before Cancel
    // resets m_current. TTM_UPDATETIPTEXT relies on that when it indexes m_tools without a range
    // check.
    bool m_shown = false;
    bool m_suppressed = false; // a button went down in the current tool: no tip until it is left
    POINT m_pointer{};         // screen, at the last relayed move
    UINT m_initialMs = kDefaultInitialMs;
    UINT m_popMs = kDefaultPopMs;
};

Tool* ToolTip::Find(HWND window, UINT_PTR id)
{
    for (Tool& t : m_tools) {
        if (t.window == window && t.id == id) return &t;
    }
    return nullptr;
}

// Rectangles are in the client coordinates of the tool's own window, so the window must match
// before the point means anything. Where tools overlap, the one added first wins.
int ToolTip::ToolAt(HWND window, POINT client) const
{
    for (size_t i = 0; i < m_tools.size(); ++i) {
        if (m_tools[i].window == window && PtInRect(&m_tools[i].rect, client)) return static_cast<int>(i);
    }
    return -1;
}

// Asks the system for the live pointer position, because no move is relayed once the pointer is
// outside the tool's window. The WindowFromPoint test makes a tool covered by another window count
// as left.
bool ToolTip::PointerInCurrent() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_tools.size())) return false;
    const Tool& tool = m_tools[static_cast<size_t>(m_current)];
    POINT screen{};
    if (!GetCursorPos(&screen) || !IsWindow(tool.window)) return false;
    POINT client = screen;
    ScreenToClient(tool.window, &client);
    return PtInRect(&tool.rect, client) != FALSE && WindowFromPoint(screen) == tool.window;
}

// Full reset for when the tool is left or the tools change. Hide alone keeps m_current and
// m_suppressed, so the same tool stays current after a pop or a click.
void ToolTip::Cancel()
{
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kLeaveTimer);
    Hide();
    m_current = -1;
    m_suppressed = false;
}

void ToolTip::Hide()
{
    KillTimer(hwnd, kPopTimer);
    if (m_shown) ShowWindow(hwnd, SW_HIDE);
    m_shown = false;
}

void ToolTip::Relay(const MSG& msg)
{
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN ||
        msg.message == WM_LBUTTONDBLCLK || msg.message == WM_NCLBUTTONDOWN) {
        // m_current and the leave timer stay as they are. Further moves in this tool then arm
        // nothing, and the suppression ends when Cancel runs as the pointer leaves.
        KillTimer(hwnd, kShowTimer);
        Hide();
        m_suppressed = true;
        return;
    }
    if (msg.message != WM_MOUSEMOVE) return;
    const POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    POINT screen = client;
    ClientToScreen(msg.hwnd, &screen);
    const int tool = ToolAt(msg.hwnd, client);
    // Covers moving straight from one tool to another as well as onto no tool (-1). Cancel sets
    // m_current to -1, so the new index has to be stored after it.
    if (tool != m_current) {
        Cancel();
        m_current = tool;
    }
    m_pointer = screen;
    // Once the pop delay has hidden the tip, m_shown is false and a further move in the same tool
    // gets past this test and starts the wait again.
    if (m_current < 0 || m_shown || m_suppressed || !m_active) return;
    // The tip waits until the pointer rests: every move starts the delay again.
    SetTimer(hwnd, kShowTimer, m_initialMs, nullptr);
    SetTimer(hwnd, kLeaveTimer, kLeaveCheckMs, nullptr);
}

void ToolTip::Show()
{
    KillTimer(hwnd, kShowTimer);
    if (m_current < 0 || !m_active) return;
    const size_t index = static_cast<size_t>(m_current);
    const bool ownerActive = GetActiveWindow() == GetAncestor(m_tools[index].window, GA_ROOT);
    // Without TTS_ALWAYSTIP the tip appears only while the top-level window that holds the tool is
    // the active one.
    if (!(Style() & TTS_ALWAYSTIP) && !ownerActive) return;
    const std::string shown = TextOf(m_tools[index]);
    // TextOf may have sent a message to the tool's window, and its handler can cancel the tip or
    // delete tools, so m_current is tested a second time.
    if (shown.empty() || m_current < 0) return;
    SetWindowText(hwnd, shown.c_str());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    RECT text{0, 0, 0, 0};
    DrawText(dc, shown.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Padding on both sides plus a one pixel frame on each: a text 100 wide gives 100 + 8 + 2 =
    // 110. Paint insets by kPadding + 1, which leaves exactly the measured text area.
    const int width = text.right + 2 * kPadding + 2;
    const int height = text.bottom + 2 * kPadding + 2;
    const int x = std::clamp<int>(m_pointer.x, 0, std::max(0, static_cast<int>(screen.cx) - width));
    int y = m_pointer.y + kBelowPointer;
    // Too low for the screen, the tip goes above the pointer instead. With a screen 1080 high, a
    // tip 24 high and the pointer at 1070, 1090 + 24 passes the edge, so y becomes 1046.
    if (y + height > screen.cy) y = std::max(0, static_cast<int>(m_pointer.y) - height);
    SetWindowPos(hwnd, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_shown = true;
    SetTimer(hwnd, kPopTimer, m_popMs, nullptr);
}

std::string ToolTip::TextOf(Tool& tool)
{
    if (!tool.askWindow) return tool.text;
    NMTTDISPINFOA info;
    info.hdr.hwndFrom = hwnd;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFOA;
    info.lpszText = info.szText;
    // Copied before the message goes out: the window may add or delete tools while it answers, and
    // then the reference into m_tools is no longer valid. Find looks the tool up afresh
    // afterwards.
    const HWND window = tool.window;
    const UINT_PTR id = tool.id;
    SendMessage(window, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
    std::string text;
    // The window may fill szText or point lpszText at a string of its own. The marker value and
    // resource ids are not strings and leave the text empty.
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(info.lpszText)) text = info.lpszText;
    // The window may have changed the tools while it answered.
    if (Tool* still = Find(window, id); still && (info.uFlags & TTF_DI_SETITEM)) {
        // With TTF_DI_SETITEM the answer is kept in the tool, so later tips use it without asking
        // the window again.
        still->text = text;
        still->askWindow = false;
    }
    return text;
}

void ToolTip::Paint(HDC dc)
{
    RECT client = Client();
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &client, frame);
    DeleteObject(frame);
    // Show stored the text as the window text, so painting neither looks at m_tools nor asks the
    // tool's window again.
    const std::string text = WindowTextOf(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    InflateRect(&client, -(kPadding + 1), -(kPadding + 1));
    DrawText(dc, text.c_str(), -1, &client, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
}

LRESULT ToolTip::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleFont(message, wParam, lParam, result)) return result;
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
    switch (message) {
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active) Cancel();
        return 0;
    case TTM_SETDELAYTIME: {
        // The delay is the low word read as a signed 16 bit number, and a negative one such as -1
        // restores the default. TTDT_AUTOMATIC sets both delays: 400 gives an initial delay of 400
        // ms and a pop delay of 4000 ms.
        const int ms = static_cast<int>(static_cast<short>(LOWORD(static_cast<DWORD>(lParam))));
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC) m_initialMs = ms < 0 ? kDefaultInitialMs : static_cast<UINT>(ms);
        if (wParam == TTDT_AUTOPOP) m_popMs = ms < 0 ? kDefaultPopMs : static_cast<UINT>(ms);
        if (wParam == TTDT_AUTOMATIC) m_popMs = ms < 0 ? kDefaultPopMs : static_cast<UINT>(ms) * 10;
        return 0;
    }
    case TTM_ADDTOOL:
        if (!info) return FALSE;
        // Adding a known window and id replaces that tool in place, so a caller can repeat
        // TTM_ADDTOOL to refresh a rectangle without making a duplicate.
        if (Tool* existing = Find(info->hwnd, info->uId)) *existing = ToolFrom(*info);
        else m_tools.push_back(ToolFrom(*info));
        return TRUE;
    case TTM_DELTOOL:
        if (!info) return 0;
        Cancel();
        m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                     [info](const Tool& t) { return t.window == info->hwnd && t.id == info->uId; }),
                      m_tools.end());
        return 0;
    case TTM_NEWTOOLRECT:
        if (Tool* t = info ? Find(info->hwnd, info->uId) : nullptr) t->rect = info->rect;
        return 0;
    case TTM_UPDATETIPTEXT:
        if (Tool* t = info ? Find(info->hwnd, info->uId) : nullptr) {
            const Tool updated = ToolFrom(*info);
            t->text = updated.text;
            t->askWindow = updated.askWindow;
            // Show runs again to measure and place the window for the new text, which also
            // restarts the pop delay.
            if (m_shown && t == &m_tools[static_cast<size_t>(m_current)]) Show();
        }
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_POP:
        Hide();
        return 0;
    case TTM_RELAYEVENT:
        if (auto* msg = reinterpret_cast<const MSG*>(lParam)) Relay(*msg);
        return 0;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // The pointer may have left the window since the last relayed move, so its position is
            // checked before the tip appears.
            if (PointerInCurrent()) Show();
            else Cancel();
        } else if (wParam == kPopTimer) {
            Hide();
        } else if (wParam == kLeaveTimer && !PointerInCurrent()) {
            Cancel();
        }
        return 0;
    case WM_NCHITTEST:
        // Hit tests pass through the tip to the window of the same thread below it, so the tip
        // does not take the mouse from the tool it covers.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ToolTip>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
