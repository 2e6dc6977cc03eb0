/*
 * Edits the process-wide relay controller in place: a handler opens a choice or a channel dialog,
 * writes the result to the controller, sets m_changed and shows the affected text or tiles again.
 * OnInitDialog first copies the controller's settings into m_opening, the only way back once a
 * handler has written. Closing goes through RelayLetsClose, which reads the address edit and tests
 * a web relay; on a refusal OnOK stays open, while OnCancel writes m_opening back and leaves.
 */
#include "terminal/dialogs/RelaisDlg.h"

#include "devices/relay/Relais.h"
#include "devices/relay/WebRelay.h"
#include "foundation/settings/Branding.h"
#include "foundation/translation/Translation.h"
#include "platform/ShellOpen.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "platform/gui/WinControls.h"
#include "terminal/dialogs/LinkPopup.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/PopupItemList.h"
#include "ui/text/WebLinkAddress.h"

namespace {

enum ControlId : UINT {
    kPortLabel = 1001,
    kPortLink = 1008,
    kFeeLink = 1009,
    kFreeUseLink = 1018,
    kTiles = 1023,
    // The tiles' ids run without a gap, one for each channel, so that a command's channel index is
    // its id minus kFirstTile: 1026 is index 2, the third channel.
    kFirstTile = 1024,
    kLastTile = 1031,
    kDriverLink = 1045,
    kAddressEdit = 1046,
    kAddressExample = 1047,
    kConfigureLink = 1048,
    kManualLink = 1049,
};

enum TextId : UINT {
    kComPortText = 138,
    kUnnamedChannelText = 156,
    kNoPortText = 157,
    kPortLabelText = 180,
    kAddressLabelText = 181,
    kRelayRefusedText = 182,
    kRelaySilentText = 183,
    // The drivers' names follow each other from here, so driver 2 has text 1090.
    kFirstDriverText = 1088,
};

constexpr UINT kTileStrip = 323;
constexpr int kTileImageSize = 48;
constexpr int kTileColumns = 4;
constexpr int kUnnamedTileImage = 1;
constexpr int kNamedTileImage = 2;
constexpr int kDriverCount = 3;
constexpr int kHighestPort = 20;
constexpr COLORREF kLabelColor = 0x5A5A5A;

// Opens the address in the default browser when it is an http address with a host; whatever
// the staff typed reaches the opener as its one argument, never a shell.
void OpenWebAddress(const CString& address)
{
    CString checked;
    if (WebLinkAddress(address, checked)) platform::OpenWithShell(checked);
}

void ShowRelayBox(UINT textId) { ShowMessageBoxIds(textId, 0, MB_ICONWARNING); }

} // namespace

BEGIN_MESSAGE_MAP(RelaisDlg, CNewDialog)
    ON_COMMAND_RANGE(kFirstTile, kLastTile, &RelaisDlg::OnChannel)
    ON_COMMAND(kPortLink, &RelaisDlg::OnPort)
    ON_COMMAND(kDriverLink, &RelaisDlg::OnDriver)
    ON_CONTROL(EN_KILLFOCUS, kAddressEdit, &RelaisDlg::OnAddressChanged)
    ON_COMMAND(kConfigureLink, &RelaisDlg::OnConfigureRelay)
    ON_COMMAND(kManualLink, &RelaisDlg::OnRelayManual)
    ON_COMMAND(kFreeUseLink, &RelaisDlg::OnFreeUses)
    ON_COMMAND(kFeeLink, &RelaisDlg::OnFee)
END_MESSAGE_MAP()

void RelaisDlg::DoDataExchange(CDataExchange* dx)
{
    // Both directions go through the controller: showing fills the edit from it, saving writes the
    // edit's text to it at once. An UpdateData(TRUE) therefore changes the live setting, not a
    // member of the dialog.
    Relais& relais = GetRelais();
    CString address = relais.GetWebRelayAddress();
    DDX_Text(dx, kAddressEdit, address);
    if (dx->m_bSaveAndValidate) relais.SetWebRelayAddress(address);
}

