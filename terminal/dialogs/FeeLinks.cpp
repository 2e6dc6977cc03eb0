/*
 * Turns a fee into link text, a popup choice into a FeeAction and a changed article name into an
 * update of the shared options. The fee itself stays with the calling dialog.
 */
#include "terminal/dialogs/FeeLinks.h"

#include "devices/webapi/CloudOptions.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "terminal/dialogs/LinkPopup.h"
#include "ui/dialogs/PopupItemList.h"

namespace {

constexpr UINT kNoFeeText = 143;
constexpr UINT kSetFeeText = 145;
constexpr UINT kPerUseText = 166;
constexpr UINT kPerMinuteText = 192;

} // namespace

CString FeeLinkText(int cents, bool perMinute)
{
    if (cents == 0) return "<red>" + TextFromId(kNoFeeText) + "</red>";
    CString text = TextFromId(perMinute ? kPerMinuteText : kPerUseText);
    // The translated text must contain this placeholder, otherwise the link shows no amount.
    text.Replace("[GEBUEHR]", FormatMoney(cents));
    return text;
}

bool ChooseFeeAction(CWnd& dialog, UINT linkId, FeeAction& action)
{
    PopupItemList list;
    list.AddItem(kNoFeeText, static_cast<DWORD>(FeeAction::NoFee));
    AddPopupText(list, "", POPUP_ITEM_SEPARATOR);
    list.AddItem(kSetFeeText, static_cast<DWORD>(FeeAction::SetFee));
    int value = 0;
    if (!ChooseAtLink(dialog, linkId, list, value)) return false;
    // Only the value 1 means SetFee; any other counts as NoFee. After a cancelled popup the
    // caller's action is left as it was.
    action = value == static_cast<int>(FeeAction::SetFee) ? FeeAction::SetFee : FeeAction::NoFee;
    return true;
}

void TakeArticleName(const char* option, const CString& name)
{
    Uni::MapT<CString, CString>& options = GetCloudOptions();
    // An unchanged name ends here, so closing the fee dialog with OK does not by itself cause a
    // request to the service.
    if (options.Get(option) == name) return;
    options.Set(option, name);
    SetCloudOption(option, name);
}
