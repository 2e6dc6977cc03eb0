#pragma once
// A memory DC that owns its bitmap: controls compose their picture in it and copy it to the
// screen in one blit. The bitmap stays selected from Create to Free. Each used by one thread at a time.
#include "foundation/gui/CNewBitmapX.h"
#include "platform/gui/gdi/CDC.h"

class CBitmapDC : public CDC {
public:
    CBitmapDC() = default;
    // A DC compatible with dc (the screen's when null) with a width x height bitmap.
    CBitmapDC(CDC* dc, int width, int height) { Create(dc, width, height); }
    ~CBitmapDC() override { Free(); }

    // False when the memory DC already exists.
    BOOL Create(CDC* dc, int width, int height);
    // Releases DC and bitmap; Create may follow.
    void Free();

    // The whole bitmap at natural size to (x, y); nothing for a missing or empty bitmap.
    void DrawTo(CDC* dc, int x, int y);
    // The whole bitmap stretched into the rectangle (HALFTONE).
    void StretchTo(CDC* dc, int left, int top, int right, int bottom);

    CNewBitmapX& GetBitmap() { return m_bitmap; }

private:
    CNewBitmapX m_bitmap;
    int m_savedState = 0;
};
