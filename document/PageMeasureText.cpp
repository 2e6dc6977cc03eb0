#include "document/PageMeasureText.h"

#include "document/StandardFontMetrics.h"

SIZE PageMeasureText(const CString& face, int size, const CString& text)
{
    // 35.4 / 10: points in tenths of a millimetre, slightly generous (254 / 72 = 35.28 / 10)
    SIZE extent;
    extent.cx = LONG(double(HelveticaBoldTextWidth(text, text.GetLength())) * size * 35.4 / 10000);
    extent.cy = LONG((size + size * 200 / 1000) * 35.4 / 10);
    return extent;
}
