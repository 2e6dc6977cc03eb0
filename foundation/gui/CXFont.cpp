/*
 * Makes fonts whose character set suits the current language, and measures them. A point size
 * first goes through a plain probe font, whose LOGFONT is then adjusted and used for the real
 * font. The measuring functions run the same path on a screen DC and leave their result zeroed
 * when no font can be made.
 */
#include "foundation/gui/CXFont.h"

#include <cstring>

#include "foundation/translation/Translation.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ScreenDC.h"

namespace {

constexpr int kPolish = 6;

} // namespace

BYTE CharsetForCurrentLanguage(BYTE charset)
{
    return CurrentLanguage() == kPolish ? EASTEUROPE_CHARSET : charset;
}

BOOL CXFont::CreatePointFontWeighted(int pointSize, LPCSTR face, CDC* dc, LONG weight)
{
    LOGFONT font;
    {
        // The probe turns tenths of a point into a pixel height for the DC; the inner block ends
        // its life before the real font is made.
        CFont probe;
        if (!probe.CreatePointFont(pointSize, face, dc)) return FALSE;
        probe.GetLogFont(&font);
    }
    // 0 keeps the weight the probe came with.
    if (weight != 0) font.lfWeight = weight;
    font.lfCharSet = CharsetForCurrentLanguage(font.lfCharSet);
    return CreateFontIndirect(&font);
}

BOOL CXFont::CreatePointFontForLanguage(int pointSize, LPCSTR face, CDC* dc)
{
    return CreatePointFontWeighted(pointSize, face, dc, 0);
}

BOOL CXFont::CreateBoldPointFontForLanguage(int pointSize, LPCSTR face, CDC* dc)
{
    return CreatePointFontWeighted(pointSize, face, dc, FW_BOLD);
}

BOOL CXFont::CreateFontIndirectForLanguage(const LOGFONT* font)
{
    if (!font) return FALSE;
    LOGFONT copy = *font;
    copy.lfCharSet = CharsetForCurrentLanguage(copy.lfCharSet);
    return CreateFontIndirect(&copy);
}

void GetFontMetrics(TEXTMETRIC& metrics, int pointSize, const CString& face)
{
    std::memset(static_cast<void*>(&metrics), 0, sizeof metrics);
    ScreenDC screen;
    CXFont font;
    if (!font.CreatePointFontForLanguage(pointSize, face.IsEmpty() ? GetDefaultFontFace() : face, &screen))
        return;
    // The old font must go back in before font is destroyed, since a GDI font must not be deleted
    // while a DC has it selected.
    CFont* previous = screen.SelectObject(&font);
    screen.GetTextMetrics(&metrics);
    screen.SelectObject(previous);
}

void GetDefaultLogFont(LOGFONT& font, int pointSize)
{
    std::memset(static_cast<void*>(&font), 0, sizeof font);
    ScreenDC screen;
    CXFont made;
    if (made.CreatePointFontForLanguage(pointSize, GetDefaultFontFace(), &screen)) made.GetLogFont(&font);
}
