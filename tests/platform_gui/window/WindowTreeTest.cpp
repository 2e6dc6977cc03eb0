// The tree of windows: order, relations, geometry, visibility and destruction.
#include "tests/support/GuiTestSupport.h"

using namespace guitest;

namespace {

class WindowTreeTest : public GuiTest {};

TEST_F(WindowTreeTest, ChildrenKeepCreationOrderTopDownAndCanBeReordered)
{
    ProbeWnd parent, a, b, c;
    parent.CreateTop(RECT{0, 0, 300, 300});
    a.CreateChild(&parent, RECT{0, 0, 10, 10}, 100);
    b.CreateChild(&parent, RECT{0, 0, 10, 10}, 101);
    c.CreateChild(&parent, RECT{0, 0, 10, 10}, 102);
    // GW_CHILD gives the topmost child, which is the one created first.
    EXPECT_EQ(::GetWindow(parent.m_hWnd, GW_CHILD), a.m_hWnd);
    EXPECT_EQ(::GetWindow(a.m_hWnd, GW_HWNDNEXT), b.m_hWnd);
    EXPECT_EQ(::GetWindow(c.m_hWnd, GW_HWNDNEXT), nullptr);
    // The lookup returns the very object that created the window, not a temporary wrapper.
    EXPECT_EQ(parent.GetDlgItem(101), &b);
    EXPECT_EQ(::GetDlgCtrlID(c.m_hWnd), 102);

    c.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // null: to the top
    EXPECT_EQ(::GetTopWindow(parent.m_hWnd), c.m_hWnd);
    ::SetWindowPos(c.m_hWnd, b.m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The second argument of SetWindowPos names the window to go behind, so c now follows b
    // directly.
    EXPECT_EQ(::GetWindow(b.m_hWnd, GW_HWNDNEXT), c.m_hWnd);
    EXPECT_EQ(::GetAncestor(c.m_hWnd, GA_ROOT), parent.m_hWnd);
    EXPECT_TRUE(::IsChild(parent.m_hWnd, c.m_hWnd));
}

TEST_F(WindowTreeTest, APopupsParentIsItsTopLevelOwner)
{
    ProbeWnd main, child, popup;
    main.CreateTop(RECT{0, 0, 300, 300});
    child.CreateChild(&main, RECT{10, 10, 50, 50}, 1);
    // The owner passed in is a child window. Ownership moves up to its top-level ancestor, so both
    // queries below return main.
    popup.CreateTop(RECT{20, 20, 60, 60}, WS_POPUP | WS_VISIBLE, &child);
    EXPECT_EQ(::GetParent(popup.m_hWnd), main.m_hWnd);
    EXPECT_EQ(::GetWindow(popup.m_hWnd, GW_OWNER), main.m_hWnd);
    EXPECT_EQ(::GetTopWindow(nullptr), popup.m_hWnd) << "a new top-level window goes on top";
}

TEST_F(WindowTreeTest, FrameStylesShapeTheClientAreaAndCoordinatesNest)
{
    ProbeWnd frame, panel, button;
    frame.CreateTop(RECT{100, 50, 400, 250}, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    RECT client;
    frame.GetClientRect(&client);
    // The border takes one pixel on each side, so a 300 pixel wide window has a client width of
    // 298.
    EXPECT_EQ(client.right, 300 - 2);
    EXPECT_EQ(client.bottom, 200 - 2 - GetSystemMetrics(SM_CYCAPTION));
    panel.CreateChild(&frame, RECT{10, 20, 110, 120}, 5);
    // SWP_FRAMECHANGED has the client area recalculated with the two-pixel edge. The button is
    // placed relative to that area.
    panel.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    button.CreateChild(&panel, RECT{3, 4, 33, 24}, 6);
    POINT p{0, 0};
    button.ClientToScreen(&p);
    // Window corner 100, border 1, panel 10, panel edge 2 and button 3 add up to 116. The vertical
    // sum also includes the caption.
    EXPECT_EQ(p.x, 100 + 1 + 10 + 2 + 3);
    EXPECT_EQ(p.y, 50 + 1 + GetSystemMetrics(SM_CYCAPTION) + 20 + 2 + 4);
    RECT r;
    button.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(::WindowFromPoint(POINT{p.x + 5, p.y + 5}), button.m_hWnd);
    // The button sits at (3, 4) in the panel's client area, so five pixels up and left is (-2,
    // -1), within the two-pixel edge.
    EXPECT_EQ(::WindowFromPoint(POINT{p.x - 5, p.y - 5}), panel.m_hWnd) << "the point lies on the panel's edge";
}

TEST_F(WindowTreeTest, VisibilityFollowsTheAncestorsAndMaximisingFillsTheScreen)
{
    ProbeWnd top, child;
    top.CreateTop(RECT{0, 0, 100, 100}, WS_POPUP);
    child.CreateChild(&top, RECT{0, 0, 10, 10}, 1);
    // The child has WS_VISIBLE itself, but its parent was created hidden, and that decides.
    EXPECT_FALSE(child.IsWindowVisible());
    top.ShowWindow(SW_SHOW);
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_EQ(top.Count(WM_SHOWWINDOW), 1);
    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());

    // 99 is no valid WM_SIZE type, so a missing message would show up in the comparison.
    UINT sizeType = 99;
    int width = 0;
    top.onMessage = [&](UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (m == WM_SIZE) {
            sizeType = static_cast<UINT>(w);
            width = LOWORD(l);
        }
        return false;
    };
    top.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_EQ(sizeType, SIZE_MAXIMIZED);
    // The fixture's default screen is 640 by 480, and a bare popup has no border to subtract.
    EXPECT_EQ(width, 640);
    top.ShowWindow(SW_RESTORE);
    EXPECT_EQ(width, 100);
}

// A maximised main window fills the screen edge to edge: its border lies beyond the screen,
// with or without its caption; restored, the border is back.
TEST_F(WindowTreeTest, AMaximisedWindowsClientReachesTheScreensEdges)
{
    ProbeWnd top;
    top.CreateTop(RECT{10, 10, 210, 110}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    top.ShowWindow(SW_SHOWMAXIMIZED);
    RECT client{};
    top.GetClientRect(&client);
    EXPECT_EQ(client.right, 640);
    // The side borders hang over the screen's edges, so the full width is left for the client
    // area. In height just the caption is taken off.
    EXPECT_EQ(client.bottom, 480 - GetSystemMetrics(SM_CYCAPTION));
    top.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    top.GetClientRect(&client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    POINT origin{0, 0};
    // The client origin must be the screen's corner too; the right size alone would not show that
    // the window is in the right place.
    top.ClientToScreen(&origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    top.ShowWindow(SW_RESTORE);
    top.GetClientRect(&client);
    EXPECT_EQ(client.right, 200 - 2) << "the thick frame's border again";
}

TEST_F(WindowTreeTest, TextIsSetAndReadBackTruncatedToTheBuffer)
{
    ProbeWnd w;
    w.CreateTop(RECT{0, 0, 10, 10});
    w.SetWindowText("Kasse 1");
    CString text;
    w.GetWindowText(text);
    EXPECT_STREQ(text, "Kasse 1");
    char small[4];
    // Four bytes hold three characters and the terminating zero, and the count returned leaves out
    // the zero. The window keeps its full text, as the length of 7 below shows.
    EXPECT_EQ(w.GetWindowText(small, sizeof small), 3);
    EXPECT_STREQ(small, "Kas");
    EXPECT_EQ(w.GetWindowTextLength(), 7);
}

// Counts the messages of its whole family in one log.
class LoggingWnd : public ProbeWnd {
public:
    // The log and the deleted flag belong to the caller and must outlive the window. selfDelete
    // requires an object created with new, because PostNcDestroy then deletes it.
    LoggingWnd(std::vector<std::string>& log, std::string name, bool selfDelete = false, bool* deleted = nullptr)
        : m_log(log), m_name(std::move(name)), m_selfDelete(selfDelete), m_deleted(deleted)
    {
        // Returning false lets default handling go on after the logging, which the destruction
        // needs in order to reach PostNcDestroy.
        onMessage = [this](UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == WM_DESTROY) m_log.push_back(m_name + " destroy");
            if (m == WM_NCDESTROY) m_log.push_back(m_name + " ncdestroy");
            return false;
        };
    }
    ~LoggingWnd() override
    {
        if (m_deleted) *m_deleted = true;
    }
    void PostNcDestroy() override
    {
        // Logged before the delete, since m_log and m_name are gone afterwards. Nothing may touch
        // the object after delete this.
        m_log.push_back(m_name + " last message");
        if (m_selfDelete) delete this;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_selfDelete;
    bool* m_deleted;
};

TEST_F(WindowTreeTest, DestructionGoesOwnedFirstThenParentBeforeChildrenAndDeletesAfterTheLastMessage)
{
    // Declared before the windows, so that it is destroyed after them.
    std::vector<std::string> log;
    bool controlDeleted = false;
    LoggingWnd main(log, "main"), popup(log, "popup");
    main.CreateTop(RECT{0, 0, 200, 200});
    popup.CreateTop(RECT{0, 0, 20, 20}, WS_POPUP | WS_VISIBLE, &main);
    // Allocated with new because it deletes itself after its last message; the test must not
    // delete it as well.
    auto* control = new LoggingWnd(log, "control", true, &controlDeleted);
    control->CreateChild(&main, RECT{0, 0, 10, 10}, 9);
    // The handle is saved now, because control points to a deleted object once main is destroyed.
    const HWND controlHandle = control->m_hWnd;

    main.DestroyWindow();
    // A parent's WM_DESTROY precedes its child's, but its WM_NCDESTROY waits until the child is
    // completely gone. The control's three entries therefore lie between main's first and second.
    EXPECT_EQ(log, (std::vector<std::string>{"popup destroy", "popup ncdestroy", "popup last message", "main destroy",
                                             "control destroy", "control ncdestroy", "control last message",
                                             "main ncdestroy", "main last message"}));
    EXPECT_TRUE(controlDeleted);
    EXPECT_FALSE(::IsWindow(controlHandle));
    EXPECT_EQ(main.m_hWnd, nullptr) << "detached by its last message";
    EXPECT_EQ(popup.m_hWnd, nullptr);
}

} // namespace
