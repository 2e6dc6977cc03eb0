#pragma once
// The fonts of the owner-drawn controls: every one is made through CXFont, which gives it the
// character set the current language needs (EASTEUROPE_CHARSET while Polish is the language,
// else the character set the font would get anyway). Fonts made before a language change keep
// their character set. UI thread.
#include "platform/CString.h"
#include "platform/gui/gdi/CGdiObject.h"

class CDC;

class CXFont : public CFont {
public:
    // Size in tenths of a point, for the DC's DPI (the screen's without one). False, and no
    // font held, when the font cannot be made.
    BOOL CreatePointFontForLanguage(int pointSize, LPCSTR face, CDC* dc = nullptr);
    // The same at weight 700.
    BOOL CreateBoldPointFontForLanguage(int pointSize, LPCSTR face, CDC* dc = nullptr);
    BOOL CreateFontIndirectForLanguage(const LOGFONT* font);

private:
    BOOL CreatePointFontWeighted(int pointSize, LPCSTR face, CDC* dc, LONG weight);
};

// The character set of fonts made now: EASTEUROPE_CHARSET for Polish, else the given one.
BYTE CharsetForCurrentLanguage(BYTE charset);

// The TEXTMETRIC of the font on the screen; an empty face is the default dialog face.
void GetFontMetrics(TEXTMETRIC& metrics, int pointSize, const CString& face);
// The LOGFONT of the default dialog face at that size, with the language's character set.
void GetDefaultLogFont(LOGFONT& font, int pointSize);
