#pragma once
// Deflate in the zlib format, as read by the PDF FlateDecode filter. One encoder keeps its working
// memory (some 260 KB) from one stream to the next, so that a document of many streams takes it once.
#include <cstddef>
#include <memory>
#include <string>

class FlateEncoder {
public:
    FlateEncoder();
    ~FlateEncoder();
    FlateEncoder(const FlateEncoder&) = delete;
    FlateEncoder& operator=(const FlateEncoder&) = delete;

    // Empties target first; false (target empty) when memory runs out.
    bool Encode(std::string& target, const unsigned char* bytes, size_t count);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};
