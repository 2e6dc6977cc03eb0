#pragma once
// An owner-drawn drop-down combo box whose entries carry an image from a strip and a small
// markup, and which selects by first letter.
//
// Entry data: bits 0-7 the image index, the bits above (data / 256) the entry's value. Entry
// texts may hold "<n>" (removed), "<gray>" anywhere (grey text while enabled and not
// selected), and at their start, in this order, "<tab>" (indented by half an image), "<b>"
// (bold) and "<line>" (a separator line in place of the text).
//
// The owner subclasses a combo box of its dialog (CBS_OWNERDRAWFIXED, CBS_HASSTRINGS), calls
// SetImageBitmap and adds entries with AddString and SetItemData. A letter key selects the next
// entry starting with it, wrapping, without telling the parent. UI thread.
#include "foundation/gui/CNewImageList.h"
#include "foundation/gui/CXFont.h"
#include "platform/gui/controls/CComboBox.h"

class CDC;

class CBitmapCombo : public CComboBox {
public:
    CBitmapCombo();

    // Images of tmHeight of the font size, loaded for the current style on white (an earlier
    // list goes first); the selection field becomes that plus a scaled 4 pixels high. Without a
    // loadable bitmap the combo draws without images.
    void SetImageBitmap(UINT bitmapId);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CNewImageList m_imageList;
    int m_imageSize;       // pixels, width and height of one image
    int m_fieldHeight;     // of the selection field, pixels
    int m_fontSize = 90;   // tenths of a point; the entry fonts are made at the first paint
    bool m_autoDelete = false;  // deleted after its window's last message

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void PaintEntry(CDC& dc, const DRAWITEMSTRUCT& item);
    CXFont& EntryFont(bool bold);
    // The entry after the selection (from entry 1 without one) whose text starts with the
    // letter, wrapping to the entries before it; -1 when none does.
    int FindByLetter(char letter) const;

    CXFont m_font;
    CXFont m_boldFont;
};
