#pragma once
// The terminal page on the off-screen host against the simulated member service: a fresh
// program folder with its settings and usage-record store, the service with an account the
// terminal is logged in with, eight relay channels as a test sets them, and the page shown
// full screen in a top-level window.
#include <functional>
#include <string>
#include <vector>

#include "devices/relay/Relais.h"
#include "devices/serial/Leser.h"
#include "platform/Messages.h"
#include "terminal/pages/VekDlg.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TrustedTestCa.h"
#include "tests/ui/UiTestSupport.h"

namespace pagetest {

using Row = MemberService::Row;

inline Row Member(const char* id, const char* ausweis, const char* typ = "0", const char* grp = "4")
{
    return {{"id", id}, {"ausweis", ausweis}, {"parseid", ""}, {"standort", "1"}, {"typ", typ}, {"grp", grp}};
}

class TerminalPageTest : public uitest::UiTest {
protected:
    TerminalPageTest();
    ~TerminalPageTest() override;

    // Channels 1-3 "Bank 1".."Bank 3" for group 4, channel 4 "Bank 4" for group 9, the rest
    // without a name; a minimum use of 120 seconds.
    void NameChannels();
    void SetSetting(const char* key, const char* value);
    // The page in a window of the size, shown and painted.
    void ShowPage(int width = 1024, int height = 768);
    // The card reader read the ID: the page gets WM_CARD_ID and runs the check-in it posts.
    void Present(const char* cardId);
    // Taps the tile; the steps run in the start confirmation's modal loop (none: no dialog).
    void PressTile(int index, std::vector<std::function<void(HWND)>> confirmation = {});
    size_t MemberRequests() { return service.Requests("member.php").size(); }
    std::string Tile(int index) { return std::string(page.m_tiles.GetTile(index).text); }
    std::string Notice() const { return std::string(page.m_noticeText); }

    platform::TempDir folder;  // the program folder, with "daten"
    MemberService service;
    TrustedTestCa trustedCa;
    platform::ScopedFakeUi ui;
    RecordingOfflineNotice offlineNotice;
    guitest::ProbeWnd window;
    VekDlg page;
};

} // namespace pagetest
