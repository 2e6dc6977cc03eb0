/*
 * Follows an event from the live service to the member's check-in. HandleLiveData offers the event
 * to an open registration first; if that does not take it and the tag is this terminal's, it
 * stores an app code as the last card id, posts WM_CARD_ID and has a notification sent to the
 * phone. The notification goes out over HTTPS in the background to a simulator that records what
 * arrives, so the tests wait for the sender to become idle before they count. Terminal tag, last
 * card id, API session and sender are shared by the whole process and are set up and cleared
 * around each test.
 */
#include "devices/live/AppCheckIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/webapi/ApiSession.h"
#include "devices/live/AppCode.h"
#include "devices/serial/Leser.h"
#include "devices/live/LiveDataReceiver.h"
#include "devices/live/LiveServiceSettings.h"
#include "devices/live/LiveSocket.h"
#include "devices/live/UserNotification.h"
#include "devices/live/UserNotificationSender.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/json/JsonValue.h"
#include "foundation/bytes/Scrambler.h"
#include "platform/Messages.h"
#include "tests/devices/LiveServiceSimulator.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/platform/TempDir.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"

namespace {

// The key expected with a notification as long as the settings hold none.
constexpr const char* kDefaultKey = "Tm4RkWq8ZnVb2HxJc7LpYd3GsNf9QaEu6KoBi1MwXt5PrCj8UeDh0SgAv4FyLz";

// Plays the open registration window. A nonzero answer means it took the event, and 0 leaves the
// event to the terminal.
class TakingReceiver : public LiveDataReceiver {
public:
    LRESULT answer = 1;
    CString seenTag;
    LRESULT SendLiveData(JsonValue& event) override
    {
        seenTag = event.Get("op").GetText();
        return answer;
    }
};

class AppCheckInTest : public SettingsFolderTest {
protected:
    // The order matters: the certificates must exist before the simulator can start with them, and
    // its address is known only after it runs. The 42 set in the session is the number the app
    // codes below begin with.
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(m_certs.Create(m_certFolder.Path()));
        ASSERT_TRUE(m_notifications.Start(m_certs.serverCert, m_certs.serverKey));
        m_trustedCa.Trust(m_certs.caFile);
        CUniStammdaten().WriteGlobal(kNotificationUrlKey, m_notifications.Url("/app/sendUserNotification"));
        GetApiSession().SetFields({"http://api.test", 42, "0123456789abcdef0123456789abcdef"});
        GetTerminalNfcId() = "04A1B2";
        SetLastCardId("");
    }
    void TearDown() override
    {
        // The receiver is a local variable of one test, so the shared socket must let go of its
        // pointer. The sender is stopped while the simulator it talks to still exists.
        GetLiveSocket().SetReceiverWindow(nullptr);
        GetUserNotificationSender().Stop();
        GetTerminalNfcId().Empty();
        GetApiSession().Clear();
        SettingsFolderTest::TearDown();
    }

    static LPARAM Event(const char* from, const char* type, const char* tag, const char* appUserId = "abc")
    {
        std::unique_ptr<JsonValue> event = JsonValue::NewValue();
        event->SetString("from", from);
        event->SetString("class", type);
        event->SetString("op", tag);
        JsonValue ids;
        ids.Parse((std::string("[\"") + appUserId + "\"]").c_str());
        event->Set("ids", ids);
        // Ownership passes with the pointer. The tests do not delete the event, so whoever handles
        // it has to.
        return reinterpret_cast<LPARAM>(event.release());
    }

    // The notifications the endpoint received once the sender is done.
    std::vector<LiveServiceSimulator::Event> Notifications()
    {
        // The sender works in the background; counting without this wait could miss a notification
        // still on its way.
        EXPECT_TRUE(GetUserNotificationSender().WaitUntilIdle(5000));
        return m_notifications.EventsOf("notify");
    }

    static std::string Decoded(const CString& appCode)
    {
        ByteArray bytes;
        // Skips the "QR" in front, which is not part of the encoded text.
        bytes.FromBase64Url(appCode.Mid(2));
        return bytes.ToString().str();
    }

    platform::TempDir m_certFolder;
    TestCertificates m_certs;
    LiveServiceSimulator m_notifications;
    TrustedTestCa m_trustedCa;
    platform::ScopedFakeUi m_ui;
};

TEST_F(AppCheckInTest, TheTagOfThisTerminalChecksTheMemberIn)
{
    // The event's type is compared without regard to case, unlike the tag.
    for (const char* type : {"nfc", "NFC"}) {
        SCOPED_TRACE(type);
        m_ui.posted.clear();
        EXPECT_EQ(HandleLiveData(0, Event("PHONE", type, "04A1B2")), 0);
        ASSERT_EQ(m_ui.posted.size(), 1u);
        EXPECT_EQ(m_ui.posted[0].message, WM_CARD_ID);
        EXPECT_EQ(m_ui.posted[0].wParam, 0u);
        EXPECT_EQ(m_ui.posted[0].lParam, 0);

        const CString id = GetLastCardId();
        ASSERT_EQ(id.Left(2), "QR");
        const std::string text = Decoded(id);
        // The text is "42.abc.", seven characters, followed by a time of 19 characters such as
        // 2024-01-15 10:30:00. The '-' behind the year is therefore at 7 + 4 = 11 and the blank
        // before the hour at 7 + 10 = 17.
        ASSERT_EQ(text.size(), std::string("42.abc.").size() + 19) << text;
        EXPECT_EQ(text.substr(0, 7), "42.abc.");
        EXPECT_EQ(text[11], '-');
        EXPECT_EQ(text[17], ' ');
    }

    const auto sent = Notifications();
    ASSERT_EQ(sent.size(), 2u);
    // The simulator records key, content type and body joined by '|'. The umlauts are expected as
    // UTF-8, two bytes each.
    EXPECT_EQ(sent[0].payload, std::string(kDefaultKey) + "|application/json|"
                                   "{\"userId\":\"abc\",\"type\":\"notification\",\"title\":\"Parvel\","
                                   "\"body\":\"W\xC3\xA4hle jetzt dein Ger\xC3\xA4t am Bildschirm...\","
                                   "\"data\":{\"success\":true,\"nfcid\":\"04A1B2\"}}");
}

