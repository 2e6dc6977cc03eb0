// The choice list of the settings dialogs, opened as an owner-drawn menu and driven with taps:
// what a choice, a cancel and a tap on a separator give, how the entries are packed, and how the
// open menu looks in the touch style (menu-sample.png in the build folder).
#include <string>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/PopupItemList.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/menus/MenuItemData.h"
#include "ui/theme/DarkTheme.h"

namespace {

using guitest::ModalScript;
using Step = std::function<void(HWND)>;

// Four entries at indexes 0 to 3 with the values 0, 1, separator and 2. Behind the separator index
// and value differ: "Monat" is index 3 but value 2. The tap helpers take indexes, while selected
// holds values.
class PopupItemListTest : public uitest::UiTest {
protected:
    PopupItemListTest()
    {
        owner.CreateTop(RECT{0, 0, 600, 400});
        list.AddItem(1056, 0);  // "Tag"
        list.AddItem(1057, 1);  // "Woche"
        list.AddItem(0, POPUP_ITEM_SEPARATOR);
        list.AddItem(1058, 2);  // "Monat"
        list.m_images.SetAt(1, 2);
        host.Pump();
    }

    // The middle of entry index in the open menu (screen coordinates): the menu window has a
    // 1-pixel border and 2 pixels of padding; entries are 5/3 of the font's height, separators half.
    POINT EntryCenter(HWND menuWindow, int index) const
    {
        // With a font height of 15, entries are 25 high and the separator 7. Index 3 then starts
        // at 3 + 25 + 25 + 7 = 60 below the window's top, and its middle is at 72. Multiplying
        // before dividing matters, as 5 / 3 alone would be 1.
        TEXTMETRIC tm{};
        GetFontMetrics(tm, 100, GetDefaultFontFace());
        RECT r{};
        GetWindowRect(menuWindow, &r);
        int y = r.top + 3;
        for (int i = 0; i < index; ++i)
            y += list.m_values.GetAt(i) == POPUP_ITEM_SEPARATOR ? tm.tmHeight / 2 : tm.tmHeight * 5 / 3;
        const int height = list.m_values.GetAt(index) == POPUP_ITEM_SEPARATOR ? tm.tmHeight / 2 : tm.tmHeight * 5 / 3;
        return POINT{r.left + 40, y + height / 2};
    }
    Step TapEntry(int index) const
    {
        // The position is worked out when the step runs, because the menu window does not exist
        // while the script is being put together.
        return [this, index](HWND menuWindow) { Tap(EntryCenter(menuWindow, index)); };
    }
    static void Tap(POINT p)
    {
        platform::gui::InjectMouseMove(p);
        platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
        platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
    }
    static Step Escape()
    {
        return [](HWND) { guitest::TapKey(VK_ESCAPE); };
    }
    // TrackPopup returns only when the menu has closed, so the script is set up before it and the
    // steps run inside that call. The last step must therefore close the menu. On return, selected
    // holds the new value or, after a cancel, the old one.
    BOOL Track(int& selected, std::vector<Step> steps, UINT imageStrip = 0xFFFF)
    {
        ModalScript script(owner, std::move(steps));
        const BOOL chosen = list.TrackPopup(selected, &owner, imageStrip, 100, 80);
        host.Pump();
        return chosen;
    }

