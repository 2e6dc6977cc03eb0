#pragma once
// The message box as the document layer reaches it: the user interface installs the real box;
// until then a message goes to the standard error stream and the result is IDOK.
// Called on the UI thread.
#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

using DocumentMessageBoxHandler = std::function<int(const CString& text, UINT style)>;

void SetDocumentMessageBox(DocumentMessageBoxHandler handler);
int ShowDocumentMessageBox(const CString& text, UINT style);
