#pragma once
// UniSelectDlg: the selection dialog of a drop-down with many entries (template 24718): the
// entries in one column "Bezeichnung" of the owner-data list 49223, OK and Cancel, and the button
// "Hinzufügen" (49224) when an entry has the value -1 (the add-new entry, not listed; the last of
// several counts). OK and a double click take the first selected row, "Hinzufügen" the add-new
// entry; either ends with IDOK and m_selection the chosen entry's index (-1: no row selected).
// Cancel and Escape end with IDCANCEL.
//
// The list must be the control factory's owner-data list (list style 2); with any other list the
// dialog ends with IDCANCEL at once. UI thread.
#include <vector>

#include "ui/dialogs/CNewDialog.h"
#include "ui/dialogs/select/XDropDownCtrl.h"

class CNewListCtrl6;

class UniSelectDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 24718;
    static constexpr UINT kListId = 49223;
    static constexpr UINT kAddId = 49224;
    static constexpr UINT kPresetCommand = 49225;  // posted by OnInitDialog: selects the preset row
    static constexpr UINT kCaptionText = 29270;    // "Bezeichnung"
    static constexpr int kColumnCharacters = 20;

    explicit UniSelectDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    XDropDownArray m_items;
    UINT m_imageBitmapId = XDropDownCtrl::kCommandImagesColor;
    int m_selection = -1;  // in: the row to preselect (-1 none); out: the chosen entry
    int m_addIndex = -1;   // the entry with the value -1; -1 none
    std::vector<int> m_rowEntries;  // the entry each listed row shows

protected:
    void OnAdd();
    void OnPreset();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    CNewListCtrl6* List() const;
};
