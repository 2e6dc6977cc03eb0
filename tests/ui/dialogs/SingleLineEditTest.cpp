// The single-line edit: the client area it calculates for edits of several heights and after a
// resize, and a dialog with the single-line switch whose edits centre their line.
#include <cstdlib>

#include "platform/gui/gdi/CGdiObject.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/SingleLineEdit.h"

namespace {

using uitest::TestDialog;

// Builds real edit windows, attaches SingleLineEdit to them and compares the client area before
// and after. The fixture supplies a parent window and a font of known line height; the first two
// tests take a plain edit from MakeEdit, measure its default layout, subclass it and call
// Recalculate so that the new calculation runs. Expected positions are offsets from that default
// layout, so it has to be measured before SubclassWindow. The last test goes through a dialog
// template instead and examines the objects and rectangles the dialog ends up with.
constexpr int kFontHeight = 15;
constexpr int kLine = 16;  // the height of "Ky" in the test font

class SingleLineEditTest : public uitest::UiTest {
protected:
    SingleLineEditTest()
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        font.CreateFont(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    }

    // A bordered edit whose default client area is clientHeight high.
    HWND MakeEdit(int clientHeight)
    {
        // The height of 40 is provisional: what the border takes is not known until the window
        // exists.
        HWND edit = ::CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 40,
                                     parent.m_hWnd, nullptr, nullptr, nullptr);
        ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
        // Nothing is subclassed yet, so window height less client height is what the border takes
        // at top and bottom. Adding it to clientHeight gives the default client area that height;
        // for 0 the window is nothing but frame.
        const int frame = WindowRect(edit).bottom - WindowRect(edit).top - Client(edit).bottom;
        ::SetWindowPos(edit, nullptr, 0, 0, 120, clientHeight + frame, SWP_NOMOVE | SWP_NOZORDER);
        return edit;
    }
    static RECT WindowRect(HWND hwnd)
    {
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        return r;
    }
    static RECT Client(HWND hwnd)
    {
        RECT r{};
        ::GetClientRect(hwnd, &r);
        return r;
    }
    // The client area's top, from the window's top.
    static int ClientTop(HWND hwnd)
    {
        POINT origin{0, 0};
        ::ClientToScreen(hwnd, &origin);
        return origin.y - WindowRect(hwnd).top;
    }
    // SWP_FRAMECHANGED asks for a new client area calculation although position and size stay, so
    // a freshly subclassed edit can apply its own.
    static void Recalculate(HWND hwnd)
    {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }

    guitest::ProbeWnd parent;
    // WM_SETFONT lends the handle without handing over ownership, so the font has to outlive the
    // edits that use it.
    CFont font;
};

TEST_F(SingleLineEditTest, TheClientAreaShrinksToOneLineInTheMiddle)
{
    {
        CClientDC dc(&parent);
        CFont* previous = dc.SelectObject(&font);
        RECT line{};
        dc.DrawText("Ky", 2, &line, DT_CALCRECT);
        dc.SelectObject(previous);
        // The heights in the table below build on this value; with another font they would mean
        // nothing, so the test stops here.
        ASSERT_EQ(line.bottom - line.top, kLine) << "the test font";
    }
    struct Case {
        const char* what;
        int clientHeight;
        int expectedHeight;
    };
    // At 40 the spare 24 splits into 12 and 12. At 41 the spare is 25: 12 go from each side and
    // the client area keeps 17, so its top still moves by (41 - 17) / 2 = 12.
    const Case cases[] = {
        {"room for more than a line: 12 off the top and the bottom", 40, kLine},
        {"an odd spare: the extra pixel stays at the bottom", 41, kLine + 1},
        {"no height: the default calculation", 0, 0},
        {"lower than a line: not grown", 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND hwnd = MakeEdit(c.clientHeight);
        const int defaultTop = ClientTop(hwnd);
        const RECT defaultClient = Client(hwnd);
        SingleLineEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(hwnd));
        Recalculate(hwnd);
        EXPECT_EQ(Client(hwnd).bottom, c.expectedHeight);
        EXPECT_EQ(ClientTop(hwnd), defaultTop + (c.clientHeight - c.expectedHeight) / 2);
        EXPECT_EQ(Client(hwnd).right, defaultClient.right) << "left and right in by the border";
        ::DestroyWindow(hwnd);
    }
}

TEST_F(SingleLineEditTest, AResizeCentresTheLineAgain)
{
    HWND hwnd = MakeEdit(40);
    const int defaultTop = ClientTop(hwnd);
    SingleLineEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hwnd));
    Recalculate(hwnd);
    // A second pass with nothing changed must not move the top any further than the first did.
    Recalculate(hwnd);
    EXPECT_EQ(Client(hwnd).bottom, kLine) << "the same size calculated twice";
    EXPECT_EQ(ClientTop(hwnd), defaultTop + 12);

    // 20 more pixels turn the default client height of 40 into 60; 60 - 16 leaves 44, hence 22
    // above the line.
    const RECT window = WindowRect(hwnd);
    ::SetWindowPos(hwnd, nullptr, 0, 0, 120, window.bottom - window.top + 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Client(hwnd).bottom, kLine);
    EXPECT_EQ(ClientTop(hwnd), defaultTop + 22);
    ::DestroyWindow(hwnd);
}

// The control factory sets every edit's height and insets its format rectangle afterwards. The
// objects the dialog makes delete themselves with their windows (the leak check sees one that
// does not).
TEST_F(SingleLineEditTest, ADialogWithTheSwitchCentresTheLineOfItsSingleLineEdits)
{
    TestDialog dialog(61001);
    // Set before Create, so that the switch is in place when the controls are made.
    dialog.m_singleLineSwitch = TRUE;
    ASSERT_TRUE(dialog.Create(61001));
    for (int id : {1040, 1009, 1999, 193}) {
        SCOPED_TRACE(id);
        const HWND edit = dialog.Item(id);
        // FromHandlePermanent finds just objects attached to the handle and makes no temporary
        // one, so a plain edit without an object gives null here.
        EXPECT_NE(dynamic_cast<SingleLineEdit*>(CWnd::FromHandlePermanent(edit)), nullptr);
        const RECT window = WindowRect(edit);
        const RECT client = Client(edit);
        const int above = ClientTop(edit);
        const int below = window.bottom - window.top - above - client.bottom;
        EXPECT_GT(above, 2);
        EXPECT_LE(std::abs(above - below), 1) << "the line in the middle";
        RECT format{};
        ::SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        // EM_GETRECT answers in client coordinates, so 0 and client.bottom mean that no height is
        // lost to an inset.
        EXPECT_EQ(format.top, 0);
        EXPECT_EQ(format.bottom, client.bottom) << "the text has the line's whole height";
        EXPECT_GT(format.left, 0) << "the factory's inset on the left stays";
    }
    EXPECT_EQ(dynamic_cast<SingleLineEdit*>(CWnd::FromHandlePermanent(dialog.Item(1041))), nullptr) << "multi-line";
    EXPECT_EQ(dynamic_cast<SingleLineEdit*>(CWnd::FromHandlePermanent(dialog.Item(1024))), nullptr) << "a combo box";
    dialog.DestroyWindow();
}

} // namespace
