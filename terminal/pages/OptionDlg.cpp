/*
 * Builds the settings page from two groups of tiles, one for sunbeds and one for drinks, and
 * answers their commands with dialogs, messages to the main window or the manual. Both groups are
 * filled from the same table, and ShowMode enables the one that fits the current terminal type;
 * SwitchMode changes that type and refreshes the page. The relay settings need a fixed order of
 * question, worker stop, editing, saving and worker start. Start, language change and exit are
 * posted to the main window, so that the page's handler has returned before they are acted on.
 */
#include "terminal/pages/OptionDlg.h"

#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "devices/relay/Relais.h"
#include "devices/webapi/GroupList.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/translation/Translation.h"
#include "platform/ShellOpen.h"
#include "platform/UiServices.h"
#include "platform/gui/window/CWinApp.h"
#include "terminal/dialogs/ClouddriveDlg.h"
#include "terminal/dialogs/LeserDlg.h"
#include "terminal/dialogs/RelaisDlg.h"
#include "terminal/dialogs/TerminalOptions.h"
#include "ui/bars/MetroBarItem.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace {

constexpr UINT kTestCommand = 32772;
constexpr UINT kCardReaderCommand = 32780;
constexpr UINT kRelaisCommand = 32784;
constexpr UINT kCloudAccountCommand = 32788;
// Shares its name with CMainFrame::kTerminalCommand but not its value: 32794 opens the terminal
// settings here, while the frame's 32774, below as kShowTerminalCommand, shows the terminal page.
// Swapping them would make a tile do the other's work.
constexpr UINT kTerminalCommand = 32794;
constexpr UINT kStartCommand = 32796;
constexpr UINT kManualCommand = 32798;
constexpr UINT kLanguageCommand = 53252;
constexpr UINT kBackCommand = 53262;
constexpr UINT kAboutCommand = 57664;
constexpr UINT kShowTerminalCommand = 32774;   // to the main window
constexpr UINT kLanguageChangedCommand = 53260;

constexpr UINT kDrinksText = 175;
constexpr UINT kSunbedText = 179;
constexpr UINT kSafetyNoticeText = 184;
constexpr UINT kUnnamedChannelText = 156;  // "Gerät %d"
constexpr UINT kDevicesRunningText = 2102;  // the running devices would go off: open anyway?
constexpr UINT kTileImages = 324;

struct Tile {
    UINT command;  // 0: an empty tile
    int image;
};
// Eleven entries for a control with 3 columns: at three to a row, the empty entries 7 to 9 form a
// blank row between the settings and the last two, start and exit.
constexpr Tile kTiles[] = {
    {kTerminalCommand, 0}, {kCardReaderCommand, 1}, {kRelaisCommand, 2}, {kCloudAccountCommand, 3},
    {kLanguageCommand, 4}, {kManualCommand, 7},     {0, -1},             {0, -1},
    {0, -1},               {kStartCommand, 5},      {ID_APP_EXIT, 6},
};

CString Text(UINT id)
{
    CString text;
    LoadText(text, id);
    return text;
}

