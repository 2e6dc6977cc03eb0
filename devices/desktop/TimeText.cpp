/*
 * Splits seconds into unpadded minutes and two-digit seconds: 65 gives "1:05".
 */
#include "devices/desktop/TimeText.h"

CString FormatMinutesSeconds(int seconds)
{
    CString text;
    if (seconds >= 0)
        text.Format("%d:%02d", seconds / 60, seconds % 60);
    return text;
}
