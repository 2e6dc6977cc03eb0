#pragma once
// What a framework dialog (and a dialog bar) hands the control factory when it starts, and the
// seam through which it reaches the factory. Until a factory is installed, the dialog's controls
// stay the standard ones.
#include "foundation/containers/MyRectArray.h"
#include "platform/gui/WinGdi.h"

class CWnd;

// The values in the initialisers are those of a freshly made record.
struct ControlFactoryOptions {
    CMyRectArray panelRects;  // the layout rectangle and the panel frames, client coordinates
    COLORREF panelBackground = 0xFFFFFF;
    COLORREF panelText = 0x141414;
    COLORREF outerBackground = 0xFFFFFF;  // outside the panels
    COLORREF outerText = 0x141414;
    COLORREF accentBackground = 0xFFFFFF;  // "<head>" boxes
    COLORREF accentText = 0x141414;
    COLORREF borderColor = 0xA0A0A0;
    BOOL buttonSwitch = TRUE;  // push buttons become owner-drawn buttons
    BOOL listSwitch = FALSE;   // list boxes and list views become framework lists
    BOOL comboSwitch = FALSE;  // combo boxes become framework combo boxes
    BOOL pageFlag = FALSE;     // the dialog is a page or a bar
    BOOL panelStyle = FALSE;
    int* listControlId = nullptr;    // receives the id of the list view that was replaced
    const LOGFONT* font = nullptr;   // null: the default face at 9 points
    int charWidth = 0;
    int lineHeight = 0;
};

// Replaces or restyles the dialog's child controls; FALSE when memory ran out on the way.
using ControlFactory = BOOL (*)(CWnd* dialog, ControlFactoryOptions& options);

// The factory dialogs run at their start; null (the default) leaves the controls as they are.
void SetControlFactory(ControlFactory factory);
ControlFactory GetControlFactory();
