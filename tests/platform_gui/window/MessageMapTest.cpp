// Message maps, reflection to child controls, subclassing and command routing.
#include "tests/support/GuiTestSupport.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/window/CWinApp.h"

using namespace guitest;

namespace {

// kPing is answered at every level with a different result, so the number shows who handled it.
// kClassOnly is known only to ClassProc.
constexpr UINT kPing = WM_USER + 20;
constexpr UINT kClassOnly = WM_USER + 21;

// The handlers log into calls, which shows both the level that answered and the order. The derived
// class has an entry for kPing only, so its timer messages must come from here.
class BaseWnd : public CWnd {
public:
    std::vector<std::string> calls;

protected:
    void OnTimer(UINT_PTR id) { calls.push_back("base timer " + std::to_string(id)); }
    LRESULT OnPing(WPARAM w, LPARAM) { calls.push_back("base ping"); return static_cast<LRESULT>(w) * 2; }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the map searched when this one has no matching entry; for kPing the
// lookup stops at the first match.
BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(kPing, &BaseWnd::OnPing)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
protected:
    // This is not a virtual override but a separate member hiding the base one. Which of them runs
    // is decided by the map entry, and calling it doubles nothing in the base.
    LRESULT OnPing(WPARAM w, LPARAM) { calls.push_back("derived ping"); return static_cast<LRESULT>(w) * 3; }
    DECLARE_MESSAGE_MAP()
};

// Naming CWnd here instead of BaseWnd would still compile, but skip the base map and lose its
// timer handler.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_MESSAGE(kPing, &DerivedWnd::OnPing)
END_MESSAGE_MAP()

class MessageMapTest : public GuiTest {};

TEST_F(MessageMapTest, ADerivedMapOverridesItsBaseAndFallsBackToItForTheRest)
{
    DerivedWnd w;
    w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    // 5 * 3 = 15 comes from the derived handler; the base one would have returned 10.
    EXPECT_EQ(w.SendMessage(kPing, 5), 15);
    w.SendMessage(WM_TIMER, 3);
    // Neither map has an entry for the text messages, so reading the text back proves that
    // unmatched messages reach the default procedure.
    w.SetWindowText("through DefWindowProc");
    CString text;
    w.GetWindowText(text);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"derived ping", "base timer 3"}));
    EXPECT_STREQ(text, "through DefWindowProc");
}

// A control that draws itself, colours itself and answers its own notifications.
class SelfDrawnControl : public CWnd {
public:
    int drawn = 0;
    int notified = 0;
    bool letParentSeeClicks = false;
    // Kept as a member because the handler returns its bare handle, which the receiver uses after
    // the handler has returned.
    CBrush brush{RGB(1, 2, 3)};
    // Adds the item's id rather than counting calls, so the total also shows that the structure
    // arrived intact.
    void DrawItem(LPDRAWITEMSTRUCT item) { drawn += static_cast<int>(item->itemID); }
    // Only the static type gets a brush. Null means no answer, after which the parent's default
    // colour applies.
    HBRUSH CtlColor(CDC*, UINT type) { return type == CTLCOLOR_STATIC ? static_cast<HBRUSH>(brush) : nullptr; }
    void OnCustomDraw(NMHDR*, LRESULT* result)
    {
        ++notified;
        *result = 0x20;
    }
    // TRUE ends the handling at the control, FALSE lets the click go on to the parent's own map.
    BOOL OnClicked() { return letParentSeeClicks ? FALSE : TRUE; }
    DECLARE_MESSAGE_MAP()
};

// Reflect entries match messages that were sent to the parent about this control. The _EX form
// differs in that the handler's return value decides whether the parent sees the notification as
// well.
BEGIN_MESSAGE_MAP(SelfDrawnControl, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_CTLCOLOR_REFLECT()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &SelfDrawnControl::OnCustomDraw)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &SelfDrawnControl::OnClicked)
END_MESSAGE_MAP()