BOOL RelaisDlg::OnInitDialog()
{
    const Relais& relais = GetRelais();
    // The copy is taken before the base class and the handlers run, so that it holds the settings
    // as the caller left them.
    m_opening.driverType = relais.GetDriverType();
    m_opening.comPort = relais.GetComPort();
    m_opening.address = relais.GetWebRelayAddress();
    m_opening.freeUses = relais.GetFreeUses();
    m_opening.freeUsePeriod = relais.GetFreeUsePeriod();
    m_opening.channels = relais.GetChannels();
    CNewDialog::OnInitDialog();

    if (m_tiles.SubclassDlgItem(kTiles, this)) {
        // These are dialog units; MapDialogRect turns them into pixels for the dialog's font, and
        // only right and bottom are read afterwards.
        RECT gaps{0, 0, 10, 8};
        RECT margins{0, 0, 2, 2};
        MapDialogRect(&gaps);
        MapDialogRect(&margins);
        m_tiles.m_background = m_panelBackground;
        m_tiles.m_columns = kTileColumns;
        m_tiles.m_imageSource = kTileStrip;
        m_tiles.m_stripImageSize = kTileImageSize;
        m_tiles.m_imageSize = kTileImageSize;
        m_tiles.m_gapX = gaps.right;
        m_tiles.m_gapY = gaps.bottom;
        m_tiles.m_marginX = margins.right;
        m_tiles.m_marginY = margins.bottom;
        // A click on a tile comes to this dialog as a command, which the range in the message map
        // hands to OnChannel.
        m_tiles.m_commandTarget = this;
    }
    UpdatePortText();
    UpdateFreeUseText();
    UpdateFeeText();
    UpdateDriverText();
    UpdateDriverControls();
    BuildTiles();
    m_panelText = kLabelColor;
    return TRUE;
}

void RelaisDlg::BuildTiles()
{
    // The tile control has no window when OnInitDialog could not subclass it; the dialog then goes
    // on without tiles.
    if (!m_tiles.m_hWnd) return;
    // Drawing is off while the tiles are replaced, so that no half-filled list is painted;
    // RedrawWindow then shows the finished one.
    m_tiles.SendMessage(WM_SETREDRAW, FALSE);
    m_tiles.m_items.RemoveAll();
    const auto channels = GetRelais().GetChannels();
    for (int i = 0; i < Relais::ChannelCount; ++i) {
        const CString& name = channels[static_cast<size_t>(i)].name;
        // A channel without a name is shown by its number, counted from 1, and with a picture of
        // its own: index 0 gets the text for channel 1.
        const CString caption = name.IsEmpty() ? LoadFormattedText(kUnnamedChannelText, i + 1) : name;
        m_tiles.AddItem(kFirstTile + static_cast<UINT>(i), caption, name.IsEmpty() ? kUnnamedTileImage : kNamedTileImage);
    }
    m_tiles.SendMessage(WM_SETREDRAW, TRUE);
    m_tiles.RedrawWindow();
}

void RelaisDlg::OnChannel(UINT command)
{
    const int index = static_cast<int>(command - kFirstTile);
    // The channel dialog works on a copy, so leaving it without a change writes nothing to the
    // controller.
    RelaisItem channel = GetRelais().GetChannel(index);
    if (!channel.Edit(this)) return;
    GetRelais().SetChannelSettings(index, channel);
    m_changed = true;
    BuildTiles();
}

void RelaisDlg::OnDriver()
{
    PopupItemList list;
    for (int driver = 0; driver < kDriverCount; ++driver) list.AddItem(kFirstDriverText + static_cast<UINT>(driver), static_cast<DWORD>(driver));
    int driver = 0;
    if (!ChooseAtLink(*this, kDriverLink, list, driver)) return;
    // The driver has to be set before the two updates, as both read it back from the controller.
    GetRelais().SetDriverType(driver);
    UpdateDriverText();
    UpdateDriverControls();
    m_changed = true;
}

void RelaisDlg::OnPort()
{
    PopupItemList list;
    list.AddItem(kNoPortText, 0);
    AddPopupText(list, "", POPUP_ITEM_SEPARATOR);
    for (int port = 1; port <= kHighestPort; ++port) AddPopupText(list, LoadFormattedText(kComPortText, port), static_cast<DWORD>(port));
    int port = 0;
    if (!ChooseAtLink(*this, kPortLink, list, port)) return;
    GetRelais().SetComPort(port);
    m_changed = true;
    UpdatePortText();
}

