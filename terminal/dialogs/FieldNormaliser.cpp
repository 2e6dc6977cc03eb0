#include "terminal/dialogs/FieldNormaliser.h"

#include "platform/gui/dialogs/CDialog.h"

void NormaliseFields(CDialog& dialog)
{
    if (dialog.UpdateData(TRUE)) dialog.UpdateData(FALSE);
    // The focus has already moved on; WM_NEXTDLGCTL lets the dialog manager take it over there
    // (the default button follows a push button, an edit's text is selected).
    CWnd* focus = CWnd::GetFocus();
    if (focus && dialog.IsChild(focus))
        dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus->m_hWnd), TRUE);
}
