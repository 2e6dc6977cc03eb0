/*
 * Paints the entries of an owner-drawn combo box and chooses entries by their first letter. An
 * entry's look is coded in its own text, whose tags are stripped and acted on while painting, and
 * the low byte of its item data selects the image. Indents and field height derive from one image
 * size, which SetImageBitmap recalculates from the font. A letter key is handled in two steps:
 * key-down makes the choice, and the character message that follows is swallowed.
 */
#include "ui/controls/CBitmapCombo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <strings.h>

#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/OwnerDrawnEntry.h"
#include "ui/theme/UniTables.h"

BEGIN_MESSAGE_MAP(CBitmapCombo, CComboBox)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kDisabledText = 0x787878;
constexpr COLORREF kGrayText = 0x6E6E6E;
constexpr COLORREF kEnabledBackground = 0xFFFFFF;
constexpr unsigned kSelectionBackground = 51;  // colour-table entries
constexpr unsigned kLineColor = 6;

int DefaultFontHeight(int pointSize)
{
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, pointSize, CString());
    return metrics.tmHeight;
}

// Tags compare without regard to case. Removes every occurrence; true when there was one.
bool RemoveEntryTag(CString& text, const char* tag)
{
    std::string& s = text.str();
    const size_t length = std::strlen(tag);
    bool found = false;
    for (size_t at = 0; at + length <= s.size();) {
        if (strncasecmp(s.c_str() + at, tag, length) == 0) {
            // The position stays put after a removal, so a tag that moves up into the gap is found
            // too: "<n><n>A" becomes "A". The tag must not be empty, or the loop would never
            // advance.
            s.erase(at, length);
            found = true;
        } else {
            ++at;
        }
    }
    return found;
}

// Removes the tag when the text starts with it.
bool TakeLeadingEntryTag(CString& text, const char* tag)
{
    std::string& s = text.str();
    const size_t length = std::strlen(tag);
    if (s.size() < length || strncasecmp(s.c_str(), tag, length) != 0) return false;
    s.erase(0, length);
    return true;
}

bool IsAsciiLetter(UINT ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

} // namespace

// Members are initialised in the order of their declaration, so m_imageSize must be declared
// before m_fieldHeight. A size of 16 gives a field height of 20.
CBitmapCombo::CBitmapCombo() : m_imageSize(DefaultFontHeight(90)), m_fieldHeight(m_imageSize * 5 / 4) {}

void CBitmapCombo::SetImageBitmap(UINT bitmapId)
{
    m_imageSize = DefaultFontHeight(m_fontSize);
    m_fieldHeight = m_imageSize + ScaleSizeForDpi(4, 4).cy;
    m_imageList.CreateThemed(bitmapId, kEnabledBackground, m_imageSize);
    // Index -1 is the selection field, not a list entry. Without a window the height is just
    // stored in m_fieldHeight.
    if (m_hWnd) SetItemHeight(-1, static_cast<UINT>(m_fieldHeight));
}

CXFont& CBitmapCombo::EntryFont(bool bold)
{
    CXFont& font = bold ? m_boldFont : m_font;
    // Each font is created at first use and then kept, so a later change of m_fontSize does not
    // reach a font that already exists.
    if (!font.GetSafeHandle()) {
        if (bold) font.CreateBoldPointFontForLanguage(m_fontSize, GetDefaultFontFace());
        else font.CreatePointFontForLanguage(m_fontSize, GetDefaultFontFace());
    }
    return font;
}

void CBitmapCombo::DrawItem(LPDRAWITEMSTRUCT item)
{
    const int focusIndent = m_imageList.GetSafeHandle() ? m_imageSize + 1 : m_imageSize / 2;
    DrawOwnerDrawnEntry(item, focusIndent, [this](CDC& dc, const DRAWITEMSTRUCT& entry) { PaintEntry(dc, entry); });
}

