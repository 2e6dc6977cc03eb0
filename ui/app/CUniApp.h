#pragma once
// CUniApp: the framework's application class, from which an application's own application object
// derives (one global object per process). Its start (InitInstance) sets up the framework's
// services in a fixed order; the application calls StartupChecks once its main window shows its
// first page; in idle time the current page and its bar are updated; ExitInstance, which the
// application calls last, shuts the services down and restarts the program when the frame's
// restart command asked for it.
//
// The restart replaces the ending process with a new run of the program's file (execv) in the
// program folder, after the cloud caches are written: the two runs never work on the same files
// at once, and no descriptor of the old run reaches the new one. UI thread.
#include "platform/CString.h"
#include "platform/gui/window/CWinApp.h"

class CUniApp : public CWinApp {
public:
    CUniApp();
    ~CUniApp() override;

    // 1 stand-in for COM, 2 the application base and the framework's resources and look tables,
    // 3 the registry key, 4 the cloud database's login address, 5 its TLS switch, 6 the dialog
    // background option, 7 the language, 8 the profile value "Path", 9 the default command images,
    // 10 stand-in for GDI+. Always TRUE.
    BOOL InitInstance() override;
    // The second start-up stage: the touch images of the commands, then the periodic silent update
    // (every third day below edition 2). 0 when an installer was started: the caller ends the
    // program.
    virtual BOOL StartupChecks();
    // With a framework frame as the main window, its child frame's idle update (the page's
    // controls); then the base's idle processing (the bars' command states among it).
    BOOL OnIdle(LONG count) override;
    // Stops the cloud drive's jobs (at most 10 s), writes the cloud caches, restarts the program
    // when asked, then the base's exit; its result.
    int ExitInstance() override;
    // Starts the program's file again in the program folder (or the current folder when the base
    // folder is the program folder), replacing this process; returns only when that failed.
    virtual void RestartProgram();

    // The program's file as resolved when the object was built.
    const CString& GetExecutablePath() const { return m_executablePath; }

    // GDI+'s start-up input and token: the pictures need no start here, the token marks the span.
    struct GdiplusStartupInput {
        UINT version = 1;
        void* debugEventCallback = nullptr;
        BOOL suppressBackgroundThread = FALSE;
        BOOL suppressExternalCodecs = FALSE;
    };
    GdiplusStartupInput m_gdiplusStartupInput;
    ULONG_PTR m_gdiplusToken = 0;
    int m_exitCodeOverride = -1;  // no operation changes it

    DECLARE_MESSAGE_MAP()

private:
    CString m_executablePath;
};

// Set by the frame's restart command; ExitInstance reads it.
void SetRestartFlag(bool restart);
bool GetRestartFlag();
// The parameters of the restart: empty, and nothing fills them.
const CString& GetRestartParameters();

// Writes the text as the only line of "error-log.txt" in the base folder; returns 0, so that a
// caller can return it as its failure result.
int WriteErrorLog(const CString& text);
