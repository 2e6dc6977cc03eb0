// WM_JSON_REQUEST (0x0033) from other threads: a posted change reaches the page, a message-box
// request shows the framework's box and returns its result to the waiting worker, also while a
// modal loop runs; anything
// else under that number answers 0. Every value is freed once (the sanitizer build fails a test
// that loses or frees one twice), also one still queued when the frame ends.
#include <atomic>
#include <thread>

#include "data/cloud/CloudTableService.h"
#include "foundation/json/JsonMessages.h"
#include "platform/gui/dialogs/CDialog.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/factory/ControlFactoryOptions.h"

using namespace frametest;

namespace {

constexpr UINT WM_JSON_REQUEST = 0x0033;
constexpr UINT kModalTemplate = 61001;

XJsonValue Change(const char* name)
{
    XJsonValue change;
    CString text;
    text.Format("{\"class\":\"kunden\",\"name\":\"%s\"}", name);
    EXPECT_TRUE(change.Parse(text));
    return change;
}

// A question whose box counts down from one second and then answers with its default, Yes.
XJsonValue Question()
{
    XJsonValue box;
    EXPECT_TRUE(box.Parse("{\"html\":\"Weiter?\",\"style\":4,\"autoclose\":1}"));
    return box;
}

class JsonRequestTest : public FrameTest {
protected:
    JsonRequestTest() { InstallControlFactory(); }
    ~JsonRequestTest() override { SetControlFactory(nullptr); }

    void SetUp() override
    {
        MakeFrame();
        frame->onDialogIdle = [this](HWND) { clock.Advance(1000); };
        ASSERT_TRUE(frame->ShowPage(1, false));
        frame->Page()->onJson = [this](UINT code, XJsonValue* value) {
            codes.push_back(code);
            names.push_back(value->Get("name").GetString());
            return true;
        };
    }
    std::vector<UINT> codes;
    std::vector<CString> names;
};

TEST_F(JsonRequestTest, ANullOrForeignValueAnswersZero)
{
    EXPECT_EQ(frame->SendMessage(WM_JSON_REQUEST, JSON_MESSAGE_BOX, 0), 0);
    XJsonValue notInFlight = Change("fremd");
    EXPECT_EQ(frame->SendMessage(WM_JSON_REQUEST, JSON_CLOUD_CHANGE, reinterpret_cast<LPARAM>(&notInFlight)), 0);
    EXPECT_TRUE(codes.empty());
}

TEST_F(JsonRequestTest, APostedChangeReachesThePage)
{
    std::thread([] { EXPECT_TRUE(PostJsonToMainWindow(Change("Anna"))); }).join();
    ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, (std::vector<UINT>{JSON_CLOUD_CHANGE}));
    EXPECT_EQ(names, (std::vector<CString>{"Anna"}));
}

TEST_F(JsonRequestTest, AMessageBoxRequestReturnsTheBoxResultToTheWorker)
{
    std::atomic<int> result{-1};
    std::thread worker([&] { result = SendJsonToMainWindow(Question()); });
    ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
    worker.join();
    EXPECT_EQ(result, IDYES) << "the box's answer";
    EXPECT_TRUE(codes.empty()) << "a box request is not offered to the page";
}

// A dialog whose start lets a worker send a box request; the worker closes the dialog once the
// send returned, so the dialog's modal loop must have served it.
class ModalDialog : public CDialog {
public:
    explicit ModalDialog(CWnd* owner) : CDialog(kModalTemplate, owner) {}
    std::thread worker;
    std::atomic<int> result{-1};

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        HWND self = m_hWnd;
        worker = std::thread([this, self] {
            result = SendJsonToMainWindow(Question());
            ::PostMessage(self, WM_COMMAND, IDCANCEL, 0);
        });
        return TRUE;
    }
};

TEST_F(JsonRequestTest, ARequestSentDuringAModalLoopIsServed)
{
    ModalDialog dialog(frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    dialog.worker.join();
    EXPECT_EQ(dialog.result, IDYES);
}

TEST_F(JsonRequestTest, ARequestStillQueuedWhenTheFrameEndsIsFreed)
{
    std::thread([] {
        PostJsonToMainWindow(Change("eins"));
        PostJsonToMainWindow(Change("zwei"));
    }).join();
    DestroyFrame();  // without a pump: both copies are still in the queue
    EXPECT_TRUE(codes.empty());
}

// The cloud store's switch and tables, put back as the service is built whatever the test did.
struct CloudStoreSwitchedBack {
    ~CloudStoreSwitchedBack()
    {
        GetCloudTableService().SetActive(false);
        GetCloudTableService().Reset();
    }
};

TEST_F(JsonRequestTest, ACloudChangeReachesTheTableCachesOnlyWhileTheCloudStoreIsOn)
{
    CloudStoreSwitchedBack switchedBack;
    auto table = std::make_unique<XTable>();
    table->SetName("kunden");
    GetCloudTables().AddTable(std::move(table));
    XJsonValue insert;
    ASSERT_TRUE(insert.Parse("{\"class\":\"kunden\",\"op\":\"insert\",\"name\":\"Anna\","
                             "\"items\":[{\"id\":4,\"n\":1}]}"));
    const auto postAndWait = [&](size_t seen) {
        std::thread([&] { EXPECT_TRUE(PostJsonToMainWindow(insert)); }).join();
        return PumpUntil([&] { return codes.size() == seen; });
    };
    const auto onlineEnabled = [&] {
        struct Probe : CCmdUI {
            int enabled = -1;
            void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        } probe;
        probe.m_nID = CNewFrame::kOnlinePane;
        frame->OnCmdMsg(CNewFrame::kOnlinePane, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.enabled;
    };

    EXPECT_EQ(onlineEnabled(), 0);
    ASSERT_TRUE(postAndWait(1));
    EXPECT_EQ(GetCloudTables().FindTable("kunden").GetRowCount(), 0) << "switched off: only the page sees it";

    GetCloudTableService().SetActive(true);
    EXPECT_EQ(onlineEnabled(), 1);
    ASSERT_TRUE(postAndWait(2));
    XJsonValue row;
    EXPECT_TRUE(GetCloudTables().FindTable("kunden").CopyRow(4, row)) << "switched on: the cache takes it";
    EXPECT_EQ(names, (std::vector<CString>{"Anna", "Anna"})) << "and the page still sees it";
}

} // namespace
