/*
 * Works in mirrored order: the "=" replacement is written last and therefore has to be undone
 * first.
 */
#include "devices/webapi/ApiValues.h"

#include "foundation/text/TextHelpers.h"

CString EscapeApiValue(const CString& text)
{
    CString escaped = EscapeText(text);
    escaped.Replace("=", "&#61;");
    return escaped;
}

CString UnescapeApiValue(const CString& text)
{
    CString value = text;
    value.Replace("&#61;", "=");
    return UnescapeText(value);
}
