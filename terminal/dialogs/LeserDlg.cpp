/*
 * Finds the card reader by listening on many COM ports at once: the dialog opens a reader on each
 * port of its range except the relay's, and a WM_CARD_ID message then selects the port it names.
 * Live events of class "nfc" fill in the NFC id in a similar way. The choices stay in members
 * until OnOK writes them to the local settings. RunCardReaderSettings closes the shared reader
 * before the dialog and opens it again afterwards.
 */
#include "terminal/dialogs/LeserDlg.h"

#include "devices/Stammdaten.h"
#include "devices/live/AppCheckIn.h"
#include "devices/live/LiveSocket.h"
#include "devices/relay/Relais.h"
#include "foundation/json/JsonValue.h"
#include "foundation/translation/Translation.h"
#include "platform/Messages.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "terminal/dialogs/LinkPopup.h"
#include "ui/dialogs/PopupItemList.h"

namespace {

constexpr UINT kNoReaderText = 137;
constexpr UINT kComEntryText = 138;
constexpr UINT kDetectedText = 139;
constexpr UINT kBaudText = 185;
constexpr UINT kPortText = 188;

// The COM port the relay controller's serial driver holds, 0 when it drives no serial port.
int RelayComPort()
{
    // A serial port can be held open only once, so OpenReaders leaves this one out. With a serial
    // driver on port 3 the result is 3; the 0 for other drivers matches no port, as the loop
    // starts at 1.
    Relais& relay = GetRelais();
    const int driver = relay.GetDriverType();
    const bool serial = driver == Relais::SerialBoard || driver == Relais::ChannelRelays;
    return serial && relay.GetComPort() > 0 ? relay.GetComPort() : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(LeserDlg, CNewDialog)
    ON_COMMAND(LeserDlg::kPortLinkId, &LeserDlg::OnChoosePort)
    ON_COMMAND(LeserDlg::kBaudLinkId, &LeserDlg::OnChooseBaudRate)
    ON_MESSAGE(WM_CARD_ID, &LeserDlg::OnCardId)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LIVE_DATA, &LeserDlg::OnLiveData)
END_MESSAGE_MAP()

LeserDlg::LeserDlg(CWnd* parent) : CNewDialog(IDD, parent)
{
    Stammdaten settings;
    m_port = settings.GetLeser();
    m_baudRate = settings.GetBaudrate();
    m_nfcId = settings.GetNfcId();
}

// Also covers a dialog object whose window was never created and so never got OnDestroy.
LeserDlg::~LeserDlg() { CloseReaders(); }

BOOL LeserDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    OpenReaders();
    ShowPortText();
    ShowBaudText();
    GetLiveSocket().SetReceiverWindow(this);
    return TRUE;
}

void LeserDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, kNfcIdEditId, m_nfcId);
}

void LeserDlg::OpenReaders()
{
    const int relayPort = RelayComPort();
    for (int port = 1; port <= kPortCount; ++port) {
        Leser& reader = m_readers[size_t(port - 1)];
        // This also runs after a new baud rate, when the readers are already open, so each is
        // closed before it gets the rate and is opened again.
        reader.Close();
        reader.SetBaudRate(m_baudRate);
        if (port != relayPort)
            reader.Open(port, true);
    }
}

void LeserDlg::CloseReaders()
{
    for (Leser& reader : m_readers)
        reader.Close();
}

void LeserDlg::ShowPortText()
{
    SetLinkText(*this, kPortLinkId, m_port == 0 ? TextFromId(kNoReaderText) : LoadFormattedText(kPortText, m_port),
                false);
}

void LeserDlg::ShowBaudText() { SetLinkText(*this, kBaudLinkId, LoadFormattedText(kBaudText, m_baudRate), false); }

void LeserDlg::OnChoosePort()
{
    PopupItemList list;
    list.AddItem(kNoReaderText, 0);
    list.AddItem(0, POPUP_ITEM_SEPARATOR);
    for (int port = 1; port <= kPortCount; ++port)
        AddPopupText(list, LoadFormattedText(kComEntryText, port), DWORD(port));
    if (!ChooseAtLink(*this, kPortLinkId, list, m_port))
        return;
    // The trial readers do not depend on m_port, so choosing a port needs no reopening, unlike a
    // new baud rate.
    ShowPortText();
}

void LeserDlg::OnChooseBaudRate()
{
    PopupItemList list;
    for (int rate : kBaudRates)
        AddPopupText(list, LoadFormattedText(kBaudText, rate), DWORD(rate));
    if (!ChooseAtLink(*this, kBaudLinkId, list, m_baudRate))
        return;
    ShowBaudText();
    OpenReaders();
}

LRESULT LeserDlg::OnCardId(WPARAM wParam, LPARAM)
{
    // The message's wParam is taken as the port number: a card read on port 4 sets the link to
    // port 4, but only OK stores it.
    m_port = static_cast<int>(wParam);
    ShowPortText();
    SetDlgItemText(kStatusId, "<b>" + LoadFormattedText(kDetectedText, m_port));
    return 0;
}

LRESULT LeserDlg::SendLiveData(JsonValue& event)
{
    // SendMessage returns only after OnLiveData has finished, so the pointer to the caller's event
    // stays valid for the whole call, even from another thread.
    return SendMessage(WM_LIVE_DATA, 0, reinterpret_cast<LPARAM>(&event));
}

LRESULT LeserDlg::OnLiveData(WPARAM, LPARAM lParam)
{
    // The event stays the sender's.
    const auto* event = reinterpret_cast<const JsonValue*>(lParam);
    // The result tells the sender whether the event was used: 0 for a missing event or another
    // class, 1 once the id is taken.
    if (!event || event->Get("class").GetText().CompareNoCase("nfc") != 0)
        return 0;
    UpdateData(TRUE);
    // The id is set between the two exchanges, because a read after it would replace it with the
    // edit's old text.
    m_nfcId = event->Get("op").GetText();
    UpdateData(FALSE);
    return 1;
}

void LeserDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    Stammdaten settings;
    settings.WriteLocalInt("Leser", m_port);
    settings.WriteLocalInt("Baudrate", m_baudRate);
    settings.WriteLocal("NfcId", m_nfcId);
    // The running program's id is replaced along with the stored one.
    GetTerminalNfcId() = m_nfcId;
    EndDialog(IDOK);
}

void LeserDlg::OnDestroy()
{
    // Another window may have registered since, and its registration must not be removed.
    if (GetLiveSocket().GetReceiverWindow() == this)
        GetLiveSocket().SetReceiverWindow(nullptr);
    // The dialog object outlives its window in RunCardReaderSettings, so waiting for the
    // destructor would keep the ports busy while the shared reader is opened there.
    CloseReaders();
    CNewDialog::OnDestroy();
}

void RunCardReaderSettings(CWnd* page)
{
    Leser& reader = GetCardReader();
    // The shared reader has to release its port first, otherwise the dialog could not listen on
    // it.
    reader.Close();
    LeserDlg dialog(page);
    dialog.DoModal();
    // Port 0 stands for no reader and leaves the shared one closed.
    if (dialog.m_port > 0) {
        reader.SetBaudRate(dialog.m_baudRate);
        reader.Open(dialog.m_port, false);
    }
}
