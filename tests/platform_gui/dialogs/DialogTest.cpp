// The dialog manager: templates in pixels, tab order and groups, the default button, Enter,
// ESC and the close box, modal loops, WM_INITDIALOG and the data exchange.
#include <string>

#include "tests/platform_gui/ControlTestSupport.h"
#include "platform/CodePage.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "platform/gui/dialogs/CDialog.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/platform/FakeUiServices.h"

using namespace guitest;

namespace {

// Binds four members to controls 1001 to 1005 of dialog template 100. The one DoDataExchange
// serves both directions: creation runs OnInitDialog, which loads the controls from the members,
// and OK or UpdateData(TRUE) reads them back. The tests therefore set members before Create or
// DoModal, and look at them after the read. The initial values matter, since several tests check
// them without setting them first.
class SampleDialog : public CDialog {
public:
    explicit SampleDialog(CWnd* parent = nullptr) : CDialog(100, parent) {}

    CString name = "Anna";
    int amount = 3;
    int member = BST_CHECKED;
    // Zero-based position in the radio group that starts at 1005: 0 checks 1005, 1 checks 1006.
    int duration = 1;
    int initCalls = 0;
    int endInInit = 0;  // EndDialog with this result inside OnInitDialog

    BOOL OnInitDialog() override
    {
        ++initCalls;
        // The base call runs the data exchange that fills the controls. Without it the edits would
        // stay empty and the buttons unchecked.
        CDialog::OnInitDialog();
        if (endInInit) EndDialog(endInInit);
        // TRUE leaves the first focus to the dialog manager, which the tab order test counts on.
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 1001, name);
        // The int overload converts the edit's text, so reading can fail here. The name above has
        // been read by then.
        DDX_Text(dx, 1002, amount);
        DDX_Check(dx, 1003, member);
        // Takes the id of the group's first button only; the others are found by walking the
        // group.
        DDX_Radio(dx, 1005, duration);
    }
};

class DialogTest : public ControlTest {
protected:
    HWND Item(const CDialog& dialog, int id) const { return ::GetDlgItem(dialog.m_hWnd, id); }
    RECT RectIn(HWND parent, HWND child) const
    {
        RECT r{};
        GetWindowRect(child, &r);
        // A RECT is laid out as two POINTs, hence the count of 2. The nullptr source stands for
        // screen coordinates, which is what GetWindowRect returns.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The button type is a number in the low style bits and not a set of flags, so it has to be
    // masked out before it is compared.
    DWORD ButtonType(HWND button) const { return static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE)) & BS_TYPEMASK; }
};

// Works out the expected pixels from the base units instead of fixing them, so the test holds for
// whatever font the dialog gets.
TEST_F(DialogTest, ControlsStandAtTheirDialogUnitsMappedWithTheFontsBaseUnits)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(100));
    auto font = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT));
    ASSERT_NE(font, nullptr);
    const SIZE base = platform::gui::DialogBaseUnits(dialog.m_hWnd);
    EXPECT_EQ(base.cx, platform::gui::FontBaseUnits(font).cx);
    // Lower bounds on the base units: with zeros, the scaled sizes below would all be zero and
    // could agree without proving anything.
    EXPECT_GT(base.cx, 3);
    EXPECT_GT(base.cy, 10);

    RECT client{};
    dialog.GetClientRect(&client);
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With a base of 8 by 16, the 220 by 150 units would make 440 by 300 pixels.
    EXPECT_EQ(client.right, MulDiv(220, base.cx, 4));
    EXPECT_EQ(client.bottom, MulDiv(150, base.cy, 8));

    const RECT edit = RectIn(dialog.m_hWnd, Item(dialog, 1001));
    // Left, top, right and bottom in dialog units: an edit at 50,7 that is 100 wide and 12 high.
    RECT expected{50, 7, 150, 19};
    dialog.MapDialogRect(&expected);
    EXPECT_EQ(edit.left, expected.left);
    EXPECT_EQ(edit.top, expected.top);
    EXPECT_EQ(edit.right, expected.right);
    EXPECT_EQ(edit.bottom, expected.bottom);
    // Checks MapDialogRect against the plain formula. Otherwise the edit and the mapping could
    // share one error and still agree.
    EXPECT_EQ(expected.left, MulDiv(50, base.cx, 4));

    EXPECT_EQ(Text(dialog.m_hWnd), "Beispiel");
    // The label is reached by position, as the third child; children follow each other in the
    // order of the template.
    const HWND label = ::GetWindow(::GetWindow(::GetWindow(dialog.m_hWnd, GW_CHILD), GW_HWNDNEXT), GW_HWNDNEXT);
    EXPECT_EQ(Text(label), platform::Utf8ToAnsi("Größe:")) << "template texts arrive in the ANSI code page";
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessage(Item(dialog, 1003), WM_GETFONT, 0, 0)), font);
    EXPECT_FALSE(IsWindowVisible(Item(dialog, 1011)));
    EXPECT_EQ(dialog.initCalls, 1);
}

