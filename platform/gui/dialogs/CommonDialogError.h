#pragma once
// The error of the last common dialog on this thread, for CommDlgExtendedError. Inside
// platform/gui/dialogs only.
#include "platform/WinTypes.h"

namespace platform::gui {

void SetCommonDialogError(DWORD error);

} // namespace platform::gui
