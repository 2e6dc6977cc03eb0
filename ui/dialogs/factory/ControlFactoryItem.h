#pragma once
// One dialog item as the control factory sees it while it replaces it (ControlFactory.h): its
// window, id, caption and style, the colours of the area it sits in, and the walk's settings.
#include <memory>

#include "platform/CString.h"
#include "platform/gui/WinGdi.h"
#include "ui/dialogs/factory/ColumnStripPairing.h"
#include "ui/dialogs/factory/ControlFactoryOptions.h"
#include "ui/theme/ParentBackground.h"

struct ControlFactoryItem {
    CWnd* dialog = nullptr;
    HWND hwnd = nullptr;
    UINT id = 0;
    CString caption;
    DWORD style = 0;
    COLORREF background = 0xFFFFFF;  // of the area: inside or outside the panels
    COLORREF text = 0x141414;
    bool outside = false;             // outside every panel
    const LOGFONT* font = nullptr;    // the dialog's
    const ControlFactoryOptions* options = nullptr;
    ColumnStripPairing* strips = nullptr;  // the walk's

    // The background of controls that let the dialog paint under them outside the panels.
    COLORREF TransparentOutside() const { return outside ? NO_COLOR : background; }
};

// The control takes the item over (subclass returns whether it did) and then belongs to its
// window; after a failed subclass it is deleted here and the standard control stays.
template <class Control, class Subclass>
bool TakeOverDialogItem(std::unique_ptr<Control> control, Subclass subclass)
{
    if (!subclass(*control)) return false;
    control.release();
    return true;
}
