// The dialog bar as a person sees it in the framework's frame, beside a page with a group list:
// in the classic look in German (dialog-bar-classic-sample.png), in the dark touch look in
// English (dialog-bar-touch-sample.png), and cut short with compact group buttons
// (dialog-bar-cut-sample.png), all in the build folder.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/bars/CNewDialogBar.h"
#include "ui/controls/groups/CNewGroupList.h"
#include "ui/controls/groups/GroupPanel.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"

using namespace frametest;

namespace {

constexpr UINT kGroupList = 1420;
constexpr UINT kTwoGroups = 61420;
constexpr UINT kTallMenu = 61423;

struct PanelText {
    const char* title;
    int group;
    bool collapsed;
    std::vector<const char*> entries;
};

class DialogBarSampleTest : public FrameTest {
protected:
    // Installed before any page is made, since Show expects control 1420 to be a CNewGroupList
    // object.
    DialogBarSampleTest() { InstallControlFactory(); }
    ~DialogBarSampleTest() override
    {
        // The frame goes first: its list holds plain pointers to the panels, which are members and
        // die only after this body.
        DestroyFrame();
        SetControlFactory(nullptr);
        ResetCommandImagesForTests();
    }

    void Pump()
    {
        for (int i = 0; i < 4; ++i) host.Pump();
    }
    // Page 3 with the group menu in the bar and the panels in the page's group list.
    void Show(int style, UINT groupMenu, const std::vector<PanelText>& texts)
    {
        // The remainder spreads the commands over images 0 to 7, so neighbours in the bar look
        // different: 33101 gets 5, 33104 gets 0.
        for (UINT command : {33101u, 33102u, 33103u, 33104u, 33105u, 33106u, 33107u, 33108u, 33110u, 33111u})
            SetCommandImage(command, static_cast<int>(command % 8));
        MakeFrame(style);
        // Menu and page commands are set before ShowPage, so that they are in place when the page
        // is shown.
        frame->groupMenu = groupMenu;
        frame->pageCommands = {53262, 0, 53288, 53301};
        ASSERT_TRUE(frame->ShowPage(3, false));
        // FromHandlePermanent returns the object attached to the window, or null, and never a
        // temporary wrapper. The cast then gives null for any other class, which the ASSERT
        // catches.
        auto* list = dynamic_cast<CNewGroupList*>(CWnd::FromHandlePermanent(frame->Page()->GetDlgItem(kGroupList)->m_hWnd));
        ASSERT_NE(list, nullptr);
        for (size_t i = 0; i < texts.size(); ++i) {
            auto panel = std::make_unique<GroupPanel>();
            panel->m_title = texts[i].title;
            panel->m_group = texts[i].group;
            panel->m_collapsed = texts[i].collapsed;
            // Each panel has a block of ten command numbers, raised before use: panel 0 starts at
            // 34001, panel 2 at 34021. An eleventh entry would run into the next panel's block.
            UINT command = 34000 + 10 * static_cast<UINT>(i);
            for (const char* entry : texts[i].entries) panel->AddEntry(entry, ++command);
            ASSERT_TRUE(panel->Create(list, RECT{0, 0, 10, 10}, 1430 + static_cast<UINT>(i)));
            // The list gets the plain pointer, and the vector takes ownership afterwards. Moving
            // the unique_ptr leaves the panel at its address, so the list's pointer stays good.
            list->SetPanel(static_cast<int>(i), panel.get());
            panels.push_back(std::move(panel));
        }
        Pump();
    }
    void Write(const char* name)
    {
        const std::string png = std::string(VEK_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, png));
    }
    CNewDialogBar& Bar() { return frame->GetDialogBar(); }

    std::vector<std::unique_ptr<GroupPanel>> panels;  // the list never deletes them
};

// Umlauts are single Windows-1252 bytes here, while the translation pairs in the English test
// spell them as UTF-8. A hex escape swallows every hex digit after it, so a letter from a to f
// directly behind one needs a split literal.
const std::vector<PanelText> kGermanPanels = {
    {"Sonnenb\xE4nke", 1, false, {"Sonnenbank 1", "Sonnenbank 2 mit Gesichtsbr\xE4uner", "Kabine 3"}},
    {"Getr\xE4nke", 2, true, {"Zapfhahn"}},
    {"Kunden", 4, false, {"Flatrate", "Zehnerkarte"}},
};

TEST_F(DialogBarSampleTest, TheClassicLookInGerman)
{
    Show(UNI_STYLE_CLASSIC, kTwoGroups, kGermanPanels);
    EXPECT_FALSE(Bar().GetGroupCtrl().m_compact);
    EXPECT_FALSE(Bar().m_logoRect.IsRectEmpty());
    Write("dialog-bar-classic-sample.png");
}

TEST_F(DialogBarSampleTest, TheTouchLookInEnglish)
{
    ApplyDarkTheme();
    // Must exist before Show builds the bar and live until the picture is written. Each pair is
    // the German text, a tab and the English one; the panel texts are passed in English directly.
    uitest::ScopedEnglish english({"Kunden\tCustomers", "Neuer Kunde\tNew customer", "<b>Suchen\t<b>Search",
                                   "Ger\xC3\xA4te\tDevices", "<red>Sperren\t<red>Lock",
                                   "Ger\xC3\xA4te und Gruppen\tDevices and groups"});
    Show(UNI_STYLE_TOUCH, kTwoGroups,
         {{"Sunbeds", 1, false, {"Sunbed 1", "Sunbed 2 with face tanner", "Booth 3"}},
          {"Drinks", 2, true, {"Tap"}},
          {"Customers", 4, false, {"Flat rate", "Ten-visit card"}}});
    // Shows that the pair "Kunden", "Customers" reached the bar's first group button.
    EXPECT_EQ(Bar().GetGroupCtrl().GetItem(0)->text, CString("Customers"));
    EXPECT_FALSE(Bar().GetGroupCtrl().m_compact);
    Write("dialog-bar-touch-sample.png");
}

TEST_F(DialogBarSampleTest, ABarCutShortShowsCompactGroupButtons)
{
    ApplyDarkTheme();
    // Same panels as in the classic test, but with the menu that does not fit at full button size.
    Show(UNI_STYLE_TOUCH, kTallMenu, kGermanPanels);
    CGroupCtrl2& group = Bar().GetGroupCtrl();
    EXPECT_TRUE(group.m_compact);
    CRect rect;
    group.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates; they are converted to the bar's own so that both
    // bottoms can be compared.
    Bar().ScreenToClient(&rect);
    CRect client;
    Bar().GetClientRect(&client);
    // With a client height of 480, for example, the group control would have to end at 410.
    EXPECT_EQ(rect.bottom, client.bottom - 70) << "up to the lower area and its margin";
    Write("dialog-bar-cut-sample.png");
}

} // namespace
