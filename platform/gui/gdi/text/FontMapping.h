#pragma once
// Windows font faces mapped to the fonts installed here (Debian fonts-liberation2 and
// fonts-dejavu): "Arial" to Liberation Sans (same metrics), "Segoe UI", "Tahoma" and
// "MS Shell Dlg" to DejaVu Sans. Other faces go to fontconfig as they stand.
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace platform::gui {

std::string MapFontFace(std::string_view windowsFace);
// The code page in which text for a font of this character set is written: 1250 for
// EASTEUROPE_CHARSET, the process's ANSI code page for DEFAULT_CHARSET, else 1252.
int CodePageOfCharset(BYTE charset);

} // namespace platform::gui
