// The application class's idle update: the page of a framework frame's child frame updates its
// controls; another main window, or none, is left alone.
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/app/CUniApp.h"

namespace {

using namespace frametest;

class CountingPage : public TestPage {
public:
    CountingPage() : TestPage(kPageTemplate) {}
    int updates = 0;
    void UpdateControls() override
    {
        ++updates;
        TestPage::UpdateControls();
    }
};

class CountingFrame : public TestFrame {
public:
    CMainChildDlg* CreatePage(int pageId) override { return pageId == 1 ? new CountingPage : nullptr; }
};

class UniAppIdleTest : public FrameTest {
protected:
    ~UniAppIdleTest() override { app.m_pMainWnd = nullptr; }
    CUniApp app;
};

TEST_F(UniAppIdleTest, TheFramesPageUpdatesItsControlsInIdleTime)
{
    EXPECT_TRUE(app.OnIdle(0)) << "no main window: the base's idle processing alone";
    guitest::ProbeWnd other;
    other.CreateTop(RECT{0, 0, 100, 100});
    app.m_pMainWnd = &other;
    app.OnIdle(0);

    auto* counting = new CountingFrame;
    frame = counting;
    ASSERT_TRUE(counting->Create(nullptr, "Vek", WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 480}));
    app.m_pMainWnd = counting;
    app.OnIdle(0);  // no page yet
    ASSERT_TRUE(counting->ShowPage(1, false));
    auto* page = static_cast<CountingPage*>(counting->GetChildFrame()->GetPage());
    const int before = page->updates;
    app.OnIdle(0);
    EXPECT_EQ(page->updates, before + 1);
}

} // namespace
