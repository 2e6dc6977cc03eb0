#pragma once
// Deflate in the zlib format, as read by the PDF FlateDecode filter.
#include <cstddef>
#include <string>

// Empties target first; false (target empty) when memory runs out.
bool FlateEncode(std::string& target, const unsigned char* bytes, size_t count);
