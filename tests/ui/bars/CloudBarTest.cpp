// The offline bar as the frame makes it: from template 24716, hidden, its worker not running, and
// its worker record outliving the bar while a worker still holds it; "Verbinden" hiding the bar once
// the store connects.
#include "tests/ui/UiTestSupport.h"
#include "ui/bars/XCloudBar.h"

namespace {

class CloudBarTest : public uitest::UiTest {};

// A bar whose store connects, as the cloud table service's connect will.
class ConnectingBar : public XCloudBar {
protected:
    bool ConnectTables() override { return true; }
};

TEST_F(CloudBarTest, MadeHiddenFromItsTemplateWithAnIdleWorker)
{
    guitest::ProbeWnd frame;
    frame.CreateTop(RECT{0, 0, 600, 300});
    std::weak_ptr<XCloudBar::Worker> record;
    std::shared_ptr<XCloudBar::Worker> heldByWorker;
    {
        XCloudBar bar;
        ASSERT_TRUE(bar.Create(&frame, XCloudBar::kTemplateId, CBRS_ALIGN_BOTTOM, XCloudBar::kBarId));
        EXPECT_FALSE(bar.IsWindowVisible());
        EXPECT_EQ(bar.GetDlgCtrlID(), 24716);
        EXPECT_NE(bar.GetDlgItem(49239), nullptr);
        EXPECT_NE(bar.GetDlgItem(2), nullptr);
        EXPECT_FALSE(bar.GetDlgItem(3)->IsWindowVisible());
        EXPECT_FALSE(bar.IsWorkerRunning());
        record = bar.GetWorker();
        heldByWorker = bar.GetWorker();
        heldByWorker->running = true;
    }
    ASSERT_FALSE(record.expired()) << "a worker past its stop still reads its flags";
    EXPECT_TRUE(heldByWorker->running);
    heldByWorker.reset();
    EXPECT_TRUE(record.expired());
}

TEST_F(CloudBarTest, ConnectingHidesTheBar)
{
    guitest::ProbeWnd frame;
    frame.CreateTop(RECT{0, 0, 600, 300});
    ConnectingBar bar;
    ASSERT_TRUE(bar.Create(&frame, XCloudBar::kTemplateId, CBRS_ALIGN_BOTTOM, XCloudBar::kBarId));
    bar.ShowWindow(SW_SHOW);
    bar.SendMessage(WM_COMMAND, XCloudBar::kConnectId, 0);
    EXPECT_FALSE(bar.IsWindowVisible());
}

} // namespace
