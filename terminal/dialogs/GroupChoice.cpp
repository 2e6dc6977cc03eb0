/*
 * Holds the chosen group ids and shows them as one line of text. The choice dialog works on a
 * copy, and the line is rebuilt after its OK. A derived dialog calls UpdateGroupText itself once
 * m_groups is filled and the link exists.
 */
#include "terminal/dialogs/GroupChoice.h"

#include "devices/webapi/GroupList.h"
#include "foundation/translation/Translation.h"
#include "terminal/dialogs/GruppenDlg.h"
#include "terminal/dialogs/LinkPopup.h"

namespace {

constexpr UINT kNoGroupText = 153;
constexpr UINT kGroupCountText = 154;
constexpr UINT kUnnamedGroupText = 155;

} // namespace

CString GroupLineText(const CMyDWordArray& groups, const IdNameList& list)
{
    // The count is that of the stored ids, whether or not the list knows them: three ids give 3
    // even when one has no name.
    const int count = static_cast<int>(groups.GetSize());
    if (count == 0) return TextFromId(kNoGroupText);
    if (count == 1) {
        const CString name = list.GetNameById(groups.GetAt(0));
        if (!name.IsEmpty()) return name;
        return LoadFormattedText(kUnnamedGroupText, count);
    }
    return LoadFormattedText(kGroupCountText, count);
}

BEGIN_MESSAGE_MAP(GroupChoiceDialog, CNewDialog)
    ON_COMMAND(GroupChoiceDialog::kGroupLinkId, &GroupChoiceDialog::OnChooseGroups)
END_MESSAGE_MAP()

void GroupChoiceDialog::UpdateGroupText()
{
    SetLinkText(*this, kGroupLinkId, GroupLineText(m_groups, GetGroupList()), false);
}

void GroupChoiceDialog::OnChooseGroups()
{
    GruppenDlg choice(this);
    choice.m_groups.Copy(m_groups);
    if (choice.DoModal() != IDOK) return;
    m_groups.Copy(choice.m_groups);
    UpdateGroupText();
}
