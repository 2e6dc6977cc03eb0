#include "ui/dialogs/CDarkWnd.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWinApp.h"

namespace {

constexpr DWORD kOverlayExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;

const CString& OverlayClassName()
{
    static const CString name =
        AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, ::GetSysColorBrush(COLOR_GRAYTEXT), nullptr);
    return name;
}

// The stack's overlays, bottom first. At the process's end the windows are left to go with the
// process (the window system's per-thread state may be gone by then); the objects are freed.
class OverlayList {
public:
    // Made after the window table, so that the table is still there when this list goes.
    OverlayList() { ::GetDesktopWindow(); }
    ~OverlayList()
    {
        for (auto& overlay : items)
            if (overlay->m_hWnd) overlay->Detach();
    }
    OverlayList(const OverlayList&) = delete;
    OverlayList& operator=(const OverlayList&) = delete;

    std::vector<std::unique_ptr<CDarkWnd>> items;
};

std::vector<std::unique_ptr<CDarkWnd>>& Overlays()
{
    static OverlayList list;
    return list.items;
}

void DestroyOverlay(std::unique_ptr<CDarkWnd> overlay)
{
    if (overlay->m_hWnd) overlay->DestroyWindow();
}

} // namespace

BEGIN_MESSAGE_MAP(CDarkWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CDarkWnd::CreateOverlay(CWnd* owner)
{
    if (m_hWnd) return TRUE;
    CWnd* main = AfxGetMainWnd();
    if (!main || !::IsWindow(main->m_hWnd)) return FALSE;
    m_owner = owner && ::IsWindow(owner->m_hWnd) ? owner->m_hWnd : main->m_hWnd;
    // The whole main window, also when the dimmed window is a smaller dialog.
    RECT area{};
    ::GetWindowRect(main->m_hWnd, &area);
    if (!CreateEx(kOverlayExStyle, OverlayClassName(), "", WS_POPUP, area.left, area.top, area.right - area.left,
                  area.bottom - area.top, m_owner, nullptr))
        return FALSE;
    ModifyStyle(WS_BORDER, 0);
    SetLayeredWindowAttributes(kColorKey, kAlpha, LWA_COLORKEY | LWA_ALPHA);
    // Shown without the activation: the keyboard stays with the dialogs.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CDarkWnd::OnEraseBkgnd(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, kShade);
    for (int i = 0; i < m_cutOuts.GetCount(); ++i) {
        RECT clear = m_cutOuts.GetAt(i);
        ScreenToClient(&clear);
        dc->FillSolidRect(&clear, kColorKey);
    }
    return TRUE;
}

BOOL DarkWndStack::Push(CWnd* owner)
{
    auto& overlays = Overlays();
    std::unique_ptr<CDarkWnd> overlay(new (std::nothrow) CDarkWnd);
    if (!overlay) return FALSE;
    try {
        overlays.reserve(overlays.size() + 1);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    overlay->CreateOverlay(owner);
    if (!overlays.empty() && overlays.back()->m_hWnd) overlays.back()->ShowWindow(SW_HIDE);
    overlays.push_back(std::move(overlay));
    return TRUE;
}

BOOL DarkWndStack::Pop()
{
    auto& overlays = Overlays();
    if (overlays.empty()) return FALSE;
    // Off the stack before its window goes: what runs meanwhile sees the stack as it will be.
    std::unique_ptr<CDarkWnd> top = std::move(overlays.back());
    overlays.pop_back();
    const HWND dimmed = top->GetOwnerWindow();
    DestroyOverlay(std::move(top));
    if (!overlays.empty() && overlays.back()->m_hWnd) overlays.back()->ShowWindow(SW_SHOWNA);
    // The dimmed window may have gone before its overlay (a window's owned windows go first).
    if (dimmed && ::IsWindow(dimmed)) ::BringWindowToTop(dimmed);
    return TRUE;
}

void DarkWndStack::Clear()
{
    std::vector<std::unique_ptr<CDarkWnd>> gone = std::move(Overlays());
    Overlays().clear();
    for (auto& overlay : gone) DestroyOverlay(std::move(overlay));
}

int DarkWndStack::GetCount()
{
    return static_cast<int>(Overlays().size());
}

CDarkWnd* DarkWndStack::GetAt(int index)
{
    const auto& overlays = Overlays();
    return index >= 0 && index < GetCount() ? overlays[static_cast<size_t>(index)].get() : nullptr;
}