void RelaisDlg::OnAddressChanged()
{
    // UpdateData overwrites the controller's address through DoDataExchange, so the old one must
    // be read first; otherwise an edit could not be told from a mere loss of focus.
    const CString before = GetRelais().GetWebRelayAddress();
    if (UpdateData(TRUE) && GetRelais().GetWebRelayAddress() != before) m_changed = true;
}

void RelaisDlg::OnConfigureRelay() { OpenWebAddress("http://" + GetRelais().GetWebRelayAddress()); }

void RelaisDlg::OnRelayManual() { OpenWebAddress("http://" + GetMakerHost() + "/download/webrelais.pdf"); }

bool RelaisDlg::RelayLetsClose()
{
    // Read as when the address edit loses the focus: an address typed just before closing
    // counts as a change too, so that the caller saves it.
    OnAddressChanged();
    Relais& relais = GetRelais();
    const CString address = relais.GetWebRelayAddress();
    // Only the web relay driver with an address has something to test; in other cases the dialog
    // closes without a question to the network.
    if (relais.GetDriverType() != Relais::WebRelay || address.IsEmpty()) return true;
    switch (SwitchWebRelay(address, relais.GetWebRelayPassword(), 0)) {
    case WebRelayAnswer::Switched:
        return true;
    case WebRelayAnswer::Refused:
        ShowRelayBox(kRelayRefusedText);
        return false;
    case WebRelayAnswer::NoAnswer:
    case WebRelayAnswer::ErrorStatus:  // no relay answers at that address
        break;
    }
    ShowRelayBox(kRelaySilentText);
    return true;
}

void RelaisDlg::OnOK()
{
    if (RelayLetsClose()) EndDialog(IDOK);
}

void RelaisDlg::OnCancel()
{
    if (RelayLetsClose()) {
        // Esc keeps the changes when the relay does not refuse: they are in the controller
        // already, so the dialog ends just as OnOK ends it.
        EndDialog(IDOK);
        return;
    }
    // A relay that refuses does not hold the staff here: they leave with the settings as the
    // dialog found them.
    Relais& relais = GetRelais();
    relais.SetDriverType(m_opening.driverType);
    relais.SetComPort(m_opening.comPort);
    relais.SetWebRelayAddress(m_opening.address);
    relais.SetFreeUses(m_opening.freeUses);
    relais.SetFreeUsePeriod(m_opening.freeUsePeriod);
    for (int i = 0; i < Relais::ChannelCount; ++i) relais.SetChannelSettings(i, m_opening.channels[static_cast<size_t>(i)]);
    // The controller is back at its opening state, so the caller has nothing to save. A fee set
    // meanwhile is not taken back, as it is no part of m_opening.
    m_changed = false;
    EndDialog(IDCANCEL);
}

void RelaisDlg::UpdateDriverText()
{
    const int driver = GetRelais().GetDriverType();
    SetLinkText(*this, kDriverLink, TextFromId(kFirstDriverText + static_cast<UINT>(driver)), true);
}

void RelaisDlg::UpdatePortText()
{
    const int port = GetRelais().GetComPort();
    SetLinkText(*this, kPortLink, port == 0 ? TextFromId(kNoPortText) : LoadFormattedText(kComPortText, port), true);
}

void RelaisDlg::UpdateDriverControls()
{
    const bool webRelay = GetRelais().GetDriverType() == Relais::WebRelay;
    for (UINT id : {kAddressEdit, kAddressExample, kConfigureLink, kManualLink})
        if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(webRelay ? SW_SHOW : SW_HIDE);
    // The port link and the address controls exclude each other, while the label stays visible and
    // is only reworded.
    if (CWnd* port = GetDlgItem(kPortLink)) port->ShowWindow(webRelay ? SW_HIDE : SW_SHOW);
    SetDlgItemText(kPortLabel, TextFromId(webRelay ? kAddressLabelText : kPortLabelText));
    if (CWnd* configure = GetDlgItem(kConfigureLink)) configure->EnableWindow(!GetRelais().GetWebRelayAddress().IsEmpty());
}