class ParentWnd : public CWnd {
public:
    int clicks = 0;
    void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_BN_CLICKED(42, &ParentWnd::OnClicked)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ParentMessagesAboutAControlAreReflectedToIt)
{
    ParentWnd parent;
    parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    SelfDrawnControl control;
    control.CreateEx(0, nullptr, "c", WS_CHILD, RECT{0, 0, 10, 10}, &parent, 42);

    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = 42;
    item.itemID = 5;
    item.hwndItem = control.m_hWnd;
    // ParentWnd has no WM_DRAWITEM entry, so a total of 0 + 5 can only come from the control.
    parent.SendMessage(WM_DRAWITEM, 42, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(control.drawn, 5);

    HDC dc = ::GetDC(parent.m_hWnd);
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control.m_hWnd)),
              reinterpret_cast<LRESULT>(static_cast<HBRUSH>(control.brush)));
    const LRESULT fallback = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(fallback, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW))) << "a null reflected brush leaves the default";
    ::ReleaseDC(parent.m_hWnd, dc);

    NMHDR header;
    header.hwndFrom = control.m_hWnd;
    header.idFrom = 42;
    header.code = NM_CUSTOMDRAW;
    // The result set by the control's handler has to travel back as the return value of the
    // message sent to the parent.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&header)), 0x20);
    EXPECT_EQ(control.notified, 1);

    // The low word carries the id and the high word the notification code. The control's handle in
    // lParam marks this as a notification and not a menu command.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(42, BN_CLICKED), reinterpret_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(parent.clicks, 0) << "the control took the click";
    control.letParentSeeClicks = true;
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(42, BN_CLICKED), reinterpret_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(parent.clicks, 1);
}

