#pragma once
// The terminal page's default pictures, compiled in from resources/pictures/ at build time, so
// that a fresh installation has them without files beside the program.
#include <span>

namespace resources {

struct Picture {
    const char* name;  // the file name in the picture folder ("vek_sky.jpg")
    const unsigned char* bytes;
    unsigned length;
};

std::span<const Picture> DefaultPictures();

} // namespace resources