void CBitmapCombo::PaintEntry(CDC& dc, const DRAWITEMSTRUCT& item)
{
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    COLORREF background = GetSysColor(COLOR_BTNFACE);
    COLORREF textColor = kDisabledText;
    if (!disabled) {
        background = selected ? GetUniColor(kSelectionBackground) : kEnabledBackground;
        // The text colour follows the brightness of the ground, so it stays readable on whatever
        // selection colour the table holds.
        textColor = ColorLuminance(background) > 150 ? 0x141414 : 0xFFFFFF;
    }

    CRect rect = item.rcItem;
    dc.FillSolidRect(&rect, background);
    const int entryHeight = GetItemHeight(static_cast<int>(item.itemID));
    const int size = m_imageSize;
    if (m_imageList.GetSafeHandle()) {
        // Item data 0x0103 selects image 3. An index past the end of the list draws no image, but
        // the text keeps its indent.
        const int image = static_cast<int>(item.itemData & 0xFF);
        if (image < m_imageList.GetImageCount())
            m_imageList.Draw(&dc, image, CPoint(rect.left + size / 4, rect.top + std::max(0, (entryHeight - size) / 2)),
                             ILD_TRANSPARENT);
        // For a size of 16 this is 24: a gap of 4, the image and another gap of 4.
        rect.left += size * 3 / 2;
    } else {
        rect.left += size / 2;
    }

    CString text;
    GetLBText(static_cast<int>(item.itemID), text);
    RemoveEntryTag(text, "<n>");
    // The removal stands first in the condition so that the tag also disappears from disabled and
    // selected entries, which keep their own text colour.
    if (RemoveEntryTag(text, "<gray>") && !disabled && !selected) textColor = kGrayText;
    // The leading tags are taken in the fixed order "<tab>", "<b>", "<line>". "<tab><b>Text" is
    // indented and bold, whereas in "<b><tab>Text" the "<tab>" stays in the text.
    if (TakeLeadingEntryTag(text, "<tab>")) rect.left += size / 2;
    const bool bold = TakeLeadingEntryTag(text, "<b>");

    const int saved = dc.SaveDC();
    if (TakeLeadingEntryTag(text, "<line>")) {
        CPen line(PS_SOLID, 1, GetUniColor(kLineColor));
        dc.SelectObject(&line);
        const int middle = (rect.top + rect.bottom) / 2;
        dc.MoveTo(rect.left, middle);
        dc.LineTo(rect.right - size / 2, middle);
        // Puts the old pen back before the local one is destroyed.
        dc.RestoreDC(saved);
        return;
    }
    dc.SelectObject(&EntryFont(bold));
    dc.SetTextColor(textColor);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

// Searches the entries after the selection, then those before it, so pressing a letter repeatedly
// cycles through its matches. With "A", "B", "Ab" and "Ab" selected, 'A' finds index 0. The letter
// must be upper case, as the first character is converted before comparing; -1 means no other
// entry matches.
int CBitmapCombo::FindByLetter(char letter) const
{
    auto startsWith = [this, letter](int index) {
        CString text;
        GetLBText(index, text);
        // "<gray>" and "<line>" stay: an entry starting with them is never found.
        RemoveEntryTag(text, "<b>");
        RemoveEntryTag(text, "<tab>");
        RemoveEntryTag(text, "<n>");
        return !text.IsEmpty() && std::toupper(static_cast<unsigned char>(text[0])) == letter;
    };
    const int count = GetCount();
    const int selection = std::max(0, GetCurSel());
    for (int i = selection + 1; i < count; ++i)
        if (startsWith(i)) return i;
    for (int i = 0; i < selection; ++i)
        if (startsWith(i)) return i;
    return -1;
}

// The key codes of letters equal their upper-case characters, with or without Shift. SetCurSel
// sends the parent no selection notification, and a letter without a match leaves the selection
// alone.
void CBitmapCombo::OnKeyDown(UINT key, UINT, UINT)
{
    if (key < 'A' || key > 'Z') {
        Default();
        return;
    }
    const int found = FindByLetter(static_cast<char>(key));
    if (found >= 0) SetCurSel(found);
}

void CBitmapCombo::OnChar(UINT ch, UINT, UINT)
{
    // The letter's key has chosen already; the combo box's own search by the typed character
    // would move on once more and notify the parent.
    if (IsAsciiLetter(ch)) return;
    Default();
}

// The image list goes with the window, so a window created again needs SetImageBitmap to show
// images.
void CBitmapCombo::OnDestroy()
{
    m_imageList.DeleteImageList();
    CComboBox::OnDestroy();
}

// The last call for the window. With m_autoDelete set the object must come from new, and nothing
// may touch it afterwards.
void CBitmapCombo::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}
