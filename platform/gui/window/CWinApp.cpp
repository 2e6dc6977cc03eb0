/*
 * Runs a thread's message loop and keeps the process-wide application object and each thread's
 * current thread object. AfxWinMain makes the application current, initialises it and enters Run,
 * which alternates OnIdle rounds with PumpMessage until WM_QUIT arrives. PumpMessage offers a
 * message to PreTranslateMessage before dispatching it. m_msgCur carries the last message from the
 * pump to the idle test and, at the end, the exit code to ExitInstance.
 */
#include "platform/gui/window/CWinApp.h"

#include "platform/gui/controls/CMenu.h"

#include "platform/profile/AppProfile.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/WindowSystem.h"

namespace {

CWinApp* g_app = nullptr;

CWinThread*& CurrentThreadObject()
{
    thread_local CWinThread* current = nullptr;
    return current;
}

POINT& LastMousePoint()
{
    thread_local POINT last{-1, -1};
    return last;
}

} // namespace

CWinThread::CWinThread() : m_nThreadID(::GetCurrentThreadId()) {}

CWinThread::~CWinThread()
{
    // Only the calling thread's slot is cleared, so AfxGetThread does not return a destroyed
    // object there.
    if (CurrentThreadObject() == this) CurrentThreadObject() = nullptr;
}

void CWinThread::MakeCurrent()
{
    CurrentThreadObject() = this;
    m_nThreadID = ::GetCurrentThreadId();
}

// Remembers the last mouse position per thread: two moves in a row at (10, 10) give TRUE, then
// FALSE, so a resting mouse does not restart idle work. WM_PAINT is left out because painting
// caused by idle updates would start the next round.
BOOL CWinThread::IsIdleMessageOf(const MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        POINT& last = LastMousePoint();
        if (last.x == msg->pt.x && last.y == msg->pt.y) return FALSE;
        last = msg->pt;
        return TRUE;
    }
    return msg->message != WM_PAINT && msg->message != 0x0118;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    CWnd* main = GetMainWnd();
    return CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg);
}

BOOL CWinThread::PumpMessage()
{
    // GetMessage gives 0 only for WM_QUIT, which stays in m_msgCur for ExitInstance.
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage. Once idle is false this loop is skipped
        // and GetMessage blocks until something arrives.
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = false;
        }
        do {
            if (!PumpMessage()) {
                platform::gui::CloseMessageQueue();
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinThread::ExitInstance()
{
    // This is the code passed to PostQuitMessage, or 0 if no message was ever fetched.
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::OnIdle(LONG count)
{
    if (count <= 0) {
        CWnd* main = m_pMainWnd;
        if (main && main->m_hWnd && main->IsWindowVisible()) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else if (count >= 1 && !::InSendMessage()) {
        // Temporary wrappers handed out by FromHandle end here, so their pointers must not be kept
        // across idle time.
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CMenu::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
    return count < 0;
}

CWinApp::CWinApp(LPCSTR appName)
{
    g_app = this;
    MakeCurrent();
    if (appName) {
        m_strAppName = appName;
        platform::GetAppProfile().SetAppName(appName);
    } else {
        m_strAppName = platform::GetAppProfile().GetAppName();
    }
    // Points into m_strAppName and goes stale when that string changes.
    m_pszAppName = m_strAppName;
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

BOOL CWinApp::OnIdle(LONG count)
{
    // A round takes two calls: count 0 updates and returns TRUE, count 1 frees temporaries and
    // returns FALSE.
    if (count <= 0) {
        CWinThread::OnIdle(count);
        return TRUE;  // more to do: free temporary objects next
    }
    if (count == 1) CWinThread::OnIdle(count);
    return count < 1;
}

void CWinApp::SetRegistryKey(LPCSTR company)
{
    platform::GetAppProfile().SetRegistryKey(company);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    return platform::GetAppProfile().GetProfileInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    return platform::GetAppProfile().WriteProfileInt(section, entry, value);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    return platform::GetAppProfile().GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    return platform::GetAppProfile().WriteProfileString(section, entry, value);
}

void CWinApp::OnAppExit()
{
    m_exitRequested = true;
    const bool mainWindow = m_pMainWnd && m_pMainWnd->m_hWnd;
    if (platform::gui::ModalLoopDepth() > 0) {
        platform::gui::EndModalLoops();
        // The posted command waits in the queue until the modal loops have unwound. Without a main
        // window there is nothing to post to, and the quit message below is used.
        if (mainWindow) {
            m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT);
            return;
        }
    }
    if (mainWindow) m_pMainWnd->SendMessage(WM_CLOSE);
    else ::PostQuitMessage(0);
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinThread* AfxGetThread()
{
    return CurrentThreadObject();
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd) return thread->m_pMainWnd;
    // A thread without a main window of its own falls back to the application's.
    return g_app ? g_app->m_pMainWnd : nullptr;
}

int AfxWinMain(CWinApp& app)
{
    app.MakeCurrent();
    if (!app.InitInstance()) {
        platform::gui::CloseMessageQueue();
        return app.ExitInstance();
    }
    return app.Run();
}

BOOL AfxPumpMessage()
{
    CWinThread* thread = AfxGetThread();
    if (thread) return thread->PumpMessage();
    // Without a thread object, messages are dispatched with no PreTranslateMessage step.
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return TRUE;
}

void AfxPostQuitMessage(int exitCode)
{
    ::PostQuitMessage(exitCode);
}