// The device control stops every channel while it is open. With a channel in its cycle the
// staff are asked first, with the devices named; true when the control may open.
bool MayStopRunningDevices()
{
    CString names;
    // A copy of the channels, so that the whole loop judges one state even while the worker goes
    // on.
    const auto channels = GetRelais().GetChannels();
    for (int i = 0; i < Relais::ChannelCount; ++i) {
        const RelaisItem& channel = channels[static_cast<size_t>(i)];
        if (channel.state == RelaisItem::Off) continue;
        if (!names.IsEmpty()) names += ", ";
        // Channels count from 0 in the code and from 1 on the screen: a running channel 0 named
        // "Solar" and a nameless channel 2 give "Solar, Gerät 3".
        names += channel.name.IsEmpty() ? LoadFormattedText(kUnnamedChannelText, i + 1) : channel.name;
    }
    // With nothing running there is no question. Otherwise an answer other than Yes keeps the
    // control shut.
    if (names.IsEmpty()) return true;
    return platform::UiMessageBox(LoadFormattedText(kDevicesRunningText, names), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

BEGIN_MESSAGE_MAP(OptionDlg, CMainChildDlg)
    ON_COMMAND(kTestCommand, &OptionDlg::OnTest)
    ON_COMMAND(kCardReaderCommand, &OptionDlg::OnCardReader)
    ON_COMMAND(kRelaisCommand, &OptionDlg::OnRelais)
    ON_COMMAND(kLanguageCommand, &OptionDlg::OnLanguage)
    ON_COMMAND(kCloudAccountCommand, &OptionDlg::OnCloudAccount)
    ON_COMMAND(kTerminalCommand, &OptionDlg::OnTerminal)
    ON_COMMAND(OptionDlg::kSunbedHeadingId, &OptionDlg::OnSunbedMode)
    ON_COMMAND(OptionDlg::kDrinksHeadingId, &OptionDlg::OnDrinksMode)
    ON_COMMAND(kStartCommand, &OptionDlg::OnStart)
    ON_COMMAND(kManualCommand, &OptionDlg::OnManual)
END_MESSAGE_MAP()

OptionDlg::OptionDlg() : CMainChildDlg(kTemplateId)
{
    m_menuId = kNoMenu;
    // Back (image only), an empty entry and the about box (image only) at the right end.
    for (const auto& [command, flags, noLabel] : {std::tuple{kBackCommand, 0u, 1u}, std::tuple{0u, METRO_ITEM_ALIGN_RIGHT, 0u},
                                                   std::tuple{kAboutCommand, METRO_ITEM_ALIGN_RIGHT, 1u}}) {
        // The three arrays run in parallel: one entry goes into each per turn, so that an index
        // means the same toolbar item in all three.
        m_toolbarCommands.Add(command);
        m_itemFlags.Add(flags);
        m_noLabelFlags.Add(noLabel);
    }
}

OptionDlg::~OptionDlg() = default;

BOOL OptionDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    const struct {
        UINT id;
        COLORREF link;
    } headings[] = {{kSunbedHeadingId, 0xF0BEA0}, {kDrinksHeadingId, 0xFFBEA0}};
    for (const auto& heading : headings) {
        // The cast gives null for a missing control as well as for one of another class; that
        // heading then keeps its plain look.
        auto* markup = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(static_cast<int>(heading.id)));
        if (!markup) continue;
        markup->m_textSize = UnscaleForDpi(240, 200);
        markup->m_linkColor = heading.link;
    }
    SetUpTiles(m_sunbedTiles, kSunbedTilesId);
    SetUpTiles(m_drinksTiles, kDrinksTilesId);
    // Comes after both SetUpTiles calls, because ShowMode enables or disables just those tile
    // controls that have a window.
    ShowMode();
    return TRUE;
}

void OptionDlg::SetUpTiles(CMetroStartCtrl2& tiles, UINT id)
{
    // On failure the control has no window, and ShowMode passes over it; the page still opens with
    // the other group.
    if (!tiles.SubclassDlgItem(id, this)) return;
    const CSize base = GetDialogBaseUnits();
    // Converts dialog units to pixels, a quarter of the base width across and an eighth of the
    // base height down. With a base of 8 by 16, a gap of 10 across becomes 20 pixels and one of 8
    // down becomes 16. If the base is 0, the units are taken as pixels.
    const auto horizontal = [&](int units) { return base.cx ? units * base.cx / 4 : units; };
    const auto vertical = [&](int units) { return base.cy ? units * base.cy / 8 : units; };
    tiles.m_background = m_panelBackground;
    tiles.m_columns = 3;
    tiles.m_imageSource = kTileImages;
    tiles.m_stripImageSize = 64;
    tiles.m_imageSize = 64;
    tiles.m_gapX = horizontal(10);
    tiles.m_gapY = vertical(8);
    tiles.m_marginX = horizontal(2);
    tiles.m_marginY = vertical(2);
    // Tile commands come to this page, to its message map and OnCommand, rather than straight to
    // the main window.
    tiles.m_commandTarget = this;
    for (const Tile& tile : kTiles) {
        if (tile.command != 0)
            tiles.AddCommandItem(tile.command, tile.image);
        else
            tiles.AddItem(0, CString(), -1);
    }
}

