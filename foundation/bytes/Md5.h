#pragma once
// MD5 digests (RFC 1321) over bytes. A text is hashed as the bytes it holds (ANSI, no
// conversion), so a password with umlauts gives the digest of its Windows-1252 bytes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/CString.h"

class Md5 {
public:
    Md5();
    // Hashes the text's bytes and finalises at once.
    explicit Md5(const CString& text);

    // Adds bytes; ignored once the digest is final.
    void Update(const void* bytes, size_t count);
    // Pads, appends the bit count and stores the digest; a second call does nothing.
    void Final();

    bool IsFinal() const { return m_finalised; }
    // The 16 digest bytes; zero before Final.
    const std::array<uint8_t, 16>& Digest() const { return m_digest; }
    // 32 lower-case hexadecimal digits; the empty text before Final.
    CString HexDigest() const;

private:
    // Mixes one 64-byte block (sixteen little-endian words) into the state.
    void Transform(const uint8_t* block);

    bool m_finalised = false;
    uint8_t m_block[64] = {};
    uint64_t m_bitCount = 0;  // modulo 2^64
    uint32_t m_state[4];
    std::array<uint8_t, 16> m_digest {};
};

// MD5 of the text's bytes as 32 lower-case hexadecimal digits.
CString Md5Hex(const CString& text);
