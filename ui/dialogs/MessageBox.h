#pragma once
// The framework's one message box (CUniBoxDlg.h), callable from any thread. The text is in the
// markup of the HTML control (CNewHtmlCtrl.h); style is a MessageBox style word (MB_OK,
// MB_OKCANCEL, MB_YESNOCANCEL, MB_YESNO; an icon MB_ICONHAND, MB_ICONQUESTION, MB_ICONASTERISK,
// MB_USERICON, else the exclamation picture; MB_DEFBUTTON2 / MB_DEFBUTTON3); autoCloseSeconds
// above 0 counts down and then answers with the default button.
//
// Each returns the box's result: IDOK, IDCANCEL, IDYES or IDNO. On the user-interface thread
// the box runs there, modally. From any other thread the request is sent to the main window
// (WM_JSON_REQUEST with JSON_MESSAGE_BOX, foundation/json/JsonMessages.h) and the call blocks
// until the box there is closed: IDCANCEL when there is no main window, 0 when the request could
// not be delivered (no memory, or the main window went before it answered). The user-interface
// thread must not wait for a worker that may be inside one of these calls.
#include "platform/WinTypes.h"

class XJsonValue;

// A bold first line of a text with several lines ("<strong>...</strong><br>...") becomes a
// heading followed by an empty line.
int ShowMessageBox(const char* text, UINT style = MB_OK, int autoCloseSeconds = 0);
// buttons: up to three captions separated by "|" (later ones are ignored), in place of those of
// the style, for the first, second and third button; empty keeps the style's captions.
int ShowMessageBoxButtons(const char* text, const char* buttons, UINT style = MB_OK, int autoCloseSeconds = 0);
// The captions from a string resource (translated).
int ShowMessageBoxButtonsId(const char* text, UINT buttonsTextId, UINT style = MB_OK, int autoCloseSeconds = 0);
// Text and captions from string resources (translated); no countdown.
int ShowMessageBoxIds(UINT textId, UINT buttonsTextId, UINT style = MB_OK);

// The user-interface thread's side of a worker's request: the main window calls it for
// WM_JSON_REQUEST with JSON_MESSAGE_BOX on the request it took (TakeJsonRequest) and returns the
// result as the message's result. The caller keeps the request. 0 for a null request.
int RunMarshalledMessageBox(XJsonValue* request);
