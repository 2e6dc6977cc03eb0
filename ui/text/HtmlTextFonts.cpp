/*
 * Keeps created fonts so that repeated requests for the same LOGFONT share one font object.
 * Returned pointers belong to the cache and die when Trim empties it.
 */
#include "ui/text/HtmlTextFonts.h"

#include <cstring>

namespace {

constexpr size_t kMostKept = 24;

bool SameFont(const LOGFONT& a, const LOGFONT& b)
{
    // Compared field by field, because bytes behind the face name's terminator may differ between
    // equal fonts.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

CFont* HtmlTextFonts::Get(const LOGFONT& font)
{
    LOGFONT key = font;
    // The resolved character set is part of the key, so a language change does not return a font
    // made for another one.
    key.lfCharSet = CharsetForCurrentLanguage(font.lfCharSet);
    for (const auto& entry : m_entries)
        if (SameFont(entry->key, key)) return &entry->font;
    auto entry = std::make_unique<Entry>();
    entry->key = key;
    // A failure is not stored, so the next call tries again.
    if (!entry->font.CreateFontIndirectForLanguage(&font)) return nullptr;
    m_entries.push_back(std::move(entry));
    return &m_entries.back()->font;
}

void HtmlTextFonts::Trim()
{
    if (m_entries.size() > kMostKept) m_entries.clear();
}
