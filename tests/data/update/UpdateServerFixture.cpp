/*
 * Builds the surroundings of an update test and takes them down again: a folder tree, environment
 * variables, the product descriptor and a local server that answers from the tree. Tests act on
 * the server by writing files, and read back its request list over HTTP and the installer's starts
 * from a text file. Keys and signatures are made by openssl runs that exchange files in the keys
 * folder. The helpers work on folders and settings that SetUp makes, so it has to run before them.
 */
#include "tests/data/update/UpdateServerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/http/HttpConnection.h"
#include "data/http/HttpSettings.h"
#include "data/update/InstallerSignature.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "platform/profile/AppProfile.h"
#include "tests/support/RunCommand.h"

void UpdateServerTest::SetUp()
{
    // First, since the paths below are built on the base's m_folder.
    SettingsFolderTest::SetUp();
    std::filesystem::create_directories(m_folder / "server" / "download");
    std::filesystem::create_directories(m_folder / "config");
    std::filesystem::create_directories(m_folder / "keys");
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    setenv("FAKE_INSTALLER_RECORD", Path("starts.txt").c_str(), 1);
    GetProductDescriptor().versionProductId = "vek";
    GetProductDescriptor().installerFileName = kInstallerName;
    // A failure leaves SetUp here, before Host() would store the port of a server that isn't
    // running.
    ASSERT_TRUE(server.Start("update_server.py", {"--root", Path("server")}));
    CUniStammdaten().WriteGlobal(kMakerHostKey, Host());
}

void UpdateServerTest::TearDown()
{
    server.Stop();
    tlsServer.Stop();
    // Resets the whole descriptor, so fields set by derived fixtures, such as versionResource, go
    // back too.
    GetProductDescriptor() = ProductDescriptor();
    SetProgramFolder("");
    unsetenv("FAKE_INSTALLER_RECORD");
    unsetenv("XDG_CONFIG_HOME");
    SettingsFolderTest::TearDown();
}

CString UpdateServerTest::Host() const { return ("127.0.0.1:" + std::to_string(server.Port())).c_str(); }

CString UpdateServerTest::StartTlsServer()
{
    // The certificates come first because the server is started with them. The first failure ends
    // the chain, and the caller sees an empty host.
    if (!certs.Create(Path("keys"))
        || !tlsServer.Start("update_server.py",
                            {"--root", Path("server"), "--cert", certs.serverCert, "--key", certs.serverKey}))
        return CString();
    trustedCa.Trust(certs.caFile);
    return ("https://127.0.0.1:" + std::to_string(tlsServer.Port())).c_str();
}

void UpdateServerTest::Serve(const std::string& path, const std::string& bytes) const
{
    // The folder has to exist already; SetUp makes "server" and "server/download".
    WriteFile(Path("server/" + path), bytes);
}

std::vector<std::string> UpdateServerTest::Requests() const
{
    // A connection with default settings of its own, so what a test changes in the shared HTTP
    // settings doesn't reach it.
    HttpConnection connection(false, "127.0.0.1", WORD(server.Port()), "test", HttpSettings());
    HttpRequest request;
    request.path = "control/requests";
    HttpResponse response;
    std::vector<std::string> lines;
    // A server that doesn't answer gives an empty list, just like one without requests, so ask
    // before stopping it.
    if (!connection.Send(request, response))
        return lines;
    std::istringstream in(response.body);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string UpdateServerTest::MakeKey(const std::string& name) const
{
    const std::string secret = Path("keys/" + name + ".key");
    const std::string pub = Path("keys/" + name + ".pub");
    // The public key is written last, so finding it means that the pair is there. Reusing it lets
    // Sign and ConfigureKey work with the same pair under one name.
    if (!std::filesystem::exists(pub)
        && (RunCommand({"openssl", "genpkey", "-algorithm", "ed25519", "-out", secret}) != 0
            || RunCommand({"openssl", "pkey", "-in", secret, "-pubout", "-out", pub}) != 0))
        return {};
    return ReadFile(pub);
}

bool UpdateServerTest::ConfigureKey(const std::string& name) const
{
    const std::string pem = MakeKey(name);
    // A key that couldn't be made is reported as false and leaves the profile as it was.
    return !pem.empty()
        && platform::GetAppProfile().WriteProfileString(kUpdateProfileSection, kInstallerKeyEntry, pem.c_str());
}

std::string UpdateServerTest::Sign(const std::string& name, const std::string& bytes) const
{
    if (MakeKey(name).empty())
        return {};
    // Both files are used again by each call, so the signature is read before the next one
    // overwrites it.
    const std::string input = Path("keys/signed.bin");
    const std::string output = Path("keys/signed.sig");
    WriteFile(input, bytes);
    // -rawin hands over the message itself, as Ed25519 signs that and not a digest made
    // beforehand.
    if (RunCommand({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", Path("keys/" + name + ".key"), "-in", input,
                    "-out", output})
        != 0)
        return {};
    return ReadFile(output);
}

std::string UpdateServerTest::SignRelease(const std::string& name, int version, const std::string& installer) const
{
    // The line feed ends the number. Without it, version 14 with an installer starting with "0"
    // would give the same bytes as version 140 with the rest.
    return Sign(name, std::to_string(version) + "\n" + installer);
}

std::string UpdateServerTest::PlaceInstaller() const
{
    const std::string bytes = ReadFile(FAKE_INSTALLER);
    WriteFile(GetProgramPath(kInstallerName).str(), bytes);
    return bytes;
}

std::vector<std::vector<std::string>> UpdateServerTest::RecordedStarts() const
{
    std::istringstream in(ReadFile(Path("starts.txt")));
    // Begins with one open block, and each "end" opens another. The lines "argc=1" and "end" give
    // two blocks, the second empty, and one remains after the last is dropped; an empty record
    // gives none.
    std::vector<std::vector<std::string>> starts(1);
    for (std::string line; std::getline(in, line);) {
        if (line == "end")
            starts.emplace_back();
        else
            starts.back().push_back(line);
    }
    starts.pop_back();  // the block after the last "end": empty unless a start is still writing
    return starts;
}