TEST_F(AppCheckInTest, OtherEventsChangeNothing)
{
    // The first row writes the computer name in lower case, so the sender is recognised regardless
    // of case. In the last row both tags are empty and would compare equal, so a terminal without
    // a tag has to be ruled out separately.
    const struct {
        const char* from;
        const char* type;
        const char* tag;
        const char* nfcId;
    } cases[] = {
        {"kasse-1", "nfc", "04A1B2", "04A1B2"},  // sent by this computer
        {"PHONE", "qr", "04A1B2", "04A1B2"},
        {"PHONE", "nfc", "04A1B3", "04A1B2"},    // another terminal's tag
        {"PHONE", "nfc", "04a1b2", "04A1B2"},    // tags compare exactly
        {"PHONE", "nfc", "", ""},                 // no tag, and none set here
    };
    for (const auto& c : cases) {
        GetTerminalNfcId() = c.nfcId;
        EXPECT_EQ(HandleLiveData(0, Event(c.from, c.type, c.tag)), 0);
    }
    // A message without an event is accepted and ignored.
    EXPECT_EQ(HandleLiveData(0, 0), 0);
    EXPECT_TRUE(m_ui.posted.empty());
    EXPECT_EQ(GetLastCardId(), "");
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(AppCheckInTest, AnOpenRegistrationTakesTheEventFirst)
{
    TakingReceiver receiver;
    GetLiveSocket().SetReceiverWindow(&receiver);
    // The registration gets the event and the phone is told of the success, but no card is
    // reported: a member who is just registering a phone must not be checked in as well.
    HandleLiveData(0, Event("PHONE", "nfc", "04A1B2"));
    EXPECT_EQ(receiver.seenTag, "04A1B2");
    EXPECT_TRUE(m_ui.posted.empty());
    EXPECT_EQ(GetLastCardId(), "");
    auto sent = Notifications();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].payload.find("\"body\":\"Erfolgreich\""), std::string::npos);
    EXPECT_NE(sent[0].payload.find("\"nfcid\":\"04A1B2\""), std::string::npos);

    // A receiver that does not take it leaves the check-in to the terminal.
    receiver.answer = 0;
    HandleLiveData(0, Event("PHONE", "nfc", "04A1B2"));
    EXPECT_EQ(m_ui.posted.size(), 1u);
    EXPECT_EQ(Notifications().size(), 2u);
}

TEST(AppCode, JoinsUserIdsAndTimeInBase64)
{
    const CString code = MakeAppCode(42, "abc", "2024-01-15 10:30:00");
    // Behind "QR" stands the Base64 form of "42.abc.2024-01-15 10:30:00". Parsing returns the
    // middle part, the app user's id.
    EXPECT_EQ(code, "QRNDIuYWJjLjIwMjQtMDEtMTUgMTA6MzA6MDA=");
    EXPECT_EQ(ParseAppCode(code), "abc");
}

TEST_F(AppCheckInTest, NotificationsUseTheStoredKeyAndOnlyHttps)
{
    CUniStammdaten store;
    // The key is kept scrambled in the settings and has to arrive at the service in plain form,
    // replacing the default one.
    store.WriteGlobal(kNotificationApiKeyKey, ScrambleText("k-stored"));
    JsonValue message;
    message.SetString("userId", "abc");
    // This call returns after the service has answered, so the event can be looked up without
    // waiting for the background sender.
    ASSERT_TRUE(SendUserNotification(message));
    ASSERT_EQ(m_notifications.EventsOf("notify").size(), 1u);
    EXPECT_EQ(m_notifications.EventsOf("notify")[0].payload, "k-stored|application/json|{\"userId\":\"abc\"}");

    ASSERT_TRUE(m_notifications.Control("notify", "{\"status\":500}"));
    EXPECT_FALSE(SendUserNotification(message));
    // The request did arrive, which makes it two events; it was the answer 500 that turned the
    // result to false.
    EXPECT_EQ(m_notifications.EventsOf("notify").size(), 2u);

    // The key never travels in the clear; without an address nothing is sent either.
    for (const char* url : {"http://127.0.0.1:9/sendUserNotification", ""}) {
        store.WriteGlobal(kNotificationUrlKey, url);
        EXPECT_FALSE(SendUserNotification(message)) << url;
    }
    // The count still stands at two, so the refusals above happened before anything was sent.
    EXPECT_EQ(m_notifications.EventsOf("notify").size(), 2u);
}

} // namespace
