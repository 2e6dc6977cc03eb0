// The control factory's input controls in a framework dialog: framed edits with their margins and
// font where option entry 14 asks for them, the tab strip and the spin buttons from their caption
// tags, set up as the factory sets them; on a page the spin keeps its size.
#include <gtest/gtest.h>

#include "foundation/gui/DpiScaling.h"
#include "tests/ui/controls/input/InputDialogFixture.h"
#include "ui/controls/input/CMyTabCtrl.h"
#include "ui/controls/input/CNewSpinCtrl.h"
#include "ui/controls/input/XEditCtrl.h"
#include "ui/theme/MouseHook.h"

namespace {

using namespace uitest;

TEST_F(InputDialogTest, TheFactoryMakesFramedEditsTabsAndSpins)
{
    Open();
    for (int id : {kNameEdit, kFeeEdit, kCabinEdit}) {
        SCOPED_TRACE(id);
        auto* edit = Object<XEditCtrl>(id);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->m_autoDelete);
        EXPECT_EQ(edit->GetFont(), &edit->m_font) << "its own font, set by InitControl";
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(kNotesEdit)), nullptr) << "a multi-line edit stays";

    // The fee edit has no 3-D edge: its client area is the window less the four margins.
    XEditCtrl& fee = *Object<XEditCtrl>(kFeeEdit);
    RECT margins{3, 1, 5, 1};
    MapDialogUnitsToPixels(margins);
    EXPECT_EQ(CRect(fee.m_margins), CRect(margins));
    const CRect window = WindowRect(kFeeEdit);
    CRect client;
    fee.GetClientRect(&client);
    fee.ClientToScreen(&client);
    EXPECT_EQ(client, CRect(window.left + margins.left, window.top + margins.top, window.right - margins.right,
                            window.bottom - margins.bottom));
    const RECT made = dialog.Units(RECT{70, 52, 130, 64});
    EXPECT_EQ(window.Height(), made.bottom - made.top) << "the template's height";

    auto* tabs = Object<CMyTabCtrl>(kTabStrip);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->m_selfDelete);
    EXPECT_EQ(tabs->m_background, kPanel) << "the area's colours";
    EXPECT_EQ(tabs->m_selectedText, kPanelText);
    ASSERT_EQ(tabs->m_count, 4);
    EXPECT_EQ(tabs->m_tabs[1].text, "Ger\xE4te");
    EXPECT_TRUE(IsMouseHookInstalled()) << "joined to the mouse hook";

    for (int id : {kSpin, kDisabledSpin}) {
        SCOPED_TRACE(id);
        auto* spin = Object<CNewSpinCtrl>(id);
        ASSERT_NE(spin, nullptr);
        EXPECT_TRUE(spin->m_selfDelete);
        EXPECT_EQ(WindowRect(id).Size(), CSize(64, 32)) << "outside a page the pair's size";
    }
}

TEST_F(InputDialogTest, OnAPageTheSpinKeepsItsSizeAndWithoutTheOptionEditsStayPlain)
{
    SetUniOption(14, 0);
    dialog.m_pageFlag = TRUE;
    Open();
    const RECT made = dialog.Units(RECT{70, 90, 120, 110});
    EXPECT_EQ(WindowRect(kSpin).Size(), CSize(made.right - made.left, made.bottom - made.top));
    EXPECT_EQ(Object<XEditCtrl>(kNameEdit), nullptr);
    EXPECT_EQ(WindowRect(kNameEdit).Height(), FactoryEditHeight(dialog.m_lineHeight)) << "the plain edit rule";
}

} // namespace
