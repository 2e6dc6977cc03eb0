#pragma once
// What every print page shares for the whole run: the orientation and zoom it shows, a request to
// print at once when the next page opens, and the document's title, mail recipient and subject.
// The application sets the texts and the request before it shows the page; the page keeps the
// orientation and zoom, so a page shown again looks as the last one did. All zero or empty at
// start. UI thread only.
#include "platform/CString.h"

struct PrintState {
    int landscape = 0;
    int zoom = 0;
    int printAtOnce = 0;
    CString title;
    CString mailRecipient;
    CString mailSubject;
};

PrintState& GetPrintState();
