#pragma once
// The card reader settings (dialog 318): the reader's COM port and baud rate and this terminal's
// NFC tag, kept in this computer's section of the settings ("Leser", "Baudrate", "NfcId").
//
// While it is open the dialog finds the reader by itself: a temporary reader listens on every
// COM port from 1 to 20 (ports without a device fail at once and quietly), and the first card
// read on any of them (WM_CARD_ID, which the main frame passes to the active window) selects
// that port. The relay controller's serial port is left out, so that the probe never reaches
// the relay board and the relays keep being switched while the dialog is open. The NFC tag is
// typed or taken from the live service: while open, the dialog is the live service client's
// receiver, and an "nfc" event fills in its tag.
//
// OK stores the three settings and makes the tag the terminal's; Cancel stores nothing. After
// DoModal, whatever closed it, the port and baud rate fields hold the staff's choice.
// UI thread only.
#include <array>

#include "devices/live/LiveDataReceiver.h"
#include "devices/serial/Leser.h"
#include "ui/dialogs/CNewDialog.h"

class LeserDlg : public CNewDialog, public LiveDataReceiver {
public:
    static constexpr UINT IDD = 318;
    static constexpr int kPortCount = 20;
    static constexpr UINT kPortLinkId = 1008;
    static constexpr UINT kBaudLinkId = 1009;
    static constexpr UINT kStatusId = 1010;
    static constexpr UINT kNfcIdEditId = 1052;

    explicit LeserDlg(CWnd* parent);
    ~LeserDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // Sends WM_LIVE_DATA (wParam 0, lParam the event) to the dialog's window.
    LRESULT SendLiveData(JsonValue& event) override;

    // The baud rates the staff can choose, in the order of the choice list.
    static constexpr std::array<int, 2> kBaudRates{9600, 19200};

    int m_port = 0;
    int m_baudRate = 9600;
    CString m_nfcId;

protected:
    void OnChoosePort();
    void OnChooseBaudRate();
    LRESULT OnCardId(WPARAM wParam, LPARAM lParam);
    LRESULT OnLiveData(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

    // m_readers[n - 1] listens on COM n.
    std::array<Leser, kPortCount> m_readers;

private:
    // Every reader closed and opened again, quietly, on its port at the dialog's baud rate.
    void OpenReaders();
    void CloseReaders();
    void ShowPortText();
    void ShowBaudText();
};

// The options page's card reader command: closes the terminal's card reader, runs the dialog
// with the page as parent and, whatever closed it, opens the reader again on the chosen port at
// the chosen baud rate when a port is chosen. A port of 0 leaves the reader closed.
void RunCardReaderSettings(CWnd* page);
