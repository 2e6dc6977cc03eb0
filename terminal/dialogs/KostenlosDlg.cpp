/*
 * Edits a number of uses and the period it applies to. The number passes through DoDataExchange,
 * where the unit is derived from a translated text, while the period changes in its popup handler,
 * which redraws the link. The caller takes both from the members after IDOK.
 */
#include "terminal/dialogs/KostenlosDlg.h"

#include "foundation/translation/Translation.h"
#include "platform/gui/WinControls.h"
#include "terminal/dialogs/FieldNormaliser.h"
#include "terminal/dialogs/LinkPopup.h"
#include "ui/dialogs/DialogDataExchange.h"
#include "ui/dialogs/PopupItemList.h"

namespace {

enum ControlId : UINT {
    kPeriodLink = 1017,
    kNumberEdit = 1018,
};

constexpr UINT kTimesText = 147;
constexpr UINT kFirstPeriodText = 1072;
constexpr int kPeriodCount = 3;

} // namespace

BEGIN_MESSAGE_MAP(KostenlosDlg, CNewDialog)
    ON_COMMAND(kPeriodLink, &KostenlosDlg::OnPeriod)
    ON_CONTROL(EN_KILLFOCUS, kNumberEdit, &KostenlosDlg::OnNumberKillFocus)
END_MESSAGE_MAP()

void KostenlosDlg::DoDataExchange(CDataExchange* dx)
{
    // "5-mal" without its number: the unit behind the count.
    CString unit = TextFromId(kTimesText);
    // Only the digit 5 is taken out, so each translation of this text has to use 5 as its sample
    // number.
    unit.Remove('5');
    DDX_NumberWithUnit(dx, kNumberEdit, m_number, unit);
}

BOOL KostenlosDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    UpdatePeriodText();
    return TRUE;
}

void KostenlosDlg::OnPeriod()
{
    PopupItemList list;
    // The period texts have consecutive ids: period 0 uses 1072 and period 2 uses 1074.
    // UpdatePeriodText computes the id in the same way, so m_period must stay within 0 to 2.
    for (int period = 0; period < kPeriodCount; ++period) list.AddItem(kFirstPeriodText + static_cast<UINT>(period), static_cast<DWORD>(period));
    int period = 0;
    if (!ChooseAtLink(*this, kPeriodLink, list, period)) return;
    m_period = period;
    UpdatePeriodText();
}

void KostenlosDlg::OnNumberKillFocus() { NormaliseFields(*this); }

void KostenlosDlg::UpdatePeriodText()
{
    SetLinkText(*this, kPeriodLink, TextFromId(kFirstPeriodText + static_cast<UINT>(m_period)), false);
}
