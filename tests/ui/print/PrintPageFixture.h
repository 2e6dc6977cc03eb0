#pragma once
// The print page's tests: a framework frame covering an 800 x 600 screen that shows page 101; both
// print documents and the print state fresh for each test; the program's folders ("daten", "tmp")
// in a folder of the test's own; message boxes and the save dialog answered at once and
// remembered; steps for a modal dialog the page opens over the frame. The framework's control factory
// is installed, as the application's start does.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "document/PageDocument.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/host/WindowSystemServices.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/app/CMainChildFrame.h"
#include "ui/app/CNewFrame.h"
#include "ui/app/FrameworkCommandImages.h"
#include "ui/bars/CMetroBarCtrl.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/print/CUniDruckenDlg.h"
#include "ui/print/PrintState.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"

namespace printtest {

inline constexpr UINT kPrint = 53288;
inline constexpr UINT kSavePdf = 53290;
inline constexpr UINT kPdfMail = 53292;
inline constexpr UINT kZoom = 53294;
inline constexpr UINT kLandscape = 53296;

struct PrintPageServices : platform::gui::WindowSystemServices {
    std::vector<std::string> messages;
    std::vector<std::string> saveDialogs;  // the initial path of each
    CString chosenPath;                    // the save dialog's answer; empty: cancelled

    int MessageBox(const CString& text, UINT, int) override
    {
        messages.emplace_back(text.GetString());
        return IDOK;
    }
    CString SaveFileDialog(const CString&, const CString& initialPath, const CString&) override
    {
        saveDialogs.emplace_back(initialPath.GetString());
        return chosenPath;
    }
};

// Runs dialogSteps one by one while a modal dialog over the frame waits for input.
class PrintFrame : public CNewFrame {
public:
    std::vector<std::function<void(HWND dialog)>> dialogSteps;
    size_t stepsRun = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && stepsRun < dialogSteps.size()) {
            const HWND dialog = reinterpret_cast<HWND>(lParam);
            dialogSteps[stepsRun++](dialog);
            ::PostMessage(dialog, WM_NULL, 0, 0);
            return 0;
        }
        return CNewFrame::WindowProc(message, wParam, lParam);
    }
    CUniDruckenDlg* Page() const { return dynamic_cast<CUniDruckenDlg*>(GetChildFrame()->GetPage()); }
};

class PrintPageTest : public uitest::UiTest {
protected:
    PrintPageTest() : UiTest(SIZE{800, 600})
    {
        InstallStringResources();
        InstallControlFactory();
        platform::InstallUiServices(&services);
        FreshPrintState();
        savedFolder = GetCurrentFolder();
        ::mkdir((folder / "daten").c_str(), 0700);
        ::mkdir((folder / "tmp").c_str(), 0700);
        SetCurrentFolderForTesting(folder.Path().c_str());
    }
    ~PrintPageTest() override
    {
        if (frame && frame->m_hWnd) frame->DestroyWindow();  // deletes the frame
        services.SetMainWindow(nullptr);
        platform::InstallUiServices(nullptr);
        FreshPrintState();
        ResetCommandImagesForTests();
        SetCurrentFolderForTesting(savedFolder);
    }

    static void FreshPrintState()
    {
        GetPrintDocument(FALSE).Reset();
        GetPrintDocument(TRUE).Reset();
        GetPrintState() = PrintState{};
    }

    // The frame in the style (the touch style in the terminal's dark look) showing page 101.
    CUniDruckenDlg& ShowPrintPage(int style = UNI_STYLE_TOUCH_FLAT)
    {
        if (style > UNI_STYLE_CLASSIC) {
            ApplyDarkTheme();
            SetCommandImages(kTouchCommandImages);
        } else {
            SetCommandImages(kDefaultCommandImages);
        }
        SetUniOption(UNI_OPTION_STYLE, style);
        frame = new PrintFrame;
        frame->dialogSteps = std::move(dialogSteps);
        if (!frame->Create(nullptr, "Vek", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600})) std::abort();
        services.SetMainWindow(frame->m_hWnd);
        EXPECT_TRUE(frame->ShowPage(CNewFrame::kPrintPage, false));
        host.Pump();
        host.Pump();  // the previews' scroll bars settle after their first paint
        CUniDruckenDlg* page = frame->Page();
        if (!page) std::abort();
        return *page;
    }

    CHtmlTextCtrl& PageLine()
    {
        auto* line = dynamic_cast<CHtmlTextCtrl*>(frame->Page()->GetDlgItem(CUniDruckenDlg::kPageLineId));
        if (!line) std::abort();
        return *line;
    }
    CString PageLineText()
    {
        CString text;
        PageLine().GetWindowText(text);
        return text;
    }
    // A tap on spin button 0 (back) or 1 (on), where the line last drew it.
    void TapSpin(int index)
    {
        CHtmlTextCtrl& line = PageLine();
        ASSERT_EQ(line.m_spinRects.GetCount(), 2) << "the spin buttons were drawn";
        const CRect r(line.m_spinRects.GetAt(index));
        POINT centre = r.CenterPoint();
        line.ClientToScreen(&centre);
        host.Click(centre);
        host.Pump();
    }

    // The frame's command, as a tap on the bar or a menu choice sends it.
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        host.Pump();
    }

    // The command's state on the touch style's bar after an update in idle time.
    const MetroBarItem& BarItem(UINT command)
    {
        CMetroBarCtrl& strip = frame->GetMetroBar().GetCommandStrip();
        strip.UpdateCmdUI(frame);
        const int index = strip.FindItem(command);
        if (index < 0) std::abort();
        return strip.GetItem(index);
    }

    // Pages of a line of text each: "<prefix> 1", "<prefix> 2" ...
    static void FillPages(PageDocument& document, int pages, const char* prefix = "Seite")
    {
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) document.NewItem()->type = PAGE_ITEM_PAGE_BREAK;
            CString text;
            text.Format("%s %d", prefix, page);
            document.AddText(text, RECT{200, 200, 1900, 320}, 0);
        }
    }

    std::vector<std::function<void(HWND dialog)>> dialogSteps;  // for the next frame
    PrintPageServices services;
    TempFolder folder;
    CString savedFolder;
    PrintFrame* frame = nullptr;
};

} // namespace printtest
