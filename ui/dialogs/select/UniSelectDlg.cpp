/*
 * Lists the entries in one column and turns the row chosen there back into an entry index. Entries
 * with the value -1 get no row, so m_rowEntries, filled in step with the rows, maps stored rows to
 * entries; m_selection therefore counts rows on the way in and entries on the way out.
 * Preselection and double clicks run through posted commands, after the current message is
 * finished.
 */
#include "ui/dialogs/select/UniSelectDlg.h"

#include "foundation/translation/Translation.h"
#include "ui/lists/CNewListCtrl6.h"

BEGIN_MESSAGE_MAP(UniSelectDlg, CNewDialog)
    ON_BN_CLICKED(UniSelectDlg::kAddId, &UniSelectDlg::OnAdd)
    ON_COMMAND(UniSelectDlg::kPresetCommand, &UniSelectDlg::OnPreset)
    ON_NOTIFY(NM_DBLCLK, UniSelectDlg::kListId, &UniSelectDlg::OnListDoubleClick)
END_MESSAGE_MAP()

UniSelectDlg::UniSelectDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

CNewListCtrl6* UniSelectDlg::List() const
{
    HWND item = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(kListId)) : nullptr;
    // The cast gives null for a control of another class, so callers have to test the result.
    return item ? dynamic_cast<CNewListCtrl6*>(CWnd::FromHandlePermanent(item)) : nullptr;
}

BOOL UniSelectDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CNewListCtrl6* list = List();
    if (!list) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    list->m_smallStrip = 0;
    list->ResetColumns();
    const std::vector<int> widths{kColumnCharacters};
    list->SetColumnWidths(&widths);
    CString caption;
    LoadText(caption, kCaptionText);
    list->SetColumnCaption(0, caption);

    m_rowEntries.clear();
    for (int i = 0; i < m_items.GetCount(); ++i) {
        const XDropDownItem& item = *m_items.GetPtr(i);
        if (item.value == -1) {
            if (CWnd* add = GetDlgItem(kAddId)) add->ShowWindow(SW_SHOW);
            m_addIndex = i;
            continue;
        }
        list->AddRow(item.text, item.image, static_cast<uint64_t>(static_cast<int64_t>(item.value)));
        // Entries with the values 5, -1, 7 fill rows 0 and 1 and leave {0, 2} here; OK on row 1
        // then gives entry 2.
        m_rowEntries.push_back(i);
    }
    list->m_largeStrip = m_items.HasImages() ? m_imageBitmapId : 0;
    PostMessage(WM_COMMAND, kPresetCommand, 0);
    return TRUE;
}

void UniSelectDlg::OnPreset()
{
    CNewListCtrl6* list = List();
    if (list && m_selection >= 0 && m_selection < static_cast<int>(m_rowEntries.size())) list->SelectRow(m_selection);
}

void UniSelectDlg::OnOK()
{
    const CNewListCtrl6* list = List();
    // Through the display order, so that a sorted list still gives the entry of the row chosen.
    const int position = list ? list->GetSelectedRow() : -1;
    const int row = position >= 0 ? list->m_rows.GetStoredRow(position) : -1;
    m_selection = row >= 0 && row < static_cast<int>(m_rowEntries.size()) ? m_rowEntries[static_cast<size_t>(row)] : -1;
    EndDialog(IDOK);
}

void UniSelectDlg::OnAdd()
{
    m_selection = m_addIndex;
    EndDialog(IDOK);
}

void UniSelectDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    PostMessage(WM_COMMAND, IDOK, 0);
    *result = 0;
}
