#pragma once
// The byte forms of the record archive (data/archive/RecordArchive.h) for tests that build or
// check stored files byte by byte: unsigned 32-bit little-endian numbers, texts with their zero
// byte, length-prefixed records.
#include <cstdint>
#include <string>

namespace recordbytes {

inline std::string Word(uint32_t value)
{
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

inline std::string Text(const std::string& text) { return text + std::string(1, '\0'); }

inline std::string Record(const std::string& bytes) { return Word(uint32_t(bytes.size())) + bytes; }

} // namespace recordbytes
