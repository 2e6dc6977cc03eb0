/*
 * Fills the box, strips the leading tags while turning them into font and alignment, then measures
 * and draws the rest. The caller's device context is saved first and restored last, before the
 * local pen, brush and font are destroyed.
 */
#include "ui/text/DrawTextBox.h"

#include <cstring>

#include "foundation/gui/CXFont.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/ParentBackground.h"

namespace {

// Removes the tag when the text starts with it.
bool TakeTag(CString& text, const char* tag)
{
    const int length = static_cast<int>(std::strlen(tag));
    // A text shorter than the tag is compared whole and does not match.
    if (text.Left(length).CompareNoCase(tag) != 0) return false;
    text = text.Mid(length);
    return true;
}

} // namespace

void DrawTextBox(CDC* dc, const CString& text, COLORREF background, COLORREF textColor, UINT flags, const LOGFONT* font,
                 BOOL box, int indent, RECT rect)
{
    const int saved = dc->SaveDC();
    CBrush brush(background);
    CPen pen(PS_SOLID, 1, background);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    if (background != NO_COLOR) {
        if (box) {
            // Rounds all four corners; the fill below then squares the bottom ones. In a box 30
            // high it covers the lower 24 pixels.
            dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, 5, 5);
            if (rect.bottom - rect.top > 6)  // square bottom corners
                dc->FillSolidRect(rect.left, rect.top + 6, rect.right - rect.left, rect.bottom - rect.top - 6, background);
        } else {
            dc->FillSolidRect(&rect, background);
        }
    }

    LOGFONT logFont{};
    if (font && font->lfFaceName[0]) logFont = *font;
    else GetDefaultLogFont(logFont, 90);
    CString caption = text;
    // Negative means character height without internal leading: at 96 dpi, 10 points give -13.
    if (TakeTag(caption, "<big>")) logFont.lfHeight = -MulDiv(10, dc->GetDeviceCaps(LOGPIXELSY), 72);
    if (TakeTag(caption, "<b>")) logFont.lfWeight = FW_BOLD;
    if (TakeTag(caption, "<c>")) flags = DT_CENTER;
    else if (TakeTag(caption, "<r>")) flags = DT_RIGHT;
    else rect.left += indent;
    CXFont made;
    if (made.CreateFontIndirectForLanguage(&logFont)) dc->SelectObject(&made);

    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    // Measured with the final font selected and against the width left after the indent.
    const bool wrap = caption.Find('\n') >= 0 || dc->GetTextExtent(caption).cx > rect.right - rect.left;
    dc->DrawText(caption, &rect, flags | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    dc->RestoreDC(saved);
}
