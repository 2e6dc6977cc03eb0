#pragma once
// The customer groups of a settings dialog: a one-line summary in the link control 1016 and, on
// a click on it, the group choice (GruppenDlg). The channel dialog (its allowed groups) and the
// drinks dialog (its free groups) keep their groups here, in m_groups. UI thread.
#include "foundation/containers/MyDWordArray.h"
#include "ui/dialogs/CNewDialog.h"

class IdNameList;

// The summary of the groups: string 153 for none; for one, its name in the list, or string 155
// with the count 1 when the list has no name for it; string 154 with the count for more.
CString GroupLineText(const CMyDWordArray& groups, const IdNameList& list);

class GroupChoiceDialog : public CNewDialog {
public:
    static constexpr UINT kGroupLinkId = 1016;

    GroupChoiceDialog(UINT templateId, CWnd* parent) : CNewDialog(templateId, parent) {}

    CMyDWordArray m_groups;  // ids of the chosen customer groups

protected:
    // The link 1016 shows the summary of m_groups among the customer groups (GetGroupList).
    void UpdateGroupText();
    // Command 1016: the group choice on a copy of m_groups, taken over on OK.
    void OnChooseGroups();

    DECLARE_MESSAGE_MAP()
};
