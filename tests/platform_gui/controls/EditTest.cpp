// The edit control: typing and editing at the caret, selecting with the mouse or a finger, the
// clipboard and undo, number-only, password and multi-line edits, the formatting rectangle and
// the edit menu.
#include <string>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/CodePage.h"
#include "platform/gui/controls/CEdit.h"
#include "platform/gui/host/Host.h"

using namespace guitest;

namespace {

// Types, clicks and sends messages to edit controls and checks the text, the selection, the
// notifications and the clipboard. Make creates an edit under a probe parent that notes every
// notification code, and Sel and AtChar translate between character indexes and the control's own
// answers. The clipboard is read and set directly at the host, as UTF-8, while the controls hold
// text in the ANSI code page, so texts with umlauts are converted before they are compared. Key
// input needs the focus, which a test gives by a click or SetFocus before it types.
class EditTest : public ControlTest {
protected:
    ProbeWnd parent;
    std::vector<UINT> codes;  // notifications from the edits

    void SetUp() override
    {
        parent.CreateTop(RECT{0, 0, 500, 300});
        parent.onMessage = [this](UINT m, WPARAM w, LPARAM, LRESULT&) {
            if (m == WM_COMMAND) codes.push_back(HIWORD(w));
            return false;
        };
    }
    HWND Make(DWORD style, RECT r = RECT{10, 10, 210, 34}, const char* text = "")
    {
        HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, parent.m_hWnd, reinterpret_cast<HMENU>(1001), nullptr,
                                   nullptr);
        Pump();
        return edit;
    }
    static std::pair<int, int> Sel(HWND edit)
    {
        DWORD start = 0, end = 0;
        // Start and end are fetched through the two pointers; the message's return value would
        // pack them into 16 bits each.
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    // The screen point just right of the left edge of character index.
    static POINT AtChar(HWND edit, int index)
    {
        const auto packed = static_cast<DWORD>(SendMessage(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
        // Both halves are signed: a character scrolled out to the left has a negative x, which
        // would become a large number without the cast to short. One pixel to the right keeps the
        // point in the left half of the character, so a press puts the caret in front of it.
        return At(edit, static_cast<short>(LOWORD(packed)) + 1, static_cast<short>(HIWORD(packed)) + 3);
    }
    int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
    std::string Clipboard()
    {
        std::string text;
        platform::gui::GetHost()->GetClipboardUtf8(text);
        return text;
    }
};

TEST_F(EditTest, TypingAndTheEditingKeysWorkAtTheCaret)
{
    HWND edit = Make(ES_AUTOHSCROLL | WS_BORDER);
    Click(edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Count(EN_SETFOCUS), 1);
    Type("Hallo");
    EXPECT_EQ(Text(edit), "Hallo");
    // Two steps back from the end put the caret at 3, between "Hal" and "lo".
    Press(VK_LEFT);
    Press(VK_LEFT);
    Type("X");
    EXPECT_EQ(Text(edit), "HalXlo");
    // Backspace takes the X away again, and Delete at the start takes the H.
    Press(VK_BACK);
    Press(VK_HOME);
    Press(VK_DELETE);
    EXPECT_EQ(Text(edit), "allo");
    Press(VK_END);
    // From the end at 4 two steps with Shift select 2 to 4, the "lo" that the next letter
    // replaces.
    PressWith(VK_SHIFT, VK_LEFT);
    PressWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(Sel(edit), std::make_pair(2, 4));
    Type("a");
    EXPECT_EQ(Text(edit), "ala") << "typing replaces the selection";
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    EXPECT_GE(Count(EN_CHANGE), 6);

    Type("ßü");
    EXPECT_EQ(Text(edit), platform::Utf8ToAnsi("alaßü")) << "typed text arrives in the ANSI code page";

    SetWindowText(edit, "neu");
    EXPECT_EQ(Sel(edit), std::make_pair(0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0)) << "set text is not a modification";
    Click(parent.m_hWnd);
    SetFocus(parent.m_hWnd);
    Pump();
    EXPECT_EQ(Count(EN_KILLFOCUS), 1);
}

TEST_F(EditTest, APressPlacesTheCaretADragSelectsADoublePressTakesAWord)
{
    HWND edit = Make(ES_AUTOHSCROLL, RECT{10, 10, 300, 34}, "eins zwei drei");
    // "zwei" covers the characters 5 to 8, so this press sets the caret at its start.
    ClickAt(AtChar(edit, 5));
    EXPECT_EQ(Sel(edit), std::make_pair(5, 5));

    MouseDown(AtChar(edit, 0));
    MouseMove(AtChar(edit, 4));
    MouseUp(AtChar(edit, 4));
    EXPECT_EQ(Sel(edit), std::make_pair(0, 4));

    // The drag did not move the clock, so this keeps its press from counting towards the double
    // click.
    clock.Advance(1000);
    const POINT inWord = AtChar(edit, 6);
    MouseDown(inWord);
    MouseUp(inWord);
    MouseDown(inWord);  // the second press within the double-click time
    MouseUp(inWord);
    // The word is taken without the space after it: 5 to 9 is exactly "zwei".
    EXPECT_EQ(Sel(edit), std::make_pair(5, 9));
    Type("2");
    EXPECT_EQ(Text(edit), "eins 2 drei");
}

TEST_F(EditTest, CutCopyPasteAndUndoGoThroughTheHostsClipboard)
{
    HWND edit = Make(ES_AUTOHSCROLL, RECT{10, 10, 300, 34}, "abc def");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 4, 7);
    PressWith(VK_CONTROL, 'C');
    EXPECT_EQ(Clipboard(), "def");
    Press(VK_END);
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Text(edit), "abc defdef");
    // Characters 0 to 4 are "abc " with its space, so the cut leaves "defdef" and the undo brings
    // back the text before the cut.
    SendMessage(edit, EM_SETSEL, 0, 4);
    PressWith(VK_CONTROL, 'X');
    EXPECT_EQ(Clipboard(), "abc ");
    EXPECT_EQ(Text(edit), "defdef");
    PressWith(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(edit), "abc defdef");
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));

    platform::gui::GetHost()->SetClipboardUtf8("Grüße\r\nzweite Zeile");
    // From 0 to -1 selects everything, so the paste replaces the whole text.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), platform::Utf8ToAnsi("Grüße")) << "a single line takes the first line, in ANSI";
}

