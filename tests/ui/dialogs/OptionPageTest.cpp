// The framework's option page: page 100 of the framework frame with its heading, option list,
// menu and back command; a link of the list reaching the frame, and the language command run
// from it; which "<optionctrl>" button of a template is the page's list.
#include <gtest/gtest.h>

#include "tests/ui/app/FrameTestSupport.h"
#include "ui/controls/CTextWnd.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/dialogs/CUniOptionDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"

namespace {

using namespace frametest;

constexpr UINT kBack = 53262;

class OptionPageTest : public FrameTest {
protected:
    OptionPageTest() { InstallControlFactory(); }
    ~OptionPageTest() override { SetControlFactory(nullptr); }

    // Looks the page up on every call, because a command can replace it; a pointer kept from
    // before such a command is stale. Gives null if the current page is of another class.
    CUniOptionDlg* Page() const { return dynamic_cast<CUniOptionDlg*>(frame->GetChildFrame()->GetPage()); }
    // The entry must exist and be laid out, so callers pump first. A link area from 20 to 120
    // across and 40 to 60 down gives the client point (70, 50), which is then converted because
    // the click is made in screen coordinates.
    static POINT LinkOnScreen(const COptionCtrl& list, int entry)
    {
        const RECT& r = list.m_entries[static_cast<size_t>(entry)].linkArea;
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        list.ClientToScreen(&p);
        return p;
    }
};

TEST_F(OptionPageTest, TheFrameShowsPage100WithItsHeadingListMenuAndBackCommand)
{
    TestFrame& f = MakeFrame();
    // Page 1 is opened first so that the back command at the end has a page to return to.
    ASSERT_TRUE(f.ShowPage(1, false));
    ASSERT_TRUE(f.ShowPage(CNewFrame::kOptionPage, false));
    EXPECT_EQ(f.GetCurrentPageId(), CNewFrame::kOptionPage);
    EXPECT_EQ(f.created, std::vector<int>{1}) << "the frame makes page 100 itself";
    // The history holds the pages that were left, oldest first; the current page 100 is not in it.
    EXPECT_EQ(f.History(), (std::vector<DWORD>{0, 1}));
    CUniOptionDlg* page = Page();
    ASSERT_NE(page, nullptr);

    // FromHandlePermanent finds only objects already attached to a window and makes no temporary
    // wrapper, so the cast proves that the control really was created as a CTextWnd.
    auto* heading = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, CUniOptionDlg::kHeadingId)));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->m_background, GetUniColor(50));
    COptionCtrl* list = page->GetOptionCtrl();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(page->m_optionListId, CUniOptionDlg::kOptionListId);
    EXPECT_TRUE(list->m_fixedFonts);
    EXPECT_EQ(list->m_imageBitmapId, static_cast<UINT>(GetUniResourceId(13)));
    RECT pageRect{}, listRect{};
    page->GetClientRect(&pageRect);
    ::GetWindowRect(list->m_hWnd, &listRect);
    ::MapWindowPoints(nullptr, page->m_hWnd, reinterpret_cast<POINT*>(&listRect), 2);
    // On a page 600 high the list must be more than 450 high.
    EXPECT_GT(listRect.bottom - listRect.top, (pageRect.bottom - pageRect.top) * 3 / 4) << "sized with the page";

    CMenu& menu = f.GetChildFrame()->GetMenu();
    ASSERT_NE(menu.m_hMenu, nullptr);
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    CMenu* program = menu.GetSubMenu(0);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetMenuItemID(1), 53252u) << "the language command after back";
    EXPECT_EQ(page->m_toolbarCommands.GetSize(), 1);
    EXPECT_EQ(page->m_toolbarCommands[0], kBack);

    // SendMessage returns after the command has been handled, so the page can be checked without
    // pumping.
    f.SendMessage(WM_COMMAND, kBack);
    EXPECT_EQ(f.GetCurrentPageId(), 1);
}

TEST_F(OptionPageTest, ALinkReachesTheFrameAndTheLanguageLinkRunsTheLanguageCommand)
{
    TestFrame& f = MakeFrame();
    ASSERT_TRUE(f.ShowPage(CNewFrame::kOptionPage, false));
    COptionCtrl* list = Page()->GetOptionCtrl();
    ASSERT_NE(list, nullptr);
    list->AddEntry("Sprache", "Die Sprache dieses Arbeitsplatzes.", "Sprache w\xE4hlen", 0, 53252);
    list->AddEntry("Neu", "Ein Befehl des Rahmens.", "Neu anlegen", 1, kPageCommand);
    host.Pump();

    // Drops what was recorded while the page opened, since the comparison below is with the exact
    // list of commands.
    f.frameCommands.clear();
    host.Click(LinkOnScreen(*list, 1));
    host.Pump();
    clock.Advance(1000);
    EXPECT_EQ(f.frameCommands, std::vector<UINT>{kPageCommand}) << "posted to the main frame";

    // Must exist before the language link is clicked: it takes the place of the dialog until the
    // end of the test and counts how often it was shown.
    ScopedLanguageDialog language;
    f.frameCommands.clear();
    host.Click(LinkOnScreen(*list, 0));
    host.Pump();
    EXPECT_EQ(language.shown, 1);
    EXPECT_EQ(f.frameCommands, (std::vector<UINT>{53252, 53260})) << "the page ran it and told the frame";
    EXPECT_EQ(f.GetCurrentPageId(), CNewFrame::kOptionPage);
    // Page() is asked again because list still points to the control of the replaced page. The
    // title "Sprache" added above went with that page.
    ASSERT_NE(Page()->GetOptionCtrl(), nullptr);
    EXPECT_TRUE(Page()->GetOptionCtrl()->m_entries[0].title.IsEmpty()) << "the page was built again";
}

TEST_F(OptionPageTest, TheLastOptionListButtonOfTheTemplateIsThePagesList)
{
    guitest::ProbeWnd parent;
    parent.CreateTop(RECT{0, 0, 400, 300});
    // Both pairs need the same type to form one list, hence the u suffixes. Template 61103 has two
    // list buttons, 1301 and 1302, and the later one wins; with 61104 the id keeps its default and
    // there is no list control.
    for (const auto& [templateId, listId] : {std::pair{61103u, 1302u}, std::pair{61104u, CUniOptionDlg::kOptionListId}}) {
        SCOPED_TRACE(templateId);
        CUniOptionDlg page;
        // The number and the resource name must agree and be set before Create.
        page.m_templateId = templateId;
        page.m_lpszTemplateName = MAKEINTRESOURCE(templateId);
        ASSERT_TRUE(page.Create(templateId, &parent));
        EXPECT_EQ(page.m_optionListId, listId);
        COptionCtrl* list = page.GetOptionCtrl();
        EXPECT_EQ(list != nullptr, templateId == 61103u);
        if (list) EXPECT_TRUE(list->m_fixedFonts);
        if (templateId == 61103u) {
            auto* first = dynamic_cast<COptionCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, 1301)));
            ASSERT_NE(first, nullptr) << "the factory made both";
            // Fixed fonts go to the page's own list alone; the earlier one stays as the factory
            // made it.
            EXPECT_FALSE(first->m_fixedFonts);
        }
        // The page lives on the stack, so its window is closed before the object goes at the end
        // of the pass.
        page.DestroyWindow();
    }
}

} // namespace
