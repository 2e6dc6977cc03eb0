#pragma once
// The fonts of one markup control, kept from one layout pass to the next: a paint lays the text
// out up to three times, and its tags switch between a few fonts again and again. Each font is
// made once, in the character set of the language current when it was asked for. UI thread.
#include <memory>
#include <vector>

#include "foundation/gui/CXFont.h"

class HtmlTextFonts {
public:
    // The font of the LOGFONT (through CXFont::CreateFontIndirectForLanguage); null when it
    // cannot be made. It lives until Trim drops it.
    CFont* Get(const LOGFONT& font);
    // Drops every font once more than a few were kept; call while none of them is selected.
    void Trim();

private:
    struct Entry {
        LOGFONT key;
        CXFont font;
    };
    std::vector<std::unique_ptr<Entry>> m_entries;
};
