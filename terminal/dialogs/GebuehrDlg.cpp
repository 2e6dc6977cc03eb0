/*
 * Edits one fee entirely in the dialog's public members; the caller sets them before DoModal and
 * reads them after IDOK. The price and the article name pass through DoDataExchange whenever
 * UpdateData runs, while the VAT rate and the billing mode change directly in their popup
 * handlers, which then redraw their link. Only the VAT rates are loaded here, and nothing is
 * stored.
 */
#include "terminal/dialogs/GebuehrDlg.h"

#include <algorithm>

#include "devices/webapi/CloudOptions.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinControls.h"
#include "terminal/dialogs/FieldNormaliser.h"
#include "terminal/dialogs/LinkPopup.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/DialogDataExchange.h"
#include "ui/dialogs/PopupItemList.h"

namespace {

enum ControlId : UINT {
    kPriceEdit = IDC_MONEY_EDIT,
    kArticleNameEdit = 1011,
    kVatLink = 1033,
    kBillingLink = 1034,
};

constexpr UINT kNoVatText = 163;
constexpr UINT kNegativeFeeText = 2103;
constexpr UINT kPerUseText = 1104;
constexpr UINT kPerMinuteText = 1105;
constexpr int kVatRateCount = 3;

} // namespace

// An index of 7 shows the rate at 2, and -1 the rate at 0. The limit comes from the constant, not
// from the array's size, so the array must hold at least three rates. The caller's index itself is
// not corrected.
CString VatLinkText(const Uni::ArrayT<int>& rates, int index)
{
    // The booking sends the rate at the index, so "no VAT" only where that rate is 0.
    const int rate = rates.GetAt(std::clamp(index, 0, kVatRateCount - 1));
    return rate == 0 ? TextFromId(kNoVatText) : FormatPercentHundredths(rate);
}

BEGIN_MESSAGE_MAP(GebuehrDlg, CNewDialog)
    ON_CONTROL(EN_KILLFOCUS, kPriceEdit, &GebuehrDlg::OnPriceKillFocus)
    ON_COMMAND(kVatLink, &GebuehrDlg::OnVat)
    ON_COMMAND(kBillingLink, &GebuehrDlg::OnBillingMode)
END_MESSAGE_MAP()

void GebuehrDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kArticleNameEdit, m_articleName);
    DDX_Money(dx, m_price, GetCurrencyCode());
}

BOOL GebuehrDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The rates have to be loaded before UpdateVatText, which reads one of them by index.
    LoadVatRates(m_vatRates);
    UpdateVatText();
    UpdateBillingText();
    return TRUE;
}

void GebuehrDlg::OnOK()
{
    // Input that cannot be read keeps the dialog open, and the price check below sees only a
    // freshly read value.
    if (!UpdateData(TRUE)) return;
    if (m_price < 0) {
        // A fee below 0 would be paid out to the member at every booking.
        ShowMessageBoxIds(kNegativeFeeText, 0, MB_ICONWARNING);
        if (CWnd* price = GetDlgItem(static_cast<int>(kPriceEdit))) GotoDlgCtrl(price);
        return;
    }
    EndDialog(IDOK);
}

void GebuehrDlg::OnVat()
{
    PopupItemList list;
    // Each item's value is its position, so the choice is the new index directly and two equal
    // rates remain separate entries. A rate of 0 is listed as a percentage here, although the link
    // then shows the text for no VAT.
    for (int i = 0; i < kVatRateCount; ++i) AddPopupText(list, FormatPercentHundredths(m_vatRates.GetAt(i)), static_cast<DWORD>(i));
    int index = 0;
    if (!ChooseAtLink(*this, kVatLink, list, index)) return;
    m_vatIndex = index;
    UpdateVatText();
}

void GebuehrDlg::OnBillingMode()
{
    PopupItemList list;
    list.AddItem(kPerUseText, 0);
    AddPopupText(list, "", POPUP_ITEM_SEPARATOR);
    list.AddItem(kPerMinuteText, 1);
    int mode = 0;
    if (!ChooseAtLink(*this, kBillingLink, list, mode)) return;
    m_perMinute = mode != 0;
    UpdateBillingText();
}

void GebuehrDlg::OnPriceKillFocus() { NormaliseFields(*this); }

void GebuehrDlg::UpdateVatText() { SetLinkText(*this, kVatLink, VatLinkText(m_vatRates, m_vatIndex), false); }

void GebuehrDlg::UpdateBillingText()
{
    SetLinkText(*this, kBillingLink, TextFromId(m_perMinute ? kPerMinuteText : kPerUseText), false);
}
