#pragma once
// One dialog item as the control factory sees it while it replaces it (ControlFactory.h): its
// window, id, caption and style, the colours of the area it sits in, and the walk's settings.
#include "platform/CString.h"
#include "platform/gui/WinGdi.h"
#include "ui/dialogs/ControlFactoryOptions.h"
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

    // The background of controls that let the dialog paint under them outside the panels.
    COLORREF TransparentOutside() const { return outside ? NO_COLOR : background; }
};
