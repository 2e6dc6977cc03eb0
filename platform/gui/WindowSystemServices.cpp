/*
 * Posts and sends go to whichever main window is set at that moment, and clipboard calls are
 * carried to the thread that built the object. That thread owns a helper window that is never
 * shown. A clipboard call puts the address of a local std::string in lParam, sends it to the
 * helper and waits, and HelperProc does the work and answers 1 or 0. The constructor must
 * therefore run on the user-interface thread, whose loop has to be running for calls from other
 * threads to be answered.
 */
#include "platform/gui/WindowSystemServices.h"

#include <string>

#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

constexpr UINT kSetClipboard = WM_APP + 1;
constexpr UINT kGetClipboard = WM_APP + 2;

LRESULT CALLBACK HelperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* text = reinterpret_cast<std::string*>(lParam);
    if (message == kSetClipboard) return SetClipboardAnsi(*text) ? 1 : 0;
    if (message == kGetClipboard) return GetClipboardAnsi(*text) ? 1 : 0;
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

LPCSTR HelperClass()
{
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = HelperProc;
        wc.lpszClassName = "VekServicesHelper";
        return ::RegisterClass(&wc) != 0;
    }();
    (void)registered;
    return "VekServicesHelper";
}

} // namespace

WindowSystemServices::WindowSystemServices() : m_uiThread(GetCurrentThreadId())
{
    m_helper = ::CreateWindowEx(0, HelperClass(), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

WindowSystemServices::~WindowSystemServices()
{
    // A window can be destroyed only by the thread that created it.
    if (GetCurrentThreadId() == m_uiThread) ::DestroyWindow(m_helper);
}

bool WindowSystemServices::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read once, so that the null test and the post use the same handle even if another thread
    // changes it in between.
    HWND main = m_mainWindow;
    return main && ::PostMessage(main, message, wParam, lParam);
}

LRESULT WindowSystemServices::SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND main = m_mainWindow;
    return main ? ::SendMessage(main, message, wParam, lParam) : 0;
}

bool WindowSystemServices::HasMainWindow()
{
    return ::IsWindow(m_mainWindow) != FALSE;
}

bool WindowSystemServices::IsUiThread()
{
    return GetCurrentThreadId() == m_uiThread;
}

bool WindowSystemServices::SetClipboardText(const CString& text)
{
    std::string copy = text.str();
    LRESULT ok = 0;
    return SendMessageDelivered(m_helper, kSetClipboard, 0, reinterpret_cast<LPARAM>(&copy), &ok) && ok;
}

bool WindowSystemServices::GetClipboardText(CString& text)
{
    std::string got;
    LRESULT ok = 0;
    // On failure the caller's text keeps its old value.
    if (!SendMessageDelivered(m_helper, kGetClipboard, 0, reinterpret_cast<LPARAM>(&got), &ok) || !ok) return false;
    text = CString(std::move(got));
    return true;
}

} // namespace platform::gui
