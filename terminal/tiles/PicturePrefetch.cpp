#include "terminal/tiles/PicturePrefetch.h"

#include <future>
#include <mutex>
#include <string>

#include "platform/files/NativePath.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/gdi/DecodedImage.h"

namespace {

struct Prefetch {
    std::mutex lock;
    std::string path;
    std::future<HBITMAP> bitmap;
};

Prefetch& Pending()
{
    static Prefetch pending;
    return pending;
}

HBITMAP Decode(const std::string& nativePath)
{
    using namespace platform::gui;
    DecodedImage picture;
    if (LoadUprightPictureFile(nativePath, picture) != PictureFileLoad::Ok || picture.HasAlpha()) return nullptr;
    return picture.DetachBitmap();
}

void Drop(std::future<HBITMAP>& bitmap)
{
    if (!bitmap.valid()) return;
    if (HBITMAP unused = bitmap.get()) DeleteObject(unused);
}

} // namespace

void PrefetchPicture(const CString& path)
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    Drop(pending.bitmap);
    pending.path = platform::ToNativePath(path);
    pending.bitmap = std::async(std::launch::async, Decode, pending.path);
}

HBITMAP TakePrefetchedPicture(const CString& path)
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    if (!pending.bitmap.valid()) return nullptr;
    if (pending.path != platform::ToNativePath(path)) {
        Drop(pending.bitmap);
        return nullptr;
    }
    return pending.bitmap.get();
}

void EndPicturePrefetch()
{
    Prefetch& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    Drop(pending.bitmap);
}
