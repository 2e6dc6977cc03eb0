// The seams of the layers below the user interface, answered by the window system.
#include "tests/support/GuiTestSupport.h"
#include "platform/gui/host/WindowSystemServices.h"

using namespace guitest;

namespace {

constexpr UINT kCardId = WM_USER + 110;

class TestServices : public platform::gui::WindowSystemServices {
public:
    // Answers at once, so no test waits for a user.
    int MessageBox(const CString&, UINT, int) override { return IDOK; }
    CString OpenFileDialog(const CString&, const CString&) override { return CString(); }
    CString SaveFileDialog(const CString&, const CString&, const CString&) override { return CString(); }
};

class ServicesTest : public GuiTest {
protected:
    TestServices services;
    ProbeWnd main;
    // Creates the window but does not register it as the main window; the test does that itself,
    // after checking the state before.
    void SetUp() override
    {
        main.CreateTop(RECT{0, 0, 100, 100});
        platform::InstallUiServices(&services);
    }
    // The services are a member of the fixture and must be uninstalled before they are destroyed.
    void TearDown() override { platform::InstallUiServices(nullptr); }
};

TEST_F(ServicesTest, WorkersReachTheMainWindowOnceItIsSetAndTheClipboardThroughTheUiThread)
{
    main.onMessage = [](UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != kCardId) return false;
        r = static_cast<LRESULT>(w) + 1;
        return true;
    };
    bool postedBefore = true, isUi = true, hadMain = false;
    LRESULT sent = 0;
    // Hands the turns over: the worker sets 1 and 3, the UI thread sets 2 once the main window is
    // registered.
    std::atomic<int> step{0};
    std::thread worker([&] {
        postedBefore = platform::PostToMainWindow(kCardId, 1, 0);
        isUi = platform::IsUiThread();
        step = 1;
        while (step != 2) std::this_thread::yield();
        hadMain = platform::HasMainWindow();
        sent = platform::SendToMainWindow(kCardId, 41, 0);
        // The literal is split because e is a hex digit and would otherwise be read as part of the
        // escape.
        platform::SetClipboardText("Gr\xFC\xDF" "e");
        step = 3;
    });
    ASSERT_TRUE(PumpUntil([&] { return step == 1; }));
    services.SetMainWindow(main.m_hWnd);
    step = 2;
    // Must keep pumping: the worker's send waits until this thread has handled the message, which
    // turns 41 into 42.
    ASSERT_TRUE(PumpUntil([&] { return step == 3; }));
    worker.join();
    EXPECT_FALSE(postedBefore) << "no main window yet";
    EXPECT_FALSE(isUi);
    EXPECT_TRUE(platform::IsUiThread());
    EXPECT_TRUE(hadMain);
    EXPECT_EQ(sent, 42);
    CString clip;
    ASSERT_TRUE(platform::GetClipboardText(clip));
    EXPECT_STREQ(clip, "Gr\xFC\xDF" "e");
    std::string utf8;
    host.GetClipboardUtf8(utf8);
    EXPECT_EQ(utf8, "Grüße") << "UTF-8 at the border";
}

} // namespace
