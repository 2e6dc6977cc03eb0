#pragma once
// How code without a window system starts a long operation under the progress dialog: the user
// interface installs its runner at its start (ui/dialogs/XProgress.h), which shows the dialog with
// the title over the main window, runs the operation on the dialog's worker and returns its result
// once the operation has ended. Without a runner nothing runs and the result is 0 (false).
//
// Install and run on the user-interface thread.
#include <functional>

#include "data/cloud/CloudProgress.h"
#include "platform/CString.h"

using CloudProgressRunner = std::function<int(CloudProgressOperation operation, void* argument, const CString& title)>;

// nullptr (an empty function) removes the runner.
void SetCloudProgressRunner(CloudProgressRunner runner);

// The operation's result; 0 without a runner.
int RunCloudProgress(CloudProgressOperation operation, void* argument, const CString& title);
