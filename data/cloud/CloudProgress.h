#pragma once
// What a long cloud operation (a transfer, an upload or download of records) sees of the progress
// dialog that runs it: a line of text, a range and a position for the bar, and the cancel flag.
// The user interface implements it (ui/dialogs/XProgress.h) and hands it to the operation, which
// runs on the dialog's worker thread; the dialog's window belongs to the user-interface thread.
//
// Every call is made from the operation's thread. Text and range reach the window by sent
// messages, so they wait while the user-interface thread is busy; once the window is gone they
// change nothing on the screen. The operation reads IsCancelled between its steps and returns as
// soon as it is set.
#include "platform/CString.h"

class CloudProgress {
public:
    virtual ~CloudProgress() = default;

    // Shown at once while the window exists, else kept for its opening.
    virtual void SetText(const CString& text) = 0;
    // The bar's range 0 .. maximum and position 0; nothing before the window exists.
    virtual void SetRange(int maximum) = 0;
    // The bar's position; nothing while the window does not exist.
    virtual void SetPos(int position) = 0;
    virtual bool IsCancelled() const = 0;
};

// A long operation: it gets its argument and the progress, and its result becomes the dialog's end
// code (so a result of 2 reads as IDCANCEL to the caller).
using CloudProgressOperation = int (*)(void* argument, CloudProgress* progress);
