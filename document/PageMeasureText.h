#pragma once
// Size of a text in tenths of a millimetre, for the captions of PDF pages.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// Measured with the standard Helvetica-Bold metrics (the size a PDF viewer shows it at).
SIZE PageMeasureText(const CString& face, int size, const CString& text);
