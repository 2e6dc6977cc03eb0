#pragma once
// A filled box with a caption: the drawing of the text and value boxes (CNewTextCtrl) and of the
// dialogs' owner-drawn labels. The caption may start with box tags, read only there, in this
// order, ignoring case, and not drawn: "<big>" (10 points), "<b>" (bold), then "<c>" (centred) or
// "<r>" (right-aligned; either replaces the alignment flags). Without them the flags stay and the
// text starts indent pixels further right. A caption with a line feed, or wider than the box, is
// word-wrapped; every other caption stays on one line. UI thread.
#include "platform/CString.h"
#include "platform/gui/WinGdi.h"

class CDC;

// background NO_COLOR leaves the box unfilled. font null or without a face name: the default
// face at 9 points. box: only the top corners rounded (5 x 5).
void DrawTextBox(CDC* dc, const CString& text, COLORREF background, COLORREF textColor, UINT flags, const LOGFONT* font,
                 BOOL box, int indent, RECT rect);
