/*
 * Sets and reads a static control's picture through STM_ messages, keeping no copy of the handle
 * in the object. Subclasses paint by overriding DrawItem, which OnChildNotify calls.
 */
#pragma once
// CStatic, shaped as MFC's: the static control's messages as member functions, and DrawItem for
// SS_OWNERDRAW statics.
#include "platform/gui/window/CWnd.h"

class CStatic : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        // The result is the bitmap shown before, or null; the caller needs it to free the old one.
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }

    virtual void DrawItem(LPDRAWITEMSTRUCT item) { (void)item; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
