/*
 * Compresses each buffer in a single deflate call, reusing one zlib state that is created by the
 * first Encode and released by the destructor.
 */
#include "document/FlateEncode.h"

#include <zlib.h>

#include <new>

struct FlateEncoder::Stream {
    z_stream z {};
    // True once z holds a live zlib state, which then needs a reset before reuse and deflateEnd at
    // the end.
    bool ready = false;
};

FlateEncoder::FlateEncoder() : m_stream(std::make_unique<Stream>()) {}

FlateEncoder::~FlateEncoder()
{
    if (m_stream->ready)
        deflateEnd(&m_stream->z);
}

bool FlateEncoder::Encode(std::string& target, const unsigned char* bytes, size_t count)
{
    target.clear();
    z_stream& z = m_stream->z;
    if (!m_stream->ready) {
        if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
            return false;
        m_stream->ready = true;
    } else if (deflateReset(&z) != Z_OK) {
        return false;
    }
    try {
        // With room for the worst case, one Z_FINISH call can complete the stream.
        target.resize(deflateBound(&z, uLong(count)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = uInt(count);
    z.next_out = reinterpret_cast<Bytef*>(target.data());
    z.avail_out = uInt(target.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        target.clear();
        return false;
    }
    target.resize(z.total_out);
    return true;
}
