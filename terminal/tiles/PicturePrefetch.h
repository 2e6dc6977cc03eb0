#pragma once
// The terminal picture decoded on a thread of its own ahead of the paint that needs it: while
// start-up builds the main frame (the picture as decoded), and while a paint of the tiles' whole
// background is coming (the page hidden, a window over the tiles: the picture scaled to cover the
// control, so that the paint only copies it). One prefetch at a time, for the process; a new one
// drops the one before, whose picture the discarding thread deletes once it is made, so that no
// caller waits for a picture it does not want. Any thread; the decoding thread uses nothing but
// its own copies of the path, size and colour.
#include "platform/CString.h"
#include "platform/gui/WinGdi.h"

// Starts decoding the picture file at path (a picture in "bilder").
void PrefetchPicture(const CString& path);

// The prefetched picture as a bitmap the caller owns, turned by its EXIF orientation, when it was
// for this path, decoded and opaque (a picture with transparent pixels is drawn on the page's
// colour by the caller's own load); null otherwise. Waits for the decoding to end.
HBITMAP TakePrefetchedPicture(const CString& path);

// Starts decoding the picture file at path and scaling it to cover size as the touch tiles do
// (DrawCoveringPicture, over the background colour); an opaque picture only.
void PrefetchCoveringPicture(const CString& path, SIZE size, COLORREF background);
// A covering prefetch for exactly these is pending, done or not, and not yet taken.
bool IsPrefetchingCovering(const CString& path, SIZE size, COLORREF background);
// The covering picture, size.cx x size.cy, as a bitmap the caller owns, when the prefetch was for
// exactly these and the picture decoded and opaque; null otherwise (a prefetch for anything else
// is dropped). Waits for the decoding to end.
HBITMAP TakePrefetchedCovering(const CString& path, SIZE size, COLORREF background);

// Drops the prefetch under way, if any, without waiting for it.
void DropPicturePrefetch();

// Deletes the bitmap (a picture painted, not needed any more) on a thread of its own, which gives
// its pages back to the system there, after the deletions asked for before; EndPicturePrefetch
// waits for it.
void DiscardPictureLater(HBITMAP picture);

// Waits for a decoding or discarding still running and frees a picture nobody took. The program's end calls it
// while the window system is still there: the decoding thread makes its bitmap in it.
void EndPicturePrefetch();
