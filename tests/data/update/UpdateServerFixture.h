#pragma once
// The simulated update server (tools/update_server.py) for the update's tests. UpdateServerTest
// gives each test a fresh program folder whose maker host points at a plain-HTTP server serving
// the folder's "server/" tree, a settings folder of its own ($XDG_CONFIG_HOME) for the
// application profile, the product descriptor's "vek" and "vekupd.exe", and Ed25519 keys and
// signatures made with the openssl command.
//
//   TEST_F(UpdateServerTest, Example) {
//       Serve("getversion.php", "<html><body>version=140\n</body></html>");
//       ASSERT_TRUE(ConfigureKey("maker"));
//       ... FindNewerVersion(132, version, size) ...
//       EXPECT_EQ(Requests().size(), 1u);
//   }
#include <string>
#include <vector>

#include "platform/CString.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"

class UpdateServerTest : public SettingsFolderTest {
protected:
    static constexpr const char* kInstallerName = "vekupd.exe";

    void SetUp() override;
    void TearDown() override;

    // "127.0.0.1:<port>" of the plain server.
    CString Host() const;
    // Starts a second server over TLS on the same files, the HTTP client trusting its CA;
    // "https://127.0.0.1:<port>".
    CString StartTlsServer();
    // Writes a file the servers answer at "/<path>".
    void Serve(const std::string& path, const std::string& bytes) const;
    // "<path with query> <User-Agent>" of every request the plain server answered.
    std::vector<std::string> Requests() const;

    // Makes an Ed25519 key pair named name (once) in the test's folder; the public key's PEM.
    std::string MakeKey(const std::string& name) const;
    // Stores the public key of name in the profile as the installer key.
    bool ConfigureKey(const std::string& name) const;
    // The raw Ed25519 signature of key name over bytes, made with openssl pkeyutl.
    std::string Sign(const std::string& name, const std::string& bytes) const;
    // The signature the maker makes for a release: over the version's line and the installer.
    std::string SignRelease(const std::string& name, int version, const std::string& installer) const;

    // The fake installer (it records its starts, RecordedStarts) as the downloaded installer in
    // the program folder, and its bytes.
    std::string PlaceInstaller() const;
    // The blocks the fake installer recorded, one per start, each its "name=value" lines.
    std::vector<std::vector<std::string>> RecordedStarts() const;

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    SimulatorProcess server;
    SimulatorProcess tlsServer;
    TestCertificates certs;
    TrustedTestCa trustedCa;
};
