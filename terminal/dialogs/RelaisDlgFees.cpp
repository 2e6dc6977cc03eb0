// RelaisDlg's free-use and fee links: the free uses go into the relay controller (saved with
// the relay settings when the dialog closes changed), the sunbed fee keys are written at once.
#include <algorithm>

#include "devices/relay/Relais.h"
#include "devices/Stammdaten.h"
#include "devices/webapi/CloudOptions.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "terminal/dialogs/FeeLinks.h"
#include "terminal/dialogs/GebuehrDlg.h"
#include "terminal/dialogs/KostenlosDlg.h"
#include "terminal/dialogs/LinkPopup.h"
#include "terminal/dialogs/RelaisDlg.h"

namespace {

enum ControlId : UINT {
    kFeeLink = 1009,
    kFreeUseLink = 1018,
};

constexpr UINT kFreeUsesText = 142;
constexpr UINT kFirstPeriodName = 1056;

constexpr const char* kFeeKey = "GebuehrSolar";
constexpr const char* kPerMinuteKey = "ProMinute";
constexpr const char* kVatIndexKey = "UstSolar";

} // namespace

void RelaisDlg::UpdateFreeUseText()
{
    const Relais& relais = GetRelais();
    // Every "5" of the text is its count, as in "5-mal pro [TAG/WOCHE]".
    CString text = TextFromId(kFreeUsesText);
    // The count goes in before the period's name, so that a 5 in that name would not be replaced.
    // With 3 free uses and period 1, "5-mal pro [TAG/WOCHE]" becomes "3-mal pro " followed by text
    // 1057.
    text.Replace("5", FormatInt(relais.GetFreeUses()));
    text.Replace("[TAG/WOCHE]", TextFromId(kFirstPeriodName + static_cast<UINT>(relais.GetFreeUsePeriod())));
    SetLinkText(*this, kFreeUseLink, text, true);
}

void RelaisDlg::OnFreeUses()
{
    Relais& relais = GetRelais();
    KostenlosDlg dialog(this);
    // The dialog's number is unsigned, and a negative count would turn into a huge one, -1 into
    // 4294967295; such a count opens the dialog at 0 instead.
    dialog.m_number = static_cast<unsigned>(std::max(relais.GetFreeUses(), 0));
    dialog.m_period = relais.GetFreeUsePeriod();
    if (dialog.DoModal() != IDOK) return;
    relais.SetFreeUses(static_cast<int>(dialog.m_number));
    relais.SetFreeUsePeriod(dialog.m_period);
    m_changed = true;
    UpdateFreeUseText();
}

void RelaisDlg::UpdateFeeText()
{
    Stammdaten settings;
    SetLinkText(*this, kFeeLink, FeeLinkText(settings.GetGebuehrSolar(), settings.GetProMinute() != 0), true);
}

void RelaisDlg::OnFee()
{
    FeeAction action = FeeAction::NoFee;
    if (!ChooseFeeAction(*this, kFeeLink, action)) return;
    Stammdaten settings;
    if (action == FeeAction::NoFee) {
        // Only the price is set to 0. The VAT index and the per-minute setting keep their values
        // and fill the dialog again when a fee is chosen later.
        settings.WriteGlobalInt(kFeeKey, 0);
    } else {
        GebuehrDlg dialog(this);
        dialog.m_articleName = GetCloudOptions().Get(kOptionSunbedName);
        dialog.m_vatIndex = settings.GetUstSolar();
        dialog.m_price = settings.GetGebuehrSolar();
        dialog.m_perMinute = settings.GetProMinute() != 0;
        // After a cancel none of the keys is written, and UpdateFeeText below shows the stored fee
        // again.
        if (dialog.DoModal() == IDOK) {
            // m_changed is left alone here: these keys are not in the relay controller, so the
            // caller has no relay settings to save because of them.
            settings.WriteGlobalInt(kFeeKey, dialog.m_price);
            settings.WriteGlobalInt(kVatIndexKey, dialog.m_vatIndex);
            settings.WriteGlobalInt(kPerMinuteKey, dialog.m_perMinute ? 1 : 0);
            TakeArticleName(kOptionSunbedName, dialog.m_articleName);
        }
    }
    UpdateFeeText();
}