    guitest::ProbeWnd owner;
    PopupItemList list;
};

TEST_F(PopupItemListTest, AChoiceGivesItsValueAndACancelKeepsTheSelection)
{
    int selected = 1;
    EXPECT_TRUE(Track(selected, {TapEntry(3)}));
    EXPECT_EQ(selected, 2);

    selected = 1;
    // A tap 30 pixels beyond the lower right corner lies outside the menu and cancels it.
    EXPECT_FALSE(Track(selected, {[](HWND menuWindow) {
                           RECT r{};
                           GetWindowRect(menuWindow, &r);
                           Tap(POINT{r.right + 30, r.bottom + 30});
                       }}));
    EXPECT_EQ(selected, 1);

    // The tap on the separator leaves the menu open, so Escape is needed as a second step to end
    // the call.
    EXPECT_FALSE(Track(selected, {TapEntry(2), Escape()})) << "a tap on the separator chooses nothing";
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(Track(selected, {Escape()}));
    EXPECT_EQ(selected, 1);
}

TEST_F(PopupItemListTest, EntriesArePackedAndTheMenuIsActiveWhileItIsOpen)
{
    CMetroMenu outer;
    SetActiveMetroMenu(&outer);
    // A colour in the list is what the colour mode check below depends on, so it is added before
    // the menu opens.
    list.m_colors.Add(0x2020C0);
    std::vector<ULONG_PTR> data;
    std::vector<UINT> ids;
    UINT defaultItem = 0;
    bool colourMode = false;
    int selected = 1;
    // The menu can be inspected only while it is open, so the step copies everything into locals
    // and the expectations follow after it has closed.
    Track(selected, {[&](HWND) {
                         HMENU menu = platform::gui::TrackedMenu();
                         for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                             MENUITEMINFO info;
                             info.fMask = MIIM_DATA | MIIM_ID;
                             // TRUE looks entries up by position, which also reaches the separator
                             // with its id 0.
                             GetMenuItemInfo(menu, static_cast<UINT>(i), TRUE, &info);
                             data.push_back(info.dwItemData);
                             ids.push_back(info.wID);
                         }
                         // FALSE asks for the command id, not the position: the selected value 1
                         // gives 2.
                         defaultItem = GetMenuDefaultItem(menu, FALSE, 0);
                         CMetroMenu* active = GetActiveMetroMenu();
                         colourMode = active && active != &outer && active->m_hMenu == menu && active->m_colorMode;
                         guitest::TapKey(VK_ESCAPE);
                     }});
    // Adding 1 keeps value 0 apart from the separator's id 0.
    EXPECT_EQ(ids, (std::vector<UINT>{1, 2, 0, 3})) << "the command is the value + 1";
    // Only entry 1 was given an image, 2 in the constructor, and only its high word differs from
    // 0xFFFF.
    EXPECT_EQ(data, (std::vector<ULONG_PTR>{0xFFFF0300, 0x00010300, 0xFFFF0100, 0xFFFF0300}));
    EXPECT_EQ(defaultItem, 2u) << "the entry whose value is selected";
    EXPECT_TRUE(colourMode);
    EXPECT_EQ(GetActiveMetroMenu(), &outer) << "the previous menu is active again";
    // outer is a local object, so it must not stay registered when the test ends.
    SetActiveMetroMenu(nullptr);
}

TEST_F(PopupItemListTest, TheOpenMenuInTheTouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    list.m_images.SetAt(0, 26);
    list.m_images.SetAt(3, 4);
    COLORREF defaultRow = 0, hotRow = 0, plainRow = 0;
    int selected = 1;
    const std::string png = std::string(VEK_BINARY_DIR) + "/menu-sample.png";
    bool written = false;
    // Moving and reading are separate steps, so the menu can redraw entry 3 as hot before its
    // pixels are read.
    Track(selected, {[&](HWND menuWindow) { platform::gui::InjectMouseMove(EntryCenter(menuWindow, 3)); },
                     [&](HWND menuWindow) {
                         RECT r{};
                         GetWindowRect(menuWindow, &r);
                         // Samples the row's middle 8 pixels from the right edge, away from the
                         // text at the left. WindowPixel takes window coordinates, hence the
                         // subtraction of the window's top.
                         const auto pixelAt = [&](int index) {
                             const POINT p = EntryCenter(menuWindow, index);
                             return platform::gui::WindowPixel(menuWindow, r.right - r.left - 8, p.y - r.top);
                         };
                         defaultRow = pixelAt(1);
                         hotRow = pixelAt(3);
                         plainRow = pixelAt(0);
                         // The picture and the pixels must be taken before Escape closes the
                         // window.
                         written = platform::gui::WriteWindowPng(menuWindow, png);
                         guitest::TapKey(VK_ESCAPE);
                     }},
          0);
    EXPECT_TRUE(written);
    EXPECT_EQ(defaultRow, 0xF0F0F0u);
    EXPECT_EQ(hotRow, GetUniColor(33)) << "the entry under the finger";
    EXPECT_EQ(plainRow, 0xFFFFFFu);
}

} // namespace
