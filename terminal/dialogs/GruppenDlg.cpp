#include "terminal/dialogs/GruppenDlg.h"

#include "devices/webapi/GroupList.h"

BOOL GruppenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The check list scrolls sideways by whole columns, so its scroll bar is the horizontal one.
    if (m_list.SubclassDlgItem(kListId, this)) m_list.ModifyStyle(0, WS_HSCROLL, SWP_FRAMECHANGED);
    const GroupList& groups = GetGroupList();
    for (int i = 0; i < groups.GetCount(); ++i) {
        const DWORD id = groups.GetIdAt(i);
        m_list.AddItem(groups.GetNameAt(i), id, m_groups.Find(id) >= 0 ? 1 : 0);
    }
    return TRUE;
}

void GruppenDlg::OnOK()
{
    m_groups.RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemState(i) != 0) m_groups.Add(m_list.m_values.GetAt(i));
    if (UpdateData(TRUE)) EndDialog(IDOK);
}
