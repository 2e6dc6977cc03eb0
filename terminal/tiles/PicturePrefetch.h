#pragma once
// The terminal picture decoded on a thread of its own while start-up builds the main frame, so
// that the first paint of the terminal page does not wait for the decoder. One prefetch at a
// time, for the process. Any thread; the decoding thread ends with the taking, the next prefetch
// or EndPicturePrefetch.
#include "platform/CString.h"
#include "platform/gui/WinGdi.h"

// Starts decoding the picture file at path (a picture in "bilder").
void PrefetchPicture(const CString& path);

// The prefetched picture as a bitmap the caller owns, turned by its EXIF orientation, when it was
// for this path, decoded and opaque (a picture with transparent pixels is drawn on the page's
// colour by the caller's own load); null otherwise. Waits for the decoding to end.
HBITMAP TakePrefetchedPicture(const CString& path);

// Waits for a decoding still running and frees a picture nobody took. The program's end calls it
// while the window system is still there: the decoding thread makes its bitmap in it.
void EndPicturePrefetch();
