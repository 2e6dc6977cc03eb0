#pragma once
// Size of a text in tenths of a millimetre, for the captions of PDF pages.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// With a screen (a host shows the windows): measured in the face on the screen, the width 3 %
// generous. Without one: from the standard Helvetica-Bold metrics, the size a PDF viewer shows
// the text at. size in points.
SIZE PageMeasureText(const CString& face, int size, const CString& text);