void OptionDlg::ShowMode()
{
    const bool drinks = GetTerminalType() == kDrinksTerminal;
    // The active mode's heading is plain text and the other one a link, so that a click is offered
    // just for the mode that can be switched to.
    const auto heading = [](UINT text, bool active) {
        return active ? "<h1>" + Text(text) : "<h1><link>" + Text(text) + "</link>";
    };
    SetDlgItemText(static_cast<int>(kSunbedHeadingId), heading(kSunbedText, !drinks));
    SetDlgItemText(static_cast<int>(kDrinksHeadingId), heading(kDrinksText, drinks));
    if (m_sunbedTiles.m_hWnd) m_sunbedTiles.EnableWindow(!drinks);
    if (m_drinksTiles.m_hWnd) m_drinksTiles.EnableWindow(drinks);
}

void OptionDlg::SwitchMode(int type)
{
    Stammdaten settings;
    // Compares with the stored type, so a click that changes nothing writes nothing.
    if (settings.GetTerminalTyp() == type) return;
    // Must precede ShowMode, which reads the type back through GetTerminalType.
    SetTerminalType(type);
    settings.WriteGlobalInt("TerminalTyp", type);
    ShowMode();
}

void OptionDlg::OnSunbedMode() { SwitchMode(kSunbedTerminal); }

void OptionDlg::OnDrinksMode() { SwitchMode(kDrinksTerminal); }

void OptionDlg::OnTest()
{
    RelaisItem channel = GetRelais().GetChannel(0);
    channel.Edit(this);
}

void OptionDlg::OnCardReader() { RunCardReaderSettings(this); }

void OptionDlg::OnRelais()
{
    // A refusal leaves before the worker is touched, so the running devices carry on.
    if (!MayStopRunningDevices()) return;
    // Loaded while the worker still runs, so that the time it takes does not lengthen the stop.
    GetGroupList().Load();
    Relais& relais = GetRelais();
    // From here to StartWorker there is no return: a new early exit in between would leave the
    // relays without their worker.
    relais.StopWorker();
    if (GetTerminalType() == kDrinksTerminal) {
        if (relais.EditDrinksSettings(this)) relais.SaveSettings();
    } else {
        RelaisDlg dialog(this);
        dialog.DoModal();
        // The dialog's own changed flag decides about saving, not the result of DoModal.
        if (dialog.IsChanged()) relais.SaveSettings();
        Stammdaten settings;
        // A one-time notice for sunbed terminals: showing it sets the stored flag to 0. It comes
        // before StartWorker, so the worker waits until it has been dealt with.
        if (settings.GetSolarHinweis() != 0) {
            ShowMessageBoxById(kSafetyNoticeText, MB_ICONINFORMATION, 0);
            settings.WriteLocalInt("SolarHinweis", 0);
        }
    }
    relais.StartWorker();
}

void OptionDlg::OnLanguage()
{
    // A product without a language file offers no choice, and the tile does nothing.
    const CString& file = GetProductDescriptor().languageFile;
    if (file.IsEmpty()) return;
    if (ChooseLanguage(file, this))
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kLanguageChangedCommand, 0);
}

void OptionDlg::OnCloudAccount() { RunCloudAccountSettings(this); }

void OptionDlg::OnTerminal() { EditTerminalSettings(this); }

void OptionDlg::OnStart()
{
    // Arrives at CMainFrame::OnTerminal, which replaces this page with the terminal page.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kShowTerminalCommand, 0);
}

// The exit tile posts its command to the page. It goes on to the main window, whose command
// routing ends the program: from the main window's queue, so that the page, which goes with the
// frame, is not inside a handler of its own then. Only a command sent to the page itself is
// passed on; the frame's own routing of the command through the page ends at the application.
BOOL OptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A non-zero lParam would mean a notification from a control; that goes the normal way through
    // the base.
    if (LOWORD(wParam) == ID_APP_EXIT && lParam == 0) {
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
        return TRUE;
    }
    return CMainChildDlg::OnCommand(wParam, lParam);
}

void OptionDlg::OnManual()
{
    // The language code picks the file: "en" gives manual/manual_en.pdf. For a language without a
    // manual of its own the German one is opened.
    CString path = GetCurrentFolderPath(FormatString("manual/manual_%s.pdf", GetLanguageCode(-1).GetString()));
    if (!FileExists(path)) path = GetCurrentFolderPath("manual/manual_de.pdf");
    platform::OpenWithShell(path);
}
