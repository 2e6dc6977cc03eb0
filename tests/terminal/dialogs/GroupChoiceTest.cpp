// The group line and the group choice: the summary of the chosen groups, and GruppenDlg, which
// lists the customer groups in their order and gives back the checked ones in that order.
// gruppen-dlg.png in the build folder shows the choice.
#include <string>
#include <vector>

#include "terminal/dialogs/GroupChoice.h"
#include "terminal/dialogs/GruppenDlg.h"
#include "tests/terminal/dialogs/DeviceControlFixture.h"

namespace {

using dialogtest::DeviceControlTest;
using dialogtest::NestedModalScript;

// Checks the customer group choice at three depths: the one-line summary as a plain function, the
// list dialog run alone, and the list opened from a channel's dialog. The constructor fills the
// group list before each test, so that ids 1, 3 and 5 are listed and 9 is not. Ids and Values turn
// plain id lists into the dialogs' array type and back, which lets the tests compare whole
// selections including their order.
class GroupChoiceTest : public DeviceControlTest {
protected:
    GroupChoiceTest() { ListGroups(); }

    static CMyDWordArray Ids(std::initializer_list<DWORD> ids)
    {
        CMyDWordArray array;
        for (DWORD id : ids) array.Add(id);
        return array;
    }
    static std::vector<DWORD> Values(const CMyDWordArray& array)
    {
        std::vector<DWORD> values;
        for (int i = 0; i < array.GetSize(); ++i) values.push_back(array.GetAt(i));
        return values;
    }
};

TEST_F(GroupChoiceTest, TheGroupLineSummarisesTheChoice)
{
    struct Case {
        std::initializer_list<DWORD> ids;
        const char* line;
    };
    // A name appears only for a single listed id. From two ids on they are just counted, so {9, 3,
    // 1} gives 3 although 9 is not in the list.
    const Case cases[] = {
        {{}, "Keine Gruppe gewählt"},
        {{3}, "Zehnerkarte"},
        {{9}, "Gruppe 1"},  // no longer in the list
        {{3, 5}, "2 Gruppen gewählt"},
        {{9, 3, 1}, "3 Gruppen gewählt"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(GroupLineText(Ids(c.ids), GetGroupList())), c.line);
}

TEST_F(GroupChoiceTest, TheChoiceKeepsListOrderAndDropsUnlistedIds)
{
    GruppenDlg choice(&owner);
    // The ids go in unsorted and with one unlisted. The rows are 1, 3, 5, so rows 0 and 2 start
    // checked; OK collects 1, 5, and 9 is lost because it has no row.
    choice.m_groups.Copy(Ids({5, 9, 1}));
    NestedModalScript script(owner, {[&](HWND window) {
                                         // A failed ASSERT leaves only this step; the script still
                                         // presses Return and the dialog ends.
                                         ASSERT_EQ(choice.m_list.GetItemCount(), 3);
                                         EXPECT_EQ(choice.m_list.m_texts.GetAt(1), "Zehnerkarte");
                                         EXPECT_EQ(Values(choice.m_list.m_values), (std::vector<DWORD>{1, 3, 5}));
                                         EXPECT_EQ(choice.m_list.GetItemState(0), 1u);
                                         EXPECT_EQ(choice.m_list.GetItemState(1), 0u);
                                         EXPECT_EQ(choice.m_list.GetItemState(2), 1u);
                                         EXPECT_TRUE(choice.m_list.GetStyle() & WS_HSCROLL) << "scrolls sideways";
                                         WritePng(window, "gruppen-dlg.png");
                                     },
                                     Key(VK_RETURN)});
    ASSERT_EQ(choice.DoModal(), IDOK);
    EXPECT_EQ(Values(choice.m_groups), (std::vector<DWORD>{1, 5}));
}

TEST_F(GroupChoiceTest, CancellingTheChoiceKeepsTheGroups)
{
    RelaisItem channel;
    channel.groups.Copy(Ids({3}));
    // Esc drops the checked row 0, so the link must read as before; the last Return then closes
    // the channel dialog itself.
    NestedModalScript script(owner, {[](HWND item) { EXPECT_EQ(Text(item, 1016), "<link>Zehnerkarte</link>"); },
                                     Click(1016),
                                     CheckGroups({0}),
                                     Key(VK_ESCAPE),
                                     [](HWND item) { EXPECT_EQ(Text(item, 1016), "<link>Zehnerkarte</link>"); },
                                     Click(1016), Key(VK_ESCAPE), Key(VK_RETURN)});
    ASSERT_TRUE(channel.Edit(&owner));
    EXPECT_EQ(script.StepsRun(), 8u);
    EXPECT_EQ(Values(channel.groups), (std::vector<DWORD>{3}));
}

} // namespace
