/*
 * Checks that stopping a notification sender does not wait for a server that stays silent. The
 * fixture runs a local HTTPS server, trusts its test CA and stores the address in the global
 * settings before a sender exists. The test then stops the sender while its first message is under
 * way and looks at the counters and the time taken.
 */
#include "devices/live/UserNotificationSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "devices/live/LiveServiceSettings.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/json/JsonValue.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/TempDir.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"

namespace {

using namespace std::chrono;

// A notification function that reads every request and never answers.
class SilentNotificationTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(m_certs.Create(m_certFolder.Path()));
        ASSERT_TRUE(m_server.Start("https_test_server.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey}));
        m_trustedCa.Trust(m_certs.caFile);
        const std::string url = "https://127.0.0.1:" + std::to_string(m_server.Port()) + "/silent";
        CUniStammdaten().WriteGlobal(kNotificationUrlKey, url.c_str());
    }

    platform::TempDir m_certFolder;
    TestCertificates m_certs;
    SimulatorProcess m_server;
    TrustedTestCa m_trustedCa;
};

TEST_F(SilentNotificationTest, StopAbortsTheSendUnderWayAndDropsTheQueue)
{
    auto sender = std::make_unique<UserNotificationSender>();
    JsonValue message;
    message.SetString("userId", "abc");
    ASSERT_TRUE(sender->Queue(message));
    ASSERT_TRUE(sender->Queue(message));
    EXPECT_FALSE(sender->WaitUntilIdle(500)) << "the first message waits for its answer";

    const auto start = steady_clock::now();
    sender->Stop();
    // Two messages were queued but one failure is counted: the second is dropped without counting
    // as failed or sent.
    EXPECT_EQ(sender->GetFailedCount(), 1);
    EXPECT_EQ(sender->GetSentCount(), 0);
    // The destructor runs inside the measured second too, so it must not wait for the answer
    // either.
    sender.reset();
    EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
}

} // namespace