// The members are changed before Create, because the controls are loaded while Create runs.
// duration keeps its initial 1, so 1006 is the checked radio button.
TEST_F(DialogTest, InitDialogLoadsTheControlsFromTheMembers)
{
    SampleDialog dialog;
    dialog.name = "Bernd";
    dialog.amount = 42;
    ASSERT_TRUE(dialog.Create(100));
    EXPECT_EQ(Text(Item(dialog, 1001)), "Bernd");
    EXPECT_EQ(Text(Item(dialog, 1002)), "42");
    EXPECT_EQ(dialog.IsDlgButtonChecked(1003), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(1005), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(1006), static_cast<UINT>(BST_CHECKED));
}

TEST_F(DialogTest, FocusStartsAtTheFirstTabStopAndTabWalksTheUsableTabStops)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(GetFocus(), Item(dialog, 1001));

    ::EnableWindow(Item(dialog, 1003), FALSE);
    // Statics, the group box, the second radio button (no tab stop) and the hidden and disabled
    // buttons are left out.
    const int forward[] = {1002, 1004, 1005, 1007, 1, 2, 1001};
    // Seven presses make one full round: from 1001 over the usable stops to OK (1) and Cancel (2),
    // then back to 1001. Buttons 1003 and 1006 are passed over.
    for (int id : forward) {
        Press(VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Continues from 1001, where the round above ended, so the first step back wraps to Cancel.
    const int backward[] = {2, 1, 1007};
    for (int id : backward) {
        PressWith(VK_SHIFT, VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
}

TEST_F(DialogTest, ArrowsMoveInsideTheGroupAndCheckTheRadioButton)
{
    SampleDialog dialog;
    // Starts with 1005 checked. With the initial 1, button 1006 would be checked already and the
    // first arrow key would prove nothing about the check mark.
    dialog.duration = 0;
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    ::SetFocus(Item(dialog, 1005));
    Pump();
    Press(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(dialog, 1006));
    EXPECT_EQ(dialog.IsDlgButtonChecked(1006), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(1005), static_cast<UINT>(BST_UNCHECKED));
    Press(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(dialog, 1005)) << "the group ends before the next WS_GROUP and wraps";
    // The second arrow key must have moved the check mark along with the focus; otherwise this
    // read would give 1.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.duration, 0);
}

TEST_F(DialogTest, DefaultButtonLookFollowsTheFocusAndSetDefId)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    Pump();
    // The answer packs the id into the low word and the DC_HASDEFID marker into the high word, so
    // both are compared at once.
    EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
    EXPECT_EQ(ButtonType(Item(dialog, IDOK)), BS_DEFPUSHBUTTON);

    // GotoDlgCtrl moves the focus through the dialog manager, which also updates the look of the
    // default button. A bare SetFocus would not go through that step.
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDCANCEL));
    EXPECT_EQ(ButtonType(Item(dialog, IDCANCEL)), BS_DEFPUSHBUTTON) << "a focused push button looks like the default";
    EXPECT_EQ(ButtonType(Item(dialog, IDOK)), BS_PUSHBUTTON);
    // An edit cannot be the default button, so the look returns to the button whose id the dialog
    // holds, here still IDOK.
    dialog.GotoDlgCtrl(dialog.GetDlgItem(1001));
    EXPECT_EQ(ButtonType(Item(dialog, IDOK)), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(Item(dialog, IDCANCEL)), BS_PUSHBUTTON);

    // The focus stays in edit 1001, so only the change of the id can move the look now.
    dialog.SetDefID(IDCANCEL);
    EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(IDCANCEL, DC_HASDEFID)));
    EXPECT_EQ(ButtonType(Item(dialog, IDCANCEL)), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(Item(dialog, IDOK)), BS_PUSHBUTTON);
    Press(VK_RETURN);
    INT_PTR result = 0;
    // The dialog was made with Create, so no DoModal returns a result. It is read from the window,
    // which still exists.
    EXPECT_TRUE(platform::gui::DialogEnded(dialog.m_hWnd, &result));
    EXPECT_EQ(result, IDCANCEL) << "Enter in an edit presses the dialog's default button";
}

// One way to end a modal dialog: step runs inside the modal loop with the dialog's handle, and
// expected is what DoModal must return.
struct EndCase {
    const char* name;
    std::function<void(HWND dialog)> step;
    INT_PTR expected;
};

