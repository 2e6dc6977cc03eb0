// The framed edit in a framework dialog: its frame by focus, marking and state as the window
// system shows it, its colours, the caret after the first paint, the key map, and its
// auto-completion source given up with the window.
#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/controls/input/CountedUnknown.h"
#include "tests/ui/controls/input/InputDialogFixture.h"
#include "ui/controls/input/XEditCtrl.h"

namespace {

using namespace uitest;
// Drives the framed edits of a dialog through focus changes, painting, key messages and the end of
// their window. A test shows the dialog with Open(), or creates it and shows it later when the
// time before the first paint matters. It then changes state, lets host.Pump() deliver the
// messages and paints, and only then reads pixels. Edit() hands out the dialog's own controls, so
// they live no longer than its window.
constexpr int kName = kNameEdit, kFee = kFeeEdit, kCabin = kCabinEdit;

class XEditCtrlTest : public InputDialogTest {
protected:
    XEditCtrl* Edit(int id) const { return Object<XEditCtrl>(id); }
    // The middle of the frame's top edge, and a pixel inside its left margin.
    COLORREF FrameTop(int id) const { return Pixel(id, WindowRect(id).Width() / 2, 0); }
    // Two pixels in, at half height, is past the frame's line. The expected ground differs from
    // the expected frame colour in each case, so a hit on the frame would fail.
    COLORREF InsideMargin(int id) const { return Pixel(id, 2, WindowRect(id).Height() / 2); }
};

TEST_F(XEditCtrlTest, TheFrameShowsFocusMarkingAndState)
{
    Open();
    struct Case {
        const char* name;
        int marked;  // the dialog's marked control
        int focus;
        int edit;  // the edit looked at
        COLORREF frame;
        COLORREF ground;  // inside the margin
    };
    // COLORREF holds the bytes as blue, green, red: 0xD77800 is red 0, green 0x78, blue 0xD7, a
    // blue; 0x4535DC has red 0xDC, so it is a red. Marking shows only while the marked edit also
    // has the focus.
    const Case cases[] = {
        {"focused", 0, kName, kName, 0xD77800, 0xFFFFFF},
        {"focused and marked", kFee, kFee, kFee, 0x4535DC, 0xFFFFFF},
        {"marked, the focus elsewhere", kFee, kName, kFee, 0xD2D2D2, 0xFFFFFF},
        {"focused while another edit is marked", kFee, kName, kName, 0xD77800, 0xFFFFFF},
        {"no longer focused", 0, IDOK, kName, 0xD2D2D2, 0xFFFFFF},
        {"disabled", 0, kName, kCabin, 0xD2D2D2, 0xF0F0F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The detour over Cancel forces a real focus change. The third and fourth cases both focus
        // kName, and setting the focus where it already is would send no focus messages.
        dialog.m_markedControlId = static_cast<UINT>(c.marked);
        ::SetFocus(dialog.Item(IDCANCEL));
        ::SetFocus(dialog.Item(c.focus));
        host.Pump();
        // Both checks are needed: the first asks the edit which colour holds now, the second
        // catches a frame that was not painted again.
        EXPECT_EQ(Edit(c.edit)->FrameColor(), c.frame);
        EXPECT_EQ(FrameTop(c.edit), c.frame) << "as shown";
        EXPECT_EQ(InsideMargin(c.edit), c.ground);
    }

    ::EnableWindow(dialog.Item(kFee), FALSE);
    // The test does not invalidate, so the new ground has to follow from the change of state
    // alone.
    host.Pump();
    EXPECT_EQ(InsideMargin(kFee), 0xF0F0F0u) << "disabled while shown";
    ::EnableWindow(dialog.Item(kFee), TRUE);
    host.Pump();
    EXPECT_EQ(InsideMargin(kFee), 0xFFFFFFu);
}

TEST_F(XEditCtrlTest, TheColoursComeFromTheEditAndTheCaretStartsAtTheBeginning)
{
    // Created without Open(), because the selection has to be set before the first paint.
    ASSERT_TRUE(dialog.Create(kInputDialog));
    XEditCtrl& name = *Edit(kName);
    ::SetFocus(name.m_hWnd);
    name.SetSel(0, -1);  // as the dialog selects an edit it moves the focus to
    // GetSel packs the start into the low word and the end into the high word, so this means all
    // 11 characters are selected.
    EXPECT_EQ(name.GetSel(), MAKELONG(0, 11));
    dialog.ShowWindow(SW_SHOW);
    host.Pump();
    EXPECT_FALSE(name.m_firstPaint);
    EXPECT_EQ(name.GetSel(), 0u) << "the caret at 0, nothing selected";
    name.SetSel(2, 5);
    // Forces a second paint, which must not move the caret again now that m_firstPaint is cleared.
    name.Invalidate();
    host.Pump();
    EXPECT_EQ(name.GetSel(), MAKELONG(2, 5)) << "later paints leave the selection";

    struct Case {
        const char* name;
        int id;
        COLORREF text, ground;
    };
    const Case cases[] = {
        {"enabled", kFee, XEditCtrl::kEnabledText, 0xFFFFFF},
        {"disabled", kCabin, XEditCtrl::kDisabledText, 0xF0F0F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CClientDC dc(Edit(c.id));
        // Called directly with a DC of the edit. The text background and the brush must agree, or
        // the text would stand on a strip of another colour than the rest of the edit.
        const HBRUSH brush = Edit(c.id)->CtlColor(&dc, CTLCOLOR_EDIT);
        EXPECT_EQ(dc.GetTextColor(), c.text);
        EXPECT_EQ(dc.GetBkColor(), c.ground);
        LOGBRUSH logBrush{};
        ::GetObject(brush, sizeof logBrush, &logBrush);
        EXPECT_EQ(logBrush.lbColor, c.ground);
    }
}

TEST_F(XEditCtrlTest, MappedKeysWithoutCtrlOrShiftBecomeCommandsToTheParent)
{
    Open();
    XEditCtrl& fee = *Edit(kFee);
    fee.m_keyMap.Set(VK_F2, 40123);
    fee.m_keyMap.Set(VK_RETURN, 40124);
    struct Case {
        const char* name;
        UINT key;
        UINT held;  // 0: none
        UINT command;  // 0: the key reaches the edit
    };
    const Case cases[] = {
        {"F2", VK_F2, 0, 40123},
        {"Enter", VK_RETURN, 0, 40124},
        {"Shift+F2", VK_F2, VK_SHIFT, 0},
        {"Ctrl+F2", VK_F2, VK_CONTROL, 0},
        {"F3, not mapped", VK_F3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key message carries no modifier, so Shift or Ctrl has to be down on the host's
        // keyboard during the call, and up again before the next case.
        if (c.held) host.KeyDown(c.held);
        MSG key{fee.m_hWnd, WM_KEYDOWN, c.key, 0, 0, {}};
        EXPECT_EQ(fee.PreTranslateMessage(&key), c.command != 0);
        if (c.held) host.KeyUp(c.held);
        MSG posted{};
        // The command is posted, so it waits in the queue. PM_REMOVE takes it out before the
        // dialog handles it and leaves the queue empty for the next case.
        const bool got = ::PeekMessage(&posted, dialog.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE;
        EXPECT_EQ(got, c.command != 0);
        if (got) {
            EXPECT_EQ(posted.wParam, WPARAM(c.command));
            EXPECT_EQ(posted.lParam, 0);
        }
    }
}

TEST_F(XEditCtrlTest, TheEditGivesUpItsAutoCompletionSourceWithItsWindow)
{
    Open();
    CountedUnknown completion;
    auto source = std::make_unique<AutoComplete>();
    source->m_strings.Add(L"Anna Sommer");
    source->Bind(&completion);
    XEditCtrl& name = *Edit(kName);
    // Ownership moves to the edit; from here the test follows the source only through the
    // reference count of the object it was bound to.
    name.SetAutoComplete(std::move(source));
    ASSERT_NE(name.GetAutoComplete(), nullptr);
    EXPECT_EQ(completion.count, 1u);

    CountedUnknown second;
    auto replacement = std::make_unique<AutoComplete>();
    replacement->Bind(&second);
    name.SetAutoComplete(std::move(replacement));
    EXPECT_EQ(completion.count, 0u) << "the earlier source unbound";

    // The edit goes with the window, so name must not be used after this line; the count is read
    // from the test's own object.
    dialog.DestroyWindow();
    EXPECT_EQ(second.count, 0u) << "unbound with the window; the source and the edit are deleted (leak check)";
}

} // namespace
