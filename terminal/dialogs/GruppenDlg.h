#pragma once
// GruppenDlg, "Gruppen wählen" (template 323): the customer groups (GetGroupList) as a check
// list in list order, the chosen ones checked. The caller fills m_groups, runs DoModal and on
// IDOK reads m_groups back: the checked ids in list order, so that a chosen id no longer in the
// list is dropped. UI thread.
#include "foundation/containers/MyDWordArray.h"
#include "ui/controls/CMyCheckList.h"
#include "ui/dialogs/CNewDialog.h"

class GruppenDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 323;
    static constexpr UINT kListId = 1016;

    explicit GruppenDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    CMyDWordArray m_groups;  // ids of the chosen groups
    CMyCheckList m_list;
};
