#include "terminal/tiles/PicturePrefetch.h"

#include <future>
#include <mutex>
#include <string>

#include "platform/files/NativePath.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/gdi/DecodedImage.h"
#include "platform/gui/gdi/PixelSurface.h"
#include "terminal/tiles/CoveringPicture.h"

namespace {

// What a prefetch is for: a size of 0 x 0 is the picture as decoded.
struct Order {
    std::string path;
    SIZE size{0, 0};
    COLORREF background = 0;

    bool operator==(const Order& other) const
    {
        return path == other.path && size.cx == other.size.cx && size.cy == other.size.cy &&
               background == other.background;
    }
};

struct Prefetch {
    std::mutex lock;
    Order order;
    std::future<HBITMAP> bitmap;
    std::future<void> discard;
};

Prefetch& Pending()
{
    static Prefetch pending;
    return pending;
}

HBITMAP Decode(const Order& order)
{
    using namespace platform::gui;
    // The decoded picture's pages go back to the system here, not in the paint that takes this.
    ThisThreadKeepsNoSparePixels();
    DecodedImage picture;
    if (LoadUprightPictureFile(order.path, picture) != PictureFileLoad::Ok || picture.HasAlpha()) return nullptr;
    const bool asDecoded = (order.size.cx == 0 && order.size.cy == 0) ||
                           (order.size.cx == picture.Width() && order.size.cy == picture.Height());
    HBITMAP decoded = picture.DetachBitmap();
    if (asDecoded || !decoded) return decoded;
    return CoverWithPicture(decoded, order.size.cx, order.size.cy, order.background);
}

// Runs job on a thread of its own once the discarding before it is done, so that deletions
// keep their order and the caller waits for none of them. Under pending.lock.
template <class Job>
void DiscardAfter(Prefetch& pending, Job job)
{
    pending.discard = std::async(std::launch::async, [before = std::move(pending.discard), job = std::move(job)]() mutable {
        platform::gui::ThisThreadKeepsNoSparePixels();
        if (before.valid()) before.get();
        job();
    });
}

// A prefetch nobody wants: its picture is deleted once made, on the discarding thread. Under
// pending.lock.
void Drop(Prefetch& pending)
{
    if (!pending.bitmap.valid()) return;
    DiscardAfter(pending, [unwanted = std::move(pending.bitmap)]() mutable {
        if (HBITMAP unused = unwanted.get()) DeleteObject(unused);
    });
}

void Start(Order order)
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    Drop(pending);
    pending.order = std::move(order);
    pending.bitmap = std::async(std::launch::async, Decode, pending.order);
}

HBITMAP Take(const Order& order)
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    if (!pending.bitmap.valid()) return nullptr;
    if (!(pending.order == order)) {
        Drop(pending);
        return nullptr;
    }
    return pending.bitmap.get();
}

Order CoveringOrder(const CString& path, SIZE size, COLORREF background)
{
    return Order{platform::ToNativePath(path), size, background};
}

} // namespace

void PrefetchPicture(const CString& path)
{
    Start(Order{platform::ToNativePath(path)});
}

HBITMAP TakePrefetchedPicture(const CString& path)
{
    return Take(Order{platform::ToNativePath(path)});
}

void PrefetchCoveringPicture(const CString& path, SIZE size, COLORREF background)
{
    Start(CoveringOrder(path, size, background));
}

bool IsPrefetchingCovering(const CString& path, SIZE size, COLORREF background)
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    return pending.bitmap.valid() && pending.order == CoveringOrder(path, size, background);
}

HBITMAP TakePrefetchedCovering(const CString& path, SIZE size, COLORREF background)
{
    return Take(CoveringOrder(path, size, background));
}

void DropPicturePrefetch()
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    Drop(pending);
}

void DiscardPictureLater(HBITMAP picture)
{
    if (!picture) return;
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    DiscardAfter(pending, [picture] { DeleteObject(picture); });
}

void EndPicturePrefetch()
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    Drop(pending);
    if (pending.discard.valid()) pending.discard.get();
}
