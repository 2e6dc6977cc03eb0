/*
 * Edits one relay channel on copies of its values. The installed function fills a RelaisItemDlg
 * from the caller's fields, runs it and writes the values back only after OK, so a cancelled
 * dialog leaves the fields as they were. Meanwhile DoDataExchange moves the name and the times
 * between members and edits, and leaving a time edit calls NormaliseFields.
 */
#include "terminal/dialogs/RelaisItemDlg.h"

#include "devices/relay/RelaisDialogs.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinControls.h"
#include "terminal/dialogs/FieldNormaliser.h"
#include "ui/dialogs/DialogDataExchange.h"

namespace {

constexpr UINT kSecondsText = 146;

// The four time edits have to keep neighbouring ids: the message map covers them as the range 1012
// to 1015, with the name edit, 1011, outside it.
enum ControlId : UINT {
    kNameEdit = 1011,
    kWaitBeforeEdit = 1012,
    kMinimumEdit = 1013,
    kMaximumEdit = 1014,
    kWaitAfterEdit = 1015,
};

} // namespace

BEGIN_MESSAGE_MAP(RelaisItemDlg, GroupChoiceDialog)
    ON_CONTROL_RANGE(EN_KILLFOCUS, kWaitBeforeEdit, kWaitAfterEdit, &RelaisItemDlg::OnTimeKillFocus)
END_MESSAGE_MAP()

void RelaisItemDlg::DoDataExchange(CDataExchange* dx)
{
    const CString seconds = TextFromId(kSecondsText);
    DDX_Text(dx, kNameEdit, m_name);
    DDX_NumberWithUnit(dx, kWaitBeforeEdit, m_waitBefore, seconds);
    DDX_NumberWithUnit(dx, kWaitAfterEdit, m_waitAfter, seconds);
    DDX_NumberWithUnit(dx, kMinimumEdit, m_minimum, seconds);
    DDX_NumberWithUnit(dx, kMaximumEdit, m_maximum, seconds);
}

BOOL RelaisItemDlg::OnInitDialog()
{
    GroupChoiceDialog::OnInitDialog();
    UpdateGroupText();
    return TRUE;
}

void RelaisItemDlg::OnTimeKillFocus(UINT) { NormaliseFields(*this); }

void InstallRelaisItemDialog()
{
    SetRelaisItemDialog([](RelaisItemDlgFields& fields, CWnd* parent) {
        RelaisItemDlg dialog(parent);
        // The groups are copied in both directions, so the dialog changes a list of its own until
        // OK.
        dialog.m_groups.Copy(fields.groups);
        dialog.m_name = fields.name;
        // The fields hold what a channel keeps: seconds from 0 to INT_MAX.
        dialog.m_waitBefore = static_cast<unsigned>(fields.waitBefore);
        dialog.m_waitAfter = static_cast<unsigned>(fields.waitAfter);
        dialog.m_minimum = static_cast<unsigned>(fields.minimum);
        dialog.m_maximum = static_cast<unsigned>(fields.maximum);
        if (dialog.DoModal() != IDOK) return false;
        fields.groups.Copy(dialog.m_groups);
        fields.name = dialog.m_name;
        fields.waitBefore = static_cast<int>(dialog.m_waitBefore);
        fields.waitAfter = static_cast<int>(dialog.m_waitAfter);
        fields.minimum = static_cast<int>(dialog.m_minimum);
        fields.maximum = static_cast<int>(dialog.m_maximum);
        return true;
    });
}