TEST_F(EditTest, NumberOnlyEditsRefuseOtherCharactersAndTheLimitHolds)
{
    HWND edit = Make(ES_NUMBER | ES_AUTOHSCROLL);
    SetFocus(edit);
    // The refused letter is dropped alone; the digits after it still arrive.
    Type("12a3");
    EXPECT_EQ(Text(edit), "123");
    // Three characters are there already, so of "456" only the 4 fits, and the refused digits
    // raise EN_MAXTEXT.
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    Type("456");
    EXPECT_EQ(Text(edit), "1234");
    EXPECT_GE(Count(EN_MAXTEXT), 1);
}

TEST_F(EditTest, APasswordShowsOnlyStarsAndIsNotCopied)
{
    // An ordinary edit with three stars serves as the model. Both windows are 200 x 24 and neither
    // has the focus, so no caret or selection can make their pixels differ.
    HWND shown = Make(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "***");
    HWND secret = Make(ES_AUTOHSCROLL | ES_PASSWORD, RECT{10, 50, 210, 74}, "abc");
    Pump();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(platform::gui::WindowPixel(secret, x, y), platform::gui::WindowPixel(shown, x, y)) << x << "," << y;
    EXPECT_EQ(Text(secret), "abc");
    // A known text on the clipboard first, so that a refused copy can be told from one that did
    // something.
    platform::gui::GetHost()->SetClipboardUtf8("vorher");
    SendMessage(secret, EM_SETSEL, 0, -1);
    SendMessage(secret, WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard(), "vorher");
}

