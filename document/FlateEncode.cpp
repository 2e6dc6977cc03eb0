#include "document/FlateEncode.h"

#include <zlib.h>

bool FlateEncode(std::string& target, const unsigned char* bytes, size_t count)
{
    target.clear();
    uLongf length = compressBound(uLong(count));
    target.resize(length);
    if (compress2(reinterpret_cast<Bytef*>(target.data()), &length, bytes, uLong(count), Z_DEFAULT_COMPRESSION)
        != Z_OK) {
        target.clear();
        return false;
    }
    target.resize(length);
    return true;
}
