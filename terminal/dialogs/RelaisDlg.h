#pragma once
// RelaisDlg, "Gerätesteuerung" (template 324): the relay driver and its COM port or web relay
// address, and the eight relay channels as tiles, each opening its channel dialog
// (RelaisItem::Edit). Every change goes into the process-wide relay controller (GetRelais) at
// once and sets the changed flag; the caller saves the relay settings when it is set. Built
// with the options page as parent and run with the relay worker stopped. Every way of closing
// tests a configured web relay first: a relay that refuses the credentials keeps the dialog
// open, one that does not answer is reported and the dialog closes. UI thread.
#include "ui/controls/CMetroStartCtrl2.h"
#include "ui/dialogs/CNewDialog.h"

class RelaisDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 324;

    explicit RelaisDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Esc and the close box close through OnOK, so that the relay is tested as well.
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

    void UpdateDriverText();
    void UpdatePortText();
    // Address, example and web relay links for the web relay, the COM port link otherwise.
    void UpdateDriverControls();
    void BuildTiles();

    DECLARE_MESSAGE_MAP()

    CMetroStartCtrl2 m_tiles;
    bool m_changed = false;
};