TEST_F(EditTest, MultiLineEditsBreakLinesAndWrapWords)
{
    HWND edit = Make(ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, RECT{10, 10, 210, 90});
    SetFocus(edit);
    Type("eins");
    Press(VK_RETURN);
    Type("zwei");
    EXPECT_EQ(Text(edit), "eins\r\nzwei");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    // Four letters and the two characters of the line break put the start of the second line at 6.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 6);
    Press(VK_UP);
    // An index of -1 asks for the line that holds the caret.
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    Press(VK_END);
    Press(VK_DELETE);
    EXPECT_EQ(Text(edit), "einszwei") << "a line break goes with one key";

    // Without ES_AUTOHSCROLL the text wraps at the edge of this edit, which is only 80 wide.
    HWND narrow = Make(ES_MULTILINE, RECT{10, 100, 90, 200}, "ein ziemlich langer Satz mit vielen Worten");
    RECT format{};
    SendMessage(narrow, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto lines = static_cast<int>(SendMessage(narrow, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 3);
    for (int line = 0; line < lines; ++line) {
        const int start = static_cast<int>(SendMessage(narrow, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        // EM_LINELENGTH expects the index of a character in the line, not the line's number, hence
        // start.
        const int length = static_cast<int>(SendMessage(narrow, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
        const auto end = static_cast<DWORD>(SendMessage(narrow, EM_POSFROMCHAR, static_cast<WPARAM>(start + length), 0));
        EXPECT_LE(static_cast<short>(LOWORD(end)), format.right + 1) << "line " << line << " fits";
    }
}

TEST_F(EditTest, TheFormattingRectangleMovesTheTextAndALongLineScrolls)
{
    HWND edit = Make(ES_AUTOHSCROLL, RECT{10, 10, 110, 34});
    RECT format{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    RECT client{};
    GetClientRect(edit, &client);
    EXPECT_GE(format.left, client.left);
    EXPECT_LE(format.right, client.right);
    // Moves only the left edge, by 10; the first character must then start exactly there.
    format.left += 10;
    SendMessage(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    RECT again{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&again));
    EXPECT_EQ(again.left, format.left);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(edit, EM_POSFROMCHAR, 0, 0))), format.left);

    SetFocus(edit);
    Type("ein Text, der viel breiter ist als das Feld");
    const auto caret = static_cast<DWORD>(SendMessage(edit, EM_POSFROMCHAR, static_cast<WPARAM>(GetWindowTextLength(edit)), 0));
    EXPECT_LE(static_cast<short>(LOWORD(caret)), format.right) << "the caret stays in view";
    // The text has scrolled, so its first character now lies left of the formatting rectangle,
    // possibly at a negative x.
    EXPECT_LT(static_cast<short>(LOWORD(static_cast<DWORD>(SendMessage(edit, EM_POSFROMCHAR, 0, 0)))), format.left);
}

TEST_F(EditTest, TheEditMenuWorksByTouch)
{
    HWND edit = Make(ES_AUTOHSCROLL, RECT{10, 10, 300, 34}, "alles");
    ProbeWnd watcher;  // between the menu and the edit, to tap the menu when it waits
    ASSERT_TRUE(watcher.SubclassWindow(edit));
    int menus = 0;
    // The menu runs a message loop of its own inside Pump and sends WM_ENTERIDLE to its owner when
    // no input is waiting. Only there can the test tap the menu, whose window comes in the last
    // parameter.
    watcher.onMessage = [&](UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (m != WM_ENTERIDLE || w != MSGF_MENU) return false;
        ++menus;
        RECT r{};
        GetWindowRect(reinterpret_cast<HWND>(l), &r);
        // The last item, "select all", lies at the bottom of the menu.
        const POINT last{r.left + 30, r.bottom - 10};
        // Move, press and release are only queued here, without Pump; the menu's own loop picks
        // them up once this handler returns.
        platform::gui::InjectMouseMove(last);
        platform::gui::InjectMouseButton(last, platform::gui::MouseButton::Left, true);
        platform::gui::InjectMouseButton(last, platform::gui::MouseButton::Left, false);
        return true;
    };
    const POINT p = Center(edit);
    platform::gui::InjectMouseMove(p);
    platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Right, true);
    platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Right, false);
    Pump();
    EXPECT_EQ(menus, 1);
    // All five characters of "alles" are selected, so the tap did hit the last item.
    EXPECT_EQ(Sel(edit), std::make_pair(0, 5));
    // The edit lives on under the parent after this test body, while watcher ends here, so it must
    // let go of the window first.
    watcher.UnsubclassWindow();
}

} // namespace
