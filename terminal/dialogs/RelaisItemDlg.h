#pragma once
// RelaisItemDlg, "Gerät konfigurieren" (template 319): one relay channel's name, its two waits
// and its shortest and longest duration (seconds, shown with the unit "Sekunden"), and its
// allowed customer groups (the group line 1016, GroupChoice.h). No value is checked: a minimum
// above the maximum is stored as entered. When a time loses the focus, all fields are read and
// shown again in their normal form. UI thread.
#include "platform/CString.h"
#include "terminal/dialogs/GroupChoice.h"

class RelaisItemDlg : public GroupChoiceDialog {
public:
    static constexpr UINT kTemplateId = 319;

    explicit RelaisItemDlg(CWnd* parent) : GroupChoiceDialog(kTemplateId, parent) {}

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // Seconds; a negative number typed reads as 0.
    unsigned m_waitBefore = 0;
    unsigned m_waitAfter = 0;
    unsigned m_minimum = 0;
    unsigned m_maximum = 0;
    CString m_name;

protected:
    void OnTimeKillFocus(UINT id);

    DECLARE_MESSAGE_MAP()
};

// Makes RelaisItemDlg the channel dialog that RelaisItem::Edit runs (devices/relay/RelaisDialogs.h).
void InstallRelaisItemDialog();
