#pragma once
// An edit control that centres its one line of text vertically: its non-client calculation
// takes half of what the client area has over one line of its font ("Ky") off the top and off
// the bottom. A client area without height is left to the default calculation, and one lower
// than a line keeps its size (it is not grown). A format rectangle set from outside (the control
// factory insets every edit's) changes only the line's left and right: the line keeps the
// client area's height, as a single-line edit of the system does.
//
// The dialog base turns a dialog's single-line edits into these when its single-line switch is
// set (ConvertEdits); those objects belong to their window and are deleted after its last
// message. UI thread only.
#include "platform/gui/controls/CEdit.h"

class SingleLineEdit : public CEdit {
public:
    explicit SingleLineEdit(BOOL selfDelete = FALSE) : m_selfDelete(selfDelete) {}

    // Every direct child of class "Edit" (any case) without ES_MULTILINE that has no object yet
    // becomes a self-deleting SingleLineEdit, its client area calculated anew.
    static void ConvertEdits(CWnd* dialog);

    BOOL m_selfDelete;  // the object deletes itself once its window is gone

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int LineHeight();
};
