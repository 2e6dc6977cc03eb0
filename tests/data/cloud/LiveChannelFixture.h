#pragma once
// The cloud drive's live channel for tests: tools/live_channel.py over TLS with a test CA the HTTP
// settings trust, a program folder made current (the web-socket log goes there) with the setting
// "DriveLiveServiceHost" pointing at the channel, a test clock and a fake user interface that
// records what is posted to the main window.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/cloud/DriveSettings.h"
#include "foundation/settings/CUniStammdaten.h"
#include "platform/Clock.h"
#include "tests/data/cloud/LiveChannelSimulator.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/Eventually.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"

class LiveChannelTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(m_certs.Create(m_folder.string()));
        m_trustedCa.Trust(m_certs.caFile);
        ASSERT_TRUE(m_channel.Start(m_certs.serverCert, m_certs.serverKey));
        SetLiveHost(m_channel.Host());
    }
    void TearDown() override
    {
        m_channel.Stop();
        SettingsFolderTest::TearDown();
    }

    void SetLiveHost(const CString& value)
    {
        CUniStammdaten settings;
        ASSERT_TRUE(settings.WriteGlobal(kDriveLiveServiceHostKey, value));
    }
    // The secure address of the simulated channel.
    CString ChannelUrl() const { return "wss://" + m_channel.Host(); }

    std::string Log() const { return ReadFile((m_folder / "ws-log.txt").string()); }
    bool WaitForLog(const std::string& text, int timeoutMs = 5000) const
    {
        return Eventually([&] { return Log().find(text) != std::string::npos; }, timeoutMs);
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    size_t PostedCount()
    {
        const auto lock = m_ui.Locked();
        return m_ui.posted.size();
    }

    SteppingClock m_clock;
    platform::ScopedClock m_useClock { m_clock };
    platform::ScopedFakeUi m_ui;
    TestCertificates m_certs;
    TrustedTestCa m_trustedCa;
    LiveChannelSimulator m_channel;
};
