// An owner-data list view of 100,000 rows on a real screen (the SDL host), for
// list_view_on_screen.py: prints "READY x y page" (the middle of row 2 in window coordinates and
// the rows a page holds) once it is painted, then "STATE top focus selected" (the top row, the
// focused row and the number of selected rows) whenever that changes, and "DONE" when Escape,
// which the list's subclass takes in PreTranslateMessage, ends it. With a path as its argument it
// writes what the window shows there as a PNG at the end. Ends by itself after 30 s.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/gui/controls/CListCtrl.h"
#include "platform/gui/host/SdlHost.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/CWnd.h"

namespace {

constexpr UINT_PTR kStateTimer = 1;
constexpr UINT_PTR kGiveUpTimer = 2;
constexpr int kRows = 100000;

class EscapeList : public CListCtrl {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            std::printf("DONE\n");
            std::fflush(stdout);
            PostQuitMessage(0);
            return TRUE;
        }
        return CListCtrl::PreTranslateMessage(msg);
    }
};

class ListWindow : public CWnd {
public:
    EscapeList list;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        if (info->hdr.code != LVN_GETDISPINFOA) return CWnd::OnNotify(wParam, lParam, result);
        if ((info->item.mask & LVIF_TEXT) && info->item.cchTextMax > 0) {
            if (info->item.iSubItem == 0) std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "Zeile %d", info->item.iItem);
            else std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "%d,%02d EUR", info->item.iItem % 90, info->item.iItem % 100);
        }
        *result = 0;
        return TRUE;
    }
    void OnTimer(UINT_PTR id)
    {
        if (id == kGiveUpTimer) {
            PostQuitMessage(1);
            return;
        }
        if (!m_announced) {
            m_announced = true;
            RECT row{};
            list.GetItemRect(2, &row, LVIR_LABEL);
            POINT p{row.left + 20, (row.top + row.bottom) / 2};
            list.ClientToScreen(&p);
            std::printf("READY %d %d %d\n", static_cast<int>(p.x), static_cast<int>(p.y), list.GetCountPerPage());
        }
        const std::string state = "STATE " + std::to_string(list.GetTopIndex()) + " " +
                                  std::to_string(list.GetNextItem(-1, LVNI_FOCUSED)) + " " +
                                  std::to_string(list.GetSelectedCount());
        if (state != m_state) {
            m_state = state;
            std::printf("%s\n", state.c_str());
        }
        std::fflush(stdout);
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_announced = false;
    std::string m_state;
};

BEGIN_MESSAGE_MAP(ListWindow, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class ListApp : public CWinApp {
public:
    explicit ListApp(std::string screenshot) : CWinApp("list_view_on_screen"), m_screenshot(std::move(screenshot)) {}

    BOOL InitInstance() override
    {
        platform::gui::SdlHost::Options options;
        options.fullScreen = false;
        options.windowSize = SIZE{480, 320};
        options.title = "list-view";
        std::string error;
        m_host = platform::gui::SdlHost::Create(options, &error);
        if (!m_host) {
            std::fprintf(stderr, "list_view_on_screen: %s\n", error.c_str());
            return FALSE;
        }
        m_window = std::make_unique<ListWindow>();
        if (!m_window->CreateEx(0, nullptr, "list-view", WS_POPUP | WS_VISIBLE, 0, 0, 480, 320, nullptr, nullptr)) return FALSE;
        CListCtrl& list = m_window->list;
        if (!list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                         RECT{10, 10, 470, 310}, m_window.get(), 1))
            return FALSE;
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 220);
        list.InsertColumn(1, "Guthaben", LVCFMT_RIGHT, 200);
        list.SetItemCountEx(kRows, 0);
        list.SetFocus();
        m_pMainWnd = m_window.get();
        m_window->SetTimer(kStateTimer, 100, nullptr);
        m_window->SetTimer(kGiveUpTimer, 30000, nullptr);
        return TRUE;
    }
    int ExitInstance() override
    {
        if (!m_screenshot.empty()) m_host->WriteScreenshotPng(m_screenshot);
        m_window.reset();
        m_host.reset();
        return CWinApp::ExitInstance();
    }

private:
    std::string m_screenshot;
    std::unique_ptr<platform::gui::SdlHost> m_host;
    std::unique_ptr<ListWindow> m_window;
};

} // namespace

int main(int argc, char** argv)
{
    ListApp app(argc > 1 ? argv[1] : "");
    return AfxWinMain(app);
}
