#pragma once
// How the cloud table service asks the operator for the drive account: the user interface
// installs the login dialog at its start (ui/dialogs/CUniCloudDlg.h). The dialog works on the
// caller's copies and gives true only when the operator confirmed with OK; without a dialog
// nothing is shown and the result is false.
//
// Install and run on the user-interface thread.
#include <functional>

#include "platform/CString.h"

class CWnd;

// What the login dialog shows and gives back.
struct CloudLogin {
    bool enabled = false;
    CString user;
    CString password;
};

using CloudLoginDialog = std::function<bool(CloudLogin& login, CWnd* parent)>;

// nullptr (an empty function) removes the dialog.
void SetCloudLoginDialog(CloudLoginDialog dialog);

// True when the operator confirmed with OK; false when cancelled or without a dialog.
bool RunCloudLoginDialog(CloudLogin& login, CWnd* parent);
