#pragma once
// The terminal's application object: the one application of the process, on the framework's
// application class. InitInstance is the terminal's whole start-up (framework, main frame,
// update, record store, web API login, the one-time takeover offer, money texts, member cache,
// card reader, live service, relays) and ExitInstance its ordered shut-down before the
// framework's own. The program (main.cpp) holds the one instance.
#include <memory>

#include "platform/CString.h"
#include "terminal/pages/CMainFrame.h"
#include "ui/app/CUniApp.h"

class UniUiServices;

class CVekApp : public CUniApp {
public:
    // The MFC application id.
    static constexpr const char* kAppId = "KovelSoftware.Vek.100";

    CVekApp();
    ~CVekApp() override;

    // The command line (its words after the program's name, joined by blanks), read by the
    // "/version" step; set before InitInstance.
    void SetCommandLine(const CString& commandLine) { m_commandLine = commandLine; }

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The main window while it exists, else null.
    CMainFrame* GetMainFrame() const;

private:
    CString m_commandLine;
    // The user interface's services for the layers below (message boxes, the main window), in
    // from the frame's creation, out after the last service thread stopped.
    std::unique_ptr<UniUiServices> m_uiServices;
    // Installed as long as the services above, so it outlives the frame.
    MainFrameOfflineNotice m_offlineNotice;
};
