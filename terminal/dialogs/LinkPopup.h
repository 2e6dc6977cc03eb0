#pragma once
// The choices of the terminal's settings dialogs: each choice is a markup link in a text control
// of the dialog, and a click on it opens the pop-up choice list (PopupItemList) just below the
// link. UI thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;
class PopupItemList;

// An entry with a text of its own (a formatted one) and no image.
void AddPopupText(PopupItemList& list, const CString& text, DWORD value);

// Where the list of the link control opens, in screen coordinates: the markup control's menu
// point below its first link, or the bottom-left corner of any other control.
POINT LinkMenuPoint(CWnd& dialog, UINT linkId);

// Opens the list below the link with no entry preselected; true and the entry's value when one
// was chosen.
bool ChooseAtLink(CWnd& dialog, UINT linkId, PopupItemList& list, int& value);

// The control's text as the link "<link>text</link>", with "<h1>" before it for a heading link.
void SetLinkText(CWnd& dialog, UINT linkId, const CString& text, bool heading);
