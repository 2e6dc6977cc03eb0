#pragma once
// The marshalled form of a message box that a worker sends to the main window: an XJsonValue
// object with "html" (the text), "buttons" (the captions joined by "|", only when captions were
// given), "style" and "autoclose" (seconds). The reader takes what a member holds as the JSON
// model reads it ("style" "36" is 36) and gives a missing member its default.
#include "foundation/json/XJsonValue.h"
#include "platform/CString.h"

struct MessageBoxRequest {
    static constexpr UINT kDefaultStyle = MB_ICONEXCLAMATION;

    CString text;
    CString buttons;
    bool hasButtons = false;  // "buttons" was given, even empty
    UINT style = kDefaultStyle;
    int autoCloseSeconds = 0;
};

// False when memory ran out while the object was built.
bool WriteMessageBoxRequest(const MessageBoxRequest& request, XJsonValue& out);
MessageBoxRequest ReadMessageBoxRequest(const XJsonValue& value);
