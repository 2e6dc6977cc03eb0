/*
 * Looks a face name up in a fixed table after folding it to a plain key, and separately picks a
 * code page from a charset. Neither keeps state of its own.
 */
#include "platform/gui/gdi/text/FontMapping.h"

#include "platform/CodePage.h"
#include "platform/gui/WinGdi.h"

namespace platform::gui {

namespace {
struct FaceMapping {
    const char* windows;
    const char* here;
};
// Keys must be lower case with no trailing space, because the folded name is compared with them
// exactly.
constexpr FaceMapping kFaces[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"segoe ui", "DejaVu Sans"},
    {"segoe ui semibold", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"ms shell dlg", "DejaVu Sans"},
    {"ms shell dlg 2", "DejaVu Sans"},
    {"ms sans serif", "DejaVu Sans"},
    {"microsoft sans serif", "DejaVu Sans"},
    {"system", "DejaVu Sans"},
    {"consolas", "DejaVu Sans Mono"},
    {"lucida console", "DejaVu Sans Mono"},
    {"courier", "DejaVu Sans Mono"},
};
} // namespace

std::string MapFontFace(std::string_view windowsFace)
{
    std::string lower;
    // Folds only ASCII letters, so bytes from 0x80 up pass unchanged whatever the locale; "Arial "
    // becomes "arial".
    for (char c : windowsFace) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    while (!lower.empty() && lower.back() == ' ') lower.pop_back();
    if (lower.empty()) return "DejaVu Sans";
    for (const FaceMapping& m : kFaces)
        if (lower == m.windows) return m.here;
    // Returns the caller's spelling, not the folded key, so case and trailing spaces survive.
    return std::string(windowsFace);
}

int CodePageOfCharset(BYTE charset)
{
    if (charset == EASTEUROPE_CHARSET) return kCodePageCentralEurope;
    if (charset == DEFAULT_CHARSET) return GetAnsiCodePage();
    return kCodePageWestern;
}

} // namespace platform::gui
