/*
 * Builds the surroundings a terminal page needs and takes them down again. The constructor
 * prepares a temporary program folder, starts the simulated member service, logs in to it and sets
 * up the relay channels. A test then calls ShowPage before Present or PressTile, which both need
 * the page's window. Relays, member directory, API session and current folder are shared by the
 * whole program, so the destructor puts them back for the next test.
 */
#include "tests/terminal/pages/TerminalPageFixture.h"

#include <filesystem>

#include "data/store/CVarBase.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/VekDaten.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/ApiSession.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "ui/dialogs/factory/ControlFactory.h"

namespace pagetest {

TerminalPageTest::TerminalPageTest()
{
    std::filesystem::create_directory(folder / "daten");
    std::filesystem::create_directory(folder / "bilder");
    SetCurrentFolderForTesting(folder.Path().c_str());
    SetComputerNameForTesting("KASSE-1");
    // The "daten" folder has to exist before the store is pointed into it.
    VekDaten().GetStore().SetFileName((folder / "daten/vek.vdt").c_str());
    EXPECT_TRUE(service.Start(folder.Path()));
    trustedCa.Trust(service.CaFile());
    // The login further down needs all of this first: the running service, its trusted
    // certificate, its host in the settings and the account.
    CUniStammdaten().WriteGlobal(kMakerHostKey, service.Host());
    EXPECT_TRUE(service.AddAccount("studio", "geheim", 4711));
    InstallCloudOfflineNotice(&offlineNotice);
    EXPECT_TRUE(ApiLogin("studio", "geheim", GetApiSession()));
    GetMemberDirectory().Clear();
    NameChannels();
    InstallControlFactory();
}

TerminalPageTest::~TerminalPageTest()
{
    // The page is closed before the window it stands in.
    if (page.m_hWnd) page.DestroyWindow();
    if (window.m_hWnd) window.DestroyWindow();
    SetControlFactory(nullptr);
    GetRelais().ClearAll();
    GetRelais().ResetDefaults();
    GetMemberDirectory().Clear();
    SetLastCardId("");
    // The store is closed here, while its folder still exists; the folder member is destroyed
    // after this body.
    VekDaten().GetStore().Close();
    StopApiPingThread();  // a failed booking starts it; it reaches the fake user interface
    InstallCloudOfflineNotice(nullptr);
    GetApiSession().Clear();
    service.Stop();
    SetComputerNameForTesting("");
    SetCurrentFolderForTesting("");
}

void TerminalPageTest::NameChannels()
{
    Relais& relais = GetRelais();
    for (int i = 0; i < Relais::ChannelCount; ++i) {
        RelaisItem channel;
        if (i < 4) channel.name.Format("Bank %d", i + 1);
        channel.groups.Add(i < 3 ? 4 : 9);
        channel.minimum = 120;
        relais.SetChannelSettings(i, channel);
    }
}

void TerminalPageTest::SetSetting(const char* key, const char* value) { CUniStammdaten().WriteGlobal(key, value); }

void TerminalPageTest::ShowPage(int width, int height)
{
    window.CreateTop(RECT{0, 0, width, height});
    ASSERT_TRUE(page.Create(VekDlg::kTemplateId, &window));
    page.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
    page.ShowWindow(SW_SHOW);
    host.Pump();
}

void TerminalPageTest::PressTile(int index, std::vector<std::function<void(HWND)>> confirmation)
{
    // The script must stand before the click: a confirmation runs its own loop inside the click.
    guitest::ModalScript script(window, std::move(confirmation));
    const RECT r = page.m_tiles.GetTile(index).rect;
    // The middle of the tile, turned into screen coordinates for the click.
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(page.m_tiles.m_hWnd, &at);
    host.Click(at);
    host.Pump();
}

void TerminalPageTest::Present(const char* cardId)
{
    // The message carries no ID, so the card has to be stored before it is sent.
    SetLastCardId(cardId);
    EXPECT_EQ(page.SendMessage(WM_CARD_ID, 0, 0), 1);
    host.Pump();
}

} // namespace pagetest
