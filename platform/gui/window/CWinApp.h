#pragma once
// The thread and application objects, shaped as MFC's. CWinThread::Run is the message loop of
// a user-interface thread with idle processing: while no message waits, OnIdle(count) runs with
// rising counts until it returns FALSE; a message other than WM_PAINT (and a mouse move to the
// same place) starts a new idle round. When the loop ends (WM_QUIT), the thread's queue is closed
// to other threads, so that their SendMessage returns 0 instead of waiting, and ExitInstance runs.
//
// The application object (one per process, usually a global) belongs to the thread that builds
// it, the main thread; its m_pMainWnd is the main window, whose destruction ends the loop.
#include "platform/CString.h"
#include "platform/gui/window/CCmdTarget.h"
#include "platform/gui/WinUser.h"

class CWnd;

class CWinThread : public CCmdTarget {
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    MSG m_msgCur{};
    DWORD m_nThreadID = 0;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL PumpMessage();
    // Count 0: command updates of the main window's controls and bars; 1: frees temporary
    // objects. Returns TRUE while it wants more idle time.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg) { return IsIdleMessageOf(msg); }
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    static BOOL IsIdleMessageOf(const MSG* msg);
    // The calling thread's object from now on (AfxGetThread).
    void MakeCurrent();
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    CString m_strAppName;
    LPCSTR m_pszAppName = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    BOOL InitInstance() override { return TRUE; }
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;

    // The MFC application profile (platform/profile/AppProfile.h).
    void SetRegistryKey(LPCSTR company);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    HCURSOR LoadStandardCursor(LPCSTR name) const { return ::LoadCursor(nullptr, name); }

    // ID_APP_EXIT, the application's one way to end on request: closes the main window (which
    // ends the loop), or ends the loop without one. Inside a modal loop the windows the loop
    // serves must outlive it, so there it ends every modal loop as cancelled
    // (platform/gui/WindowSystem.h) and posts itself again, to be carried out by the loop outside.
    void OnAppExit();
    // True once ID_APP_EXIT came: a start-up that runs modal steps before the loop looks at it
    // after each one.
    bool IsExitRequested() const { return m_exitRequested; }

    DECLARE_MESSAGE_MAP()

private:
    bool m_exitRequested = false;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
// InitInstance, then Run (which ends with ExitInstance), or ExitInstance alone when
// InitInstance failed. Returns the exit code.
int AfxWinMain(CWinApp& app);
BOOL AfxPumpMessage();
void AfxPostQuitMessage(int exitCode);
