#pragma once
// The frame tests' main frame and pages: pages 1 and 2 from the test templates (1 with the test
// menu when asked), page 3 with a group list, page 9 whose template is missing; a count of the
// pages alive, so a test sees a page that was lost or deleted twice. The fixture makes the frame,
// lets it be the main window of the UI services, and destroys it at the end (the frame deletes
// itself).
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/gui/host/WindowSystemServices.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/window/CWinApp.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/app/CMainChildDlg.h"
#include "ui/app/CMainChildFrame.h"
#include "ui/app/CNewFrame.h"

namespace frametest {

inline constexpr UINT kPageTemplate = 61101;
inline constexpr UINT kSecondTemplate = 61102;
inline constexpr UINT kMissingTemplate = 61199;
inline constexpr UINT kGroupListTemplate = 61414;  // page 3: a "<group>" list
inline constexpr UINT kPageMenu = 61150;
inline constexpr UINT kPageCommand = 33001;  // handled by the page
inline constexpr UINT kGroupMenu = 61420;     // the dialog bar's group menu of the pages that name one
inline constexpr UINT kGroupCommand = 33102;  // in it; the page's update handler enables it or not
inline constexpr UINT kAppCommand = 0x9000;  // bit 0x8000, below 0xF000: the application's

class TestPage : public CMainChildDlg {
public:
    explicit TestPage(UINT templateId) : CMainChildDlg(templateId) { ++Alive(); }
    ~TestPage() override { --Alive(); }

    static int& Alive()
    {
        static int alive = 0;
        return alive;
    }

    std::vector<UINT> commands;
    std::function<bool(UINT, XJsonValue*)> onJson;
    int leaveCalls = 0;
    BOOL groupCommandEnabled = TRUE;

    bool OnJsonMessage(UINT code, XJsonValue* data) override { return onJson ? onJson(code, data) : false; }
    void OnLeavePage() override { ++leaveCalls; }

protected:
    void OnPageCommand() { commands.push_back(kPageCommand); }
    void OnUpdateGroupCommand(CCmdUI* update) { update->Enable(groupCommandEnabled); }
    DECLARE_MESSAGE_MAP()
};

class TestFrame : public CNewFrame {
public:
    bool pageMenu = false;
    std::vector<UINT> pageCommands;  // the bar commands of the pages made from now on
    UINT groupMenu = 0;              // the dialog bar's group menu of the pages made from now on
    std::vector<int> created;

    CMainChildDlg* CreatePage(int pageId) override
    {
        created.push_back(pageId);
        TestPage* page = nullptr;
        if (pageId == 1) page = new TestPage(kPageTemplate);
        if (pageId == 2) page = new TestPage(kSecondTemplate);
        if (pageId == 3) page = new TestPage(kGroupListTemplate);
        if (pageId == 9) page = new TestPage(kMissingTemplate);
        if (!page) return nullptr;
        page->m_menuId = pageId == 1 && pageMenu ? kPageMenu : CMainChildDlg::kNoMenu;
        page->m_groupMenuId = groupMenu;
        for (UINT command : pageCommands) page->m_toolbarCommands.Add(command);
        return page;
    }
    // Called while a menu loop of the frame waits for input, and while a dialog it owns does.
    std::function<void()> onMenuIdle;
    std::function<void(HWND dialog)> onDialogIdle;
    std::vector<UINT> frameCommands;
    bool swallowCommands = false;  // record commands without carrying them out

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && onMenuIdle) {
            auto step = std::move(onMenuIdle);
            step();
            return 0;
        }
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && onDialogIdle) {
            onDialogIdle(reinterpret_cast<HWND>(lParam));
            ::PostMessage(reinterpret_cast<HWND>(lParam), WM_NULL, 0, 0);
            return 0;
        }
        if (message == WM_COMMAND && lParam == 0) {
            frameCommands.push_back(LOWORD(wParam));
            if (swallowCommands) return 0;
        }
        return CNewFrame::WindowProc(message, wParam, lParam);
    }

    TestPage* Page() const { return static_cast<TestPage*>(GetChildFrame()->GetPage()); }
    // Before the window is made: a frame without the dialog bar, as the terminal's.
    void WithoutDialogBar() { m_dialogBarEnabled = false; }
    std::vector<DWORD> History() const
    {
        std::vector<DWORD> ids;
        for (INT_PTR i = 0; i < GetHistory().GetSize(); ++i) ids.push_back(GetHistory()[i]);
        return ids;
    }
};

// The application object a frame routes to last.
class TestApp : public CWinApp {
public:
    std::vector<UINT> commands;

protected:
    void OnAppCommand() { commands.push_back(kAppCommand); }
    DECLARE_MESSAGE_MAP()
};

// While it lives, a language file to choose from and a language dialog that counts its showings
// and confirms German.
class ScopedLanguageDialog {
public:
    ScopedLanguageDialog() : m_languageFile(GetProductDescriptor().languageFile)
    {
        GetProductDescriptor().languageFile = "lang_vek_de.ini";
        SetLanguageDialog([this](LanguageChoice& choice, CWnd*) {
            ++shown;
            choice.language = 0;
            return true;
        });
    }
    ~ScopedLanguageDialog()
    {
        SetLanguageDialog(nullptr);
        GetProductDescriptor().languageFile = m_languageFile;
    }
    ScopedLanguageDialog(const ScopedLanguageDialog&) = delete;
    ScopedLanguageDialog& operator=(const ScopedLanguageDialog&) = delete;

    int shown = 0;

private:
    CString m_languageFile;
};

// The window system's services with a message box that answers at once.
struct TestServices : platform::gui::WindowSystemServices {
    int MessageBox(const CString&, UINT, int) override { return IDOK; }
};

class FrameTest : public uitest::UiTest {
protected:
    FrameTest()
    {
        InstallStringResources();
        platform::InstallUiServices(&services);
    }
    ~FrameTest() override
    {
        DestroyFrame();
        platform::InstallUiServices(nullptr);
    }

    // Style 0 classic, 1 touch; the frame covers the 640 x 480 screen.
    TestFrame& MakeFrame(int style = UNI_STYLE_CLASSIC, bool dialogBar = true)
    {
        SetUniOption(UNI_OPTION_STYLE, style);
        frame = new TestFrame;
        if (!dialogBar) frame->WithoutDialogBar();
        if (!frame->Create(nullptr, "Vek", WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 480})) {
            ADD_FAILURE() << "the frame was not made";  // and is gone with its window
            std::abort();
        }
        services.SetMainWindow(frame->m_hWnd);
        return *frame;
    }
    void DestroyFrame()
    {
        if (frame && frame->m_hWnd) frame->DestroyWindow();  // deletes the frame
        frame = nullptr;
        services.SetMainWindow(nullptr);
    }
    RECT ClientRectOf(HWND window) const
    {
        RECT r{};
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    TestServices services;
    TestFrame* frame = nullptr;
};

} // namespace frametest