// Stands for a control class written without the framework. It returns 1 for kPing, unlike either
// map, so the tests can tell the class procedure from an attached object.
LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kClassOnly) return 7;
    if (message == kPing) return 1;
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageMapTest, ASubclassedControlKeepsItsClassProcedureAsDefaultHandling)
{
    WNDCLASS wc;
    wc.lpfnWndProc = ClassProc;
    wc.lpszClassName = "TestControl";
    ::RegisterClass(&wc);
    ProbeWnd dialog;
    dialog.CreateTop(RECT{0, 0, 100, 100});
    // For a child window the menu parameter carries the control id, and 17 is how SubclassDlgItem
    // finds the window below.
    HWND item = ::CreateWindowEx(0, "testcontrol", "", WS_CHILD, 0, 0, 10, 10, dialog.m_hWnd,
                                 reinterpret_cast<HMENU>(17), nullptr, nullptr);
    ASSERT_NE(item, nullptr) << "class names compare ignoring case";

    DerivedWnd control;
    // Attaches the object to the existing window and puts its map ahead of ClassProc, which stays
    // on as the default.
    ASSERT_TRUE(control.SubclassDlgItem(17, &dialog));
    EXPECT_EQ(CWnd::FromHandlePermanent(item), &control);
    EXPECT_EQ(control.SendMessage(kPing, 2), 6) << "the object's map comes first";
    EXPECT_EQ(control.SendMessage(kClassOnly), 7) << "the rest reaches the class procedure";
    // Gives the window its class procedure back and detaches the object without destroying the
    // window. Hence kPing now yields 1 instead of 6, and the handle has no permanent object.
    EXPECT_EQ(control.UnsubclassWindow(), item);
    EXPECT_EQ(::SendMessage(item, kPing, 2, 0), 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
}

// The framework's routing: the page first, then the application for its ids, then the frame.
class Page : public CWnd {
public:
    std::vector<UINT> commands;
    bool saveEnabled = false;
    void OnSave() { commands.push_back(100); }
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(saveEnabled); }
    // One handler serves the range 200 to 210 and receives the actual id, so command 205 is logged
    // as 205.
    void OnYear(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Page, CWnd)
    ON_COMMAND(100, &Page::OnSave)
    ON_UPDATE_COMMAND_UI(100, &Page::OnUpdateSave)
    ON_COMMAND_RANGE(200, 210, &Page::OnYear)
END_MESSAGE_MAP()

class App : public CCmdTarget {
public:
    int about = 0;
    void OnAbout() { ++about; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(App, CCmdTarget)
    ON_COMMAND(0x8001, &App::OnAbout)
END_MESSAGE_MAP()

class Frame : public CWnd {
public:
    // Neither pointer is owned, and both are null until the test sets them, which is why OnCmdMsg
    // checks them first.
    Page* page = nullptr;
    App* app = nullptr;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (page && page->OnCmdMsg(id, code, extra, info)) return TRUE;
        // Only commands and their updates with ids from 0x8000 up to 0xEFFF go to the application:
        // 0x8001 qualifies, 100 does not. Other codes and ids fall through to the frame's own map.
        if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && (id & 0x8000) && id < 0xF000 && app &&
            app->OnCmdMsg(id, code, extra, info))
            return TRUE;
        return CWnd::OnCmdMsg(id, code, extra, info);
    }
};

TEST_F(MessageMapTest, CommandsRouteThroughTheChainAndDisabledOnesAreNotRouted)
{
    Frame frame;
    Page page;
    App app;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    page.CreateEx(0, nullptr, "page", WS_CHILD, RECT{0, 0, 50, 50}, &frame, 1);
    frame.page = &page;
    frame.app = &app;

    // A posted command (lParam 0) is a command whatever its high word.
    frame.PostMessage(WM_COMMAND, MAKEWPARAM(205, 0x1234), 0);
    frame.PostMessage(WM_COMMAND, MAKEWPARAM(0x8001, 1), 0);
    // The update handler is asked before the command runs. With saveEnabled still false it
    // disables the command, so 100 is missing from the first check.
    frame.PostMessage(WM_COMMAND, 100, 0);  // disabled by its update handler
    host.Pump();
    EXPECT_EQ(page.commands, (std::vector<UINT>{205}));
    EXPECT_EQ(app.about, 1);
    page.saveEnabled = true;
    frame.SendMessage(WM_COMMAND, 100, 0);
    EXPECT_EQ(page.commands, (std::vector<UINT>{205, 100}));
}

// Answering DLGC_BUTTON makes the windows count as buttons, which the disabling of commands
// without a handler depends on.
LRESULT CALLBACK ButtonLikeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) return DLGC_BUTTON;
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageMapTest, ControlsFollowTheirUpdateHandlersAndOnlyOptionallyTheMissingOnes)
{
    WNDCLASS wc;
    wc.lpfnWndProc = ButtonLikeProc;
    wc.lpszClassName = "TestButton";
    ::RegisterClass(&wc);
    Page page;
    page.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    HWND save = ::CreateWindowEx(0, "TestButton", "Save", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, page.m_hWnd,
                                 reinterpret_cast<HMENU>(100), nullptr, nullptr);
    // Id 300 is outside the range 200 to 210 and has no entry in the page's map, while 100 has
    // both a command and an update handler.
    HWND orphan = ::CreateWindowEx(0, "TestButton", "?", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, page.m_hWnd,
                                   reinterpret_cast<HMENU>(300), nullptr, nullptr);
    page.UpdateDialogControls(&page, FALSE);
    EXPECT_FALSE(::IsWindowEnabled(save));
    EXPECT_TRUE(::IsWindowEnabled(orphan)) << "a command without an update handler stays enabled";
    page.saveEnabled = true;
    // TRUE asks for controls without any handler to be disabled too. The same call also enables
    // save, since its update handler now says so.
    page.UpdateDialogControls(&page, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(save));
    EXPECT_FALSE(::IsWindowEnabled(orphan)) << "asked to, a button without any handler is disabled";
}

} // namespace
