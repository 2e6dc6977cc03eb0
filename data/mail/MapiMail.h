#pragma once
// Mail through the user's mail program.
#include "platform/CString.h"

// Opens the mail program's compose window for one recipient, with an empty subject, and returns
// when it is closed. A stand-in until the mail service is built: it does nothing, as on a
// computer without a mail program.
void MapiMailTo(const CString& address);