TEST_F(DialogTest, EnterEscAndTheCloseBoxEndAModalDialog)
{
    const EndCase cases[] = {
        {"Enter in an edit", [](HWND) { TapKey(VK_RETURN); }, IDOK},
        {"ESC", [](HWND) { TapKey(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](HWND d) { PostMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"Enter on the Cancel button",
         [](HWND d) {
             // With TRUE as the last argument, the first one is the handle of the control to
             // focus. The focused push button then takes Enter in place of OK.
             SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);
             TapKey(VK_RETURN);
         },
         IDCANCEL},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWnd owner;
        owner.CreateTop(RECT{0, 0, 600, 400});
        // The script has to stand before DoModal, which returns only once the dialog has ended.
        ModalScript script(owner, {c.step});
        SampleDialog dialog(&owner);
        EXPECT_EQ(dialog.DoModal(), c.expected);
        EXPECT_EQ(script.StepsRun(), 1u);
        EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner is enabled again";
        EXPECT_EQ(dialog.m_hWnd, nullptr) << "the dialog window is gone";
    }
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerWhileItRuns)
{
    ProbeWnd owner;
    owner.CreateTop(RECT{0, 0, 600, 400});
    // Starts as true, so the test also fails if the step never runs.
    bool ownerEnabledInside = true;
    ModalScript script(owner, {[&](HWND d) {
        ownerEnabledInside = owner.IsWindowEnabled() != FALSE;
        // Posted rather than sent, so that the step returns before the dialog handles the OK.
        PostMessage(d, WM_COMMAND, IDOK, 0);
    }});
    SampleDialog dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// Needs no script: the dialog ends before its loop would start. Were the loop entered all the
// same, nothing here would end it.
TEST_F(DialogTest, EndDialogInsideInitDialogSkipsTheLoop)
{
    ProbeWnd owner;
    owner.CreateTop(RECT{0, 0, 600, 400});
    SampleDialog dialog(&owner);
    dialog.endInInit = 5;
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_EQ(dialog.initCalls, 1);

    CDialog missing(999, &owner);
    EXPECT_EQ(missing.DoModal(), -1) << "no template";
}

// The first step enters a text that is no number and presses Enter, which brings up the box and
// leaves the dialog open. The second step runs in the same dialog, corrects the number and ends
// it.
TEST_F(DialogTest, OkReadsTheControlsAndABadNumberKeepsTheDialogOpen)
{
    // Message boxes are recorded in ui.boxes, so the complaint needs no key to answer it.
    platform::ScopedFakeUi ui;
    ProbeWnd owner;
    owner.CreateTop(RECT{0, 0, 600, 400});
    HWND focusAfterFailure = nullptr;
    HWND amountEdit = nullptr;
    ModalScript script(owner, {
        [&](HWND d) {
            amountEdit = GetDlgItem(d, 1002);
            SetDlgItemText(d, 1001, "Carla");
            SetDlgItemText(d, 1002, "viele");
            TapKey(VK_RETURN);
        },
        [&](HWND d) {
            // Has to be read before the next Enter; after DoModal the dialog's windows are gone.
            // The handle of the edit is kept for the same reason.
            focusAfterFailure = GetFocus();
            // Blanks around the number are accepted: " 17 " is read as 17.
            SetDlgItemText(d, 1002, " 17 ");
            CheckDlgButton(d, 1003, BST_UNCHECKED);
            TapKey(VK_RETURN);
        },
    });
    SampleDialog dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(script.StepsRun(), 2u);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Geben Sie eine ganze Zahl ein.");
    EXPECT_EQ(focusAfterFailure, amountEdit) << "the field that failed gets the focus";
    EXPECT_EQ(dialog.name, "Carla");
    EXPECT_EQ(dialog.amount, 17);
    EXPECT_EQ(dialog.member, BST_UNCHECKED);
}

TEST_F(DialogTest, ALabelsMnemonicFocusesTheControlAfterIt)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    // Moves the focus off 1001, where it starts. Otherwise the check at the end would hold without
    // the mnemonic.
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDOK));
    Pump();
    // Alt is held while the letter is typed, which makes it a mnemonic. A label cannot take the
    // focus, so it passes on to the next control.
    Key(VK_MENU, true);
    Type("n");
    Key(VK_MENU, false);
    EXPECT_EQ(GetFocus(), Item(dialog, 1001));
}

struct BoxCase {
    UINT type;
    std::vector<UINT> keys;
    int expected;
};

TEST_F(DialogTest, MessageBoxAnswersWithTheButtonPressed)
{
    // The second case moves the default to No, so the same Enter gives another answer. A box with
    // only OK answers ESC with IDOK. In the last case ESC leaves the box open, Tab goes from Yes
    // to No and Space presses it.
    const BoxCase cases[] = {
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO, {VK_ESCAPE, VK_TAB, VK_SPACE}, IDNO},  // no Cancel button: ESC does nothing
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.type);
        ProbeWnd owner;
        owner.CreateTop(RECT{0, 0, 600, 400});
        std::vector<std::function<void(HWND)>> steps;
        for (UINT key : c.keys) {
            // One key for each step, so the box's loop can handle a key before the next one comes.
            // The key is captured by value because the step runs after this loop variable is gone.
            steps.push_back([key](HWND) { TapKey(key); });
        }
        ModalScript script(owner, steps);
        EXPECT_EQ(::MessageBox(owner.m_hWnd, "Weiter?", "Frage", c.type), c.expected);
    }
}

// Leaves a picture in the build folder to look at. Only the writing is checked, not what the
// picture shows.
TEST_F(DialogTest, ASampleDialogIsWrittenAsPng)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(100));
    dialog.ShowWindow(SW_SHOW);
    Pump();
    const std::string path = std::string(VEK_BINARY_DIR) + "/sample-dialog.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(dialog.m_hWnd, path));
}

} // namespace
