/*
 * Edits a working copy of the drinks settings: the installed callback copies the fields into the
 * dialog, runs it and copies them back only on IDOK. The port, driver, group and fee links change
 * their members at once and redraw their text, while the two times and the address are exchanged
 * through UpdateData. The driver also decides whether the port link or the address edit is
 * visible. The group line and its popup come from GroupChoiceDialog.
 */
#include "terminal/dialogs/GetraenkRelaisDlg.h"

#include <algorithm>

#include "devices/relay/Relais.h"
#include "devices/relay/RelaisDialogs.h"
#include "devices/webapi/CloudOptions.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinControls.h"
#include "terminal/dialogs/FeeLinks.h"
#include "terminal/dialogs/FieldNormaliser.h"
#include "terminal/dialogs/GebuehrDlg.h"
#include "terminal/dialogs/LinkPopup.h"
#include "terminal/dialogs/RelayLinks.h"
#include "ui/dialogs/DialogDataExchange.h"

namespace {

enum ControlId : UINT {
    kPortLink = 1008,
    kFeeLink = 1009,
    kOnTimeEdit = 1037,
    kLockTimeEdit = 1038,
    kDriverLink = 1045,
    kAddressExample = 1047,
    kAddressEdit = 1050,
};

constexpr UINT kMinutesText = 134;
constexpr UINT kSecondsText = 146;

} // namespace

BEGIN_MESSAGE_MAP(GetraenkRelaisDlg, GroupChoiceDialog)
    ON_COMMAND(kPortLink, &GetraenkRelaisDlg::OnPort)
    ON_COMMAND(kFeeLink, &GetraenkRelaisDlg::OnFee)
    ON_COMMAND(kDriverLink, &GetraenkRelaisDlg::OnDriver)
    ON_CONTROL(EN_KILLFOCUS, kOnTimeEdit, &GetraenkRelaisDlg::OnOnTimeKillFocus)
END_MESSAGE_MAP()

void GetraenkRelaisDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_NumberWithUnit(dx, kOnTimeEdit, m_onSeconds, TextFromId(kSecondsText));
    DDX_NumberWithUnit(dx, kLockTimeEdit, m_lockMinutes, TextFromId(kMinutesText));
    DDX_Text(dx, kAddressEdit, m_address);
}

BOOL GetraenkRelaisDlg::OnInitDialog()
{
    GroupChoiceDialog::OnInitDialog();
    UpdatePortText();
    UpdateGroupText();
    UpdateFeeText();
    UpdateDriverText();
    // The visible controls depend on the stored driver, so they are set once here and again after
    // each driver choice.
    UpdateDriverControls();
    return TRUE;
}

void GetraenkRelaisDlg::OnPort()
{
    if (!ChoosePort(*this, kPortLink, m_port)) return;
    UpdatePortText();
}

// Changing the driver leaves m_port and m_address alone, so switching to the web relay and back
// brings the earlier port up again.
void GetraenkRelaisDlg::OnDriver()
{
    if (!ChooseDriver(*this, kDriverLink, m_driver)) return;
    UpdateDriverText();
    UpdateDriverControls();
}

void GetraenkRelaisDlg::OnFee()
{
    FeeAction action = FeeAction::NoFee;
    if (!ChooseFeeAction(*this, kFeeLink, action)) return;
    if (action == FeeAction::NoFee) {
        // Only the amount is reset; the VAT index is kept and offered again when a fee is set
        // later.
        m_fee = 0;
    } else {
        // Drinks are charged per drink: the billing mode stays as it starts.
        GebuehrDlg dialog(this);
        // The name comes from the shared options and not from a member of this dialog.
        // TakeArticleName puts a new name there, so opening the fee dialog a second time already
        // shows it.
        dialog.m_articleName = GetCloudOptions().Get(kOptionDrinksName);
        dialog.m_vatIndex = m_vatIndex;
        dialog.m_price = m_fee;
        // Cancelling the fee dialog leaves the amount, the VAT index and the article name as they
        // were; the link is then redrawn with the same text.
        if (dialog.DoModal() == IDOK) {
            m_fee = dialog.m_price;
            m_vatIndex = dialog.m_vatIndex;
            TakeArticleName(kOptionDrinksName, dialog.m_articleName);
        }
    }
    UpdateFeeText();
}

// Only the on-time edit starts this, but the lock time and the address are read and shown again
// with it.
void GetraenkRelaisDlg::OnOnTimeKillFocus() { NormaliseFields(*this); }

void GetraenkRelaisDlg::UpdatePortText() { SetLinkText(*this, kPortLink, PortLinkText(m_port), false); }

void GetraenkRelaisDlg::UpdateDriverText() { SetLinkText(*this, kDriverLink, DriverName(m_driver), true); }

void GetraenkRelaisDlg::UpdateDriverControls()
{
    const bool webRelay = m_driver == Relais::WebRelay;
    // GetDlgItem gives a null pointer for a control the template does not have, so such a control
    // is skipped.
    for (UINT id : {kAddressEdit, kAddressExample})
        if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(webRelay ? SW_SHOW : SW_HIDE);
    if (CWnd* port = GetDlgItem(kPortLink)) port->ShowWindow(webRelay ? SW_HIDE : SW_SHOW);
}

// The fixed false selects the text per use, matching the billing mode that OnFee does not take
// over.
void GetraenkRelaisDlg::UpdateFeeText() { SetLinkText(*this, kFeeLink, FeeLinkText(m_fee, false), false); }

void InstallGetraenkRelaisDialog()
{
    // The lambda captures nothing: each run builds a new dialog from the fields passed in. Every
    // return before the copying back leaves those fields untouched, so false means that nothing
    // changed in them.
    SetGetraenkRelaisDialog([](GetraenkRelaisDlgFields& fields, CWnd* parent) {
        GetraenkRelaisDlg dialog(parent);
        dialog.m_groups.Copy(fields.freeGroups);
        dialog.m_fee = fields.feeCents;
        dialog.m_vatIndex = fields.vatIndex;
        // The controller keeps seconds from 0 to INT_MAX; the lock time reads like any number.
        dialog.m_onSeconds = static_cast<unsigned>(std::max(fields.onSeconds, 0));
        // Converted directly, a stored -1 would become 4294967295 with a 32-bit unsigned and
        // appear as a huge number; the limit turns it into 0 first.
        dialog.m_lockMinutes = static_cast<unsigned>(std::max(fields.lockMinutes, 0));
        dialog.m_port = fields.port;
        dialog.m_driver = fields.driverType;
        dialog.m_address = fields.address;
        if (dialog.DoModal() != IDOK) return false;
        fields.freeGroups.Copy(dialog.m_groups);
        fields.feeCents = dialog.m_fee;
        fields.vatIndex = dialog.m_vatIndex;
        fields.onSeconds = static_cast<int>(dialog.m_onSeconds);
        fields.lockMinutes = static_cast<int>(dialog.m_lockMinutes);
        fields.port = dialog.m_port;
        fields.driverType = dialog.m_driver;
        fields.address = dialog.m_address;
        return true;
    });
}
