// JSON requests to the main window: a copy travels, the handler owns it, and a copy that does not
// arrive is freed (the leak checker of the sanitizer build fails any test that loses one).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "foundation/json/JsonMessages.h"
#include "platform/Messages.h"
#include "tests/platform/FakeUiServices.h"

namespace {

XJsonValue Change()
{
    XJsonValue change;
    EXPECT_TRUE(change.Parse("{\"class\":\"kunden\",\"op\":\"update\",\"items\":[{\"id\":4,\"name\":\"Anna\"}]}"));
    return change;
}

// A main window whose handler runs inside the send, as the user-interface thread's would.
class MainWindowWithHandler : public platform::ScopedFakeUi {
public:
    std::function<LRESULT(WPARAM, LPARAM)> handler;
    bool postsFail = false;

    LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return message == WM_JSON_REQUEST && handler ? handler(wParam, lParam) : 0;
    }
    bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return !postsFail && ScopedFakeUi::PostToMainWindow(message, wParam, lParam);
    }
};

TEST(JsonMessages, APostedChangeArrivesAsACopyOwnedByTheHandler)
{
    platform::ScopedFakeUi ui;
    XJsonValue change = Change();
    bool posted = false;
    std::thread([&] { posted = PostJsonToMainWindow(change); }).join();
    ASSERT_TRUE(posted);
    change.Get("items").At(0).SetString("name", "changed by the sender");

    ASSERT_EQ(ui.posted.size(), 1u);
    EXPECT_EQ(ui.posted[0].message, WM_JSON_REQUEST);
    EXPECT_EQ(ui.posted[0].wParam, JSON_CLOUD_CHANGE);
    std::unique_ptr<XJsonValue> received = TakeJsonRequest(ui.posted[0].lParam);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->ToText(), Change().ToText());
    EXPECT_FALSE(TakeJsonRequest(ui.posted[0].lParam));  // taken once only
}

TEST(JsonMessages, ASentRequestReturnsTheHandlersResult)
{
    MainWindowWithHandler ui;
    CString seen;
    ui.handler = [&](WPARAM code, LPARAM lParam) -> LRESULT {
        std::unique_ptr<XJsonValue> request = TakeJsonRequest(lParam);
        if (code != JSON_MESSAGE_BOX || !request)
            return 0;
        seen = request->Get("text").GetText();
        return IDNO;
    };
    XJsonValue box;
    box.SetString("text", "Verbindung wiederholen?");
    int result = 0;
    std::thread([&] { result = SendJsonToMainWindow(box); }).join();
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(seen, "Verbindung wiederholen?");

    // A handler that does not take the copy leaves it to the sender, which frees it.
    ui.handler = [](WPARAM, LPARAM) -> LRESULT { return IDOK; };
    EXPECT_EQ(SendJsonToMainWindow(box), IDOK);
}

TEST(JsonMessages, ACopyThatCannotBeDeliveredIsFreed)
{
    EXPECT_FALSE(PostJsonToMainWindow(Change()));  // no user interface at all
    EXPECT_EQ(SendJsonToMainWindow(Change()), 0);

    MainWindowWithHandler ui;
    ui.postsFail = true;
    EXPECT_FALSE(PostJsonToMainWindow(Change()));
    EXPECT_EQ(SendJsonToMainWindow(Change()), 0);  // no handler: the window was gone
    ui.hasMainWindow = false;
    EXPECT_FALSE(PostJsonToMainWindow(Change()));

    // Posted, but the main window ended before handling it.
    ui.hasMainWindow = true;
    ui.postsFail = false;
    ASSERT_TRUE(PostJsonToMainWindow(Change()));
    FreeUndeliveredJsonRequests();
    EXPECT_FALSE(TakeJsonRequest(ui.posted.back().lParam));
}

TEST(JsonMessages, OnlyCopiesInFlightAreTaken)
{
    EXPECT_FALSE(TakeJsonRequest(0));
    XJsonValue notACopy;
    EXPECT_FALSE(TakeJsonRequest(reinterpret_cast<LPARAM>(&notACopy)));
}

} // namespace
