/*
 * Cuts a command's string down to its label: "Open a file\nOpen" gives "Open", while "Open\n" and
 * "\nOpen" stay whole.
 */
#include "ui/bars/CommandLabel.h"

#include "foundation/translation/Translation.h"

bool LoadCommandLabel(UINT command, CString& label)
{
    CString text;
    if (!LoadText(text, command)) return false;
    const int lineBreak = text.Find('\n');
    label = lineBreak > 0 && lineBreak < text.GetLength() - 1 ? text.Mid(lineBreak + 1) : text;
    return true;
}
