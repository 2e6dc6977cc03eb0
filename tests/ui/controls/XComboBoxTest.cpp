// The combo box with one item height: computed from the font when none is set, then given to
// the selection field and every entry.
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/XComboBox.h"

#include "foundation/gui/CXFont.h"

namespace {

// Takes a real drop-down list through ApplyItemHeight, once without a preset height and once with
// 30, and reads the result back from the window.
constexpr UINT kId = 1011;

using XComboBoxTest = uitest::UiTest;

TEST_F(XComboBoxTest, ApplyItemHeightGivesTheFieldAndEveryEntryOneHeight)
{
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, 90, CString());
    const struct {
        int preset, expected;
    } cases[] = {{0, metrics.tmHeight + 4}, {30, 30}};

    guitest::ProbeWnd parent;
    parent.CreateTop(RECT{0, 0, 400, 300});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        ::CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 20, 20, 200, 150,
                         parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kId)), nullptr, nullptr);
        XComboBox combo;
        ASSERT_TRUE(combo.SubclassDlgItem(kId, &parent));
        for (const char* entry : {"eins", "zwei", "drei"}) combo.AddString(entry);
        combo.m_itemHeight = c.preset;
        EXPECT_TRUE(combo.ApplyItemHeight());
        EXPECT_EQ(combo.m_itemHeight, c.expected);
        // Index -1 asks for the height of the selection field, 0 and up for that of an entry.
        EXPECT_EQ(combo.GetItemHeight(-1), c.expected);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(combo.GetItemHeight(i), c.expected);
        // Both rounds use the same control id under one parent, so the first window must be gone
        // before SubclassDlgItem looks the id up again.
        combo.DestroyWindow();
    }
}

} // namespace
