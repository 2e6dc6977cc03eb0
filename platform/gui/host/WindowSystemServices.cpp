/*
 * Answers clipboard, file-dialog and main-window requests from whichever thread asks. The
 * constructor records its thread and creates a zero-size window there; clipboard calls send that
 * window a private message whose lParam points at the caller's own data, and HelperProc does the
 * work and writes the answer back through the pointer. File dialogs take the same path unless the
 * caller is already on that thread. Main-window calls go straight to the handle last set.
 */
#include "platform/gui/host/WindowSystemServices.h"

#include <string>

#include "platform/gui/dialogs/CFileDialog.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

constexpr UINT kSetClipboard = WM_APP + 1;
constexpr UINT kGetClipboard = WM_APP + 2;
constexpr UINT kFileDialog = WM_APP + 3;

// Inputs and answer of one dialog run. chosen stays empty unless the user confirms, so callers see
// a cancel as an empty path.
struct FileDialogRequest {
    bool open = true;
    HWND owner = nullptr;
    CString filter;
    CString initialPath;
    CString defaultExtension;
    CString chosen;
};

void RunFileDialog(FileDialogRequest& request)
{
    CFileDialog dialog(request.open, request.defaultExtension.IsEmpty() ? nullptr : request.defaultExtension.GetString(),
                       request.initialPath, request.open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT,
                       request.filter.IsEmpty() ? nullptr : request.filter.GetString());
    // The owner was read when the request was made and may be gone by now; the dialog then opens
    // without one.
    dialog.m_ofn.hwndOwner = ::IsWindow(request.owner) ? request.owner : nullptr;
    if (dialog.DoModal() == IDOK) request.chosen = dialog.GetPathName();
}

LRESULT CALLBACK HelperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Meaningful for the two clipboard messages alone; other messages carry something else in
    // lParam, so it must not be dereferenced before the message is checked.
    auto* text = reinterpret_cast<std::string*>(lParam);
    if (message == kSetClipboard) return SetClipboardAnsi(*text) ? 1 : 0;
    if (message == kGetClipboard) return GetClipboardAnsi(*text) ? 1 : 0;
    if (message == kFileDialog) {
        RunFileDialog(*reinterpret_cast<FileDialogRequest*>(lParam));
        return 1;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

CString FileDialogFor(DWORD uiThread, HWND helper, FileDialogRequest& request)
{
    if (GetCurrentThreadId() == uiThread) {
        RunFileDialog(request);
        return request.chosen;
    }
    LRESULT ok = 0;
    // The request lives in the caller's frame, so this has to be a send that waits, not a post.
    if (!SendMessageDelivered(helper, kFileDialog, 0, reinterpret_cast<LPARAM>(&request), &ok) || !ok) return CString();
    return request.chosen;
}

LPCSTR HelperClass()
{
    // A function-local static registers the class once, before the first helper window is created,
    // even with several threads calling.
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
    // A window can be destroyed only by the thread that created it, so elsewhere the helper is
    // left alone.
    if (GetCurrentThreadId() == m_uiThread) ::DestroyWindow(m_helper);
}

bool WindowSystemServices::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    // One read of the atomic, so the null test and the post use the same handle even if
    // SetMainWindow runs in between.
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
    // On failure text keeps its old value.
    if (!SendMessageDelivered(m_helper, kGetClipboard, 0, reinterpret_cast<LPARAM>(&got), &ok) || !ok) return false;
    text = CString(std::move(got));
    return true;
}

CString WindowSystemServices::OpenFileDialog(const CString& filter, const CString& initialPath)
{
    FileDialogRequest request;
    request.owner = m_mainWindow;
    request.filter = filter;
    request.initialPath = initialPath;
    return FileDialogFor(m_uiThread, m_helper, request);
}

CString WindowSystemServices::SaveFileDialog(const CString& filter, const CString& initialPath,
                                             const CString& defaultExtension)
{
    FileDialogRequest request;
    request.open = false;
    request.owner = m_mainWindow;
    request.filter = filter;
    request.initialPath = initialPath;
    request.defaultExtension = defaultExtension;
    return FileDialogFor(m_uiThread, m_helper, request);
}

} // namespace platform::gui
