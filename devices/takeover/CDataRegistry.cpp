/*
 * Fetches options as text through the base class's ini access and turns them into numbers. The
 * constructor fixes folder and file, ReadGlobal sets the section before each lookup, and an absent
 * key arrives as empty text.
 */
#include "devices/takeover/CDataRegistry.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/text/ParseHelpers.h"

namespace Corvan {

CDataRegistry::CDataRegistry()
{
    m_pathMode = InDataFolder;
    m_fileName = "data.ini";
}

CString CDataRegistry::ReadGlobal(const char* key)
{
    m_section = "GLOBAL";
    return GetString(key, "");
}

int CDataRegistry::GetRelaisZutritt() { return ReadLeadingInt(ReadGlobal("RelaisZutritt")); }

double CDataRegistry::GetGetraenkePreis() { return ReadLeadingDouble(ReadGlobal("GetraenkePreis")); }

int CDataRegistry::GetGetraenkeBerechnen() { return ReadLeadingInt(ReadGlobal("GetraenkeBerechnen")); }

double ReadLeadingDouble(const char* text)
{
    if (!text)
        return 0.0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // from_chars accepts a minus of its own, so without this check "+-5" would read as -5 instead
    // of 0.
    if (*text == '+' || *text == '-')
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // Parsing stops at the first character that does not fit: "-1.50 x" gives -1.5 and "1,5" gives
    // 1. from_chars also takes "inf" and "nan", which isfinite turns into 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

} // namespace Corvan
