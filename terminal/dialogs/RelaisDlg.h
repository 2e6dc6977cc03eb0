#pragma once
// RelaisDlg, "Gerätesteuerung" (template 324): the relay driver and its COM port or web relay
// address, and the eight relay channels as tiles, each opening its channel dialog
// (RelaisItem::Edit). Every change goes into the process-wide relay controller (GetRelais) at
// once and sets the changed flag; the caller saves the relay settings when it is set. Built
// with the options page as parent and run with the relay worker stopped. Every way of closing
// tests a configured web relay first (only a 2xx answer passes): one that does not answer or
// answers an error is reported and the dialog closes; one that refuses the credentials keeps
// the dialog open on "Schliessen", while Esc and the close box leave it with the settings as
// they were when it opened (IDCANCEL). UI thread.
#include <array>

#include "devices/relay/Relais.h"
#include "ui/controls/CMetroStartCtrl2.h"
#include "ui/dialogs/CNewDialog.h"

class RelaisDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 324;

    explicit RelaisDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Esc and the close box test the relay as OnOK does; on a refusal they restore the
    // settings of the opening and end with IDCANCEL.
    void OnCancel() override;

    // Whether a setting of the relay controller changed while the dialog was open.
    bool IsChanged() const { return m_changed; }

protected:
    void OnChannel(UINT command);
    void OnDriver();
    void OnPort();
    void OnAddressChanged();
    void OnConfigureRelay();
    void OnRelayManual();
    // The free uses and the fee (RelaisDlgFees.cpp); the fee keys are written at once.
    void OnFreeUses();
    void OnFee();

    void UpdateDriverText();
    void UpdatePortText();
    // Address, example and web relay links for the web relay, the COM port link otherwise.
    void UpdateDriverControls();
    void BuildTiles();
    void UpdateFreeUseText();
    void UpdateFeeText();

    DECLARE_MESSAGE_MAP()

    // The web relay's test before closing, its box shown; false when the relay refused.
    bool RelayLetsClose();

    CMetroStartCtrl2 m_tiles;
    bool m_changed = false;
    struct {
        int driverType = 0;
        int comPort = 0;
        CString address;
        int freeUses = 0;
        int freeUsePeriod = 0;
        std::array<RelaisItem, Relais::ChannelCount> channels;
    } m_opening;  // the controller's settings when the dialog opened
};
