/*
 * Computes MD5 digests incrementally. Update collects input into 64-byte blocks and passes each
 * full one to Transform, which mixes it into the four state words. Final pads the message, adds
 * its length and stores the digest, after which further input is ignored and HexDigest gives a
 * text. The bit count serves both as the message length and as the fill level of the partial
 * block, so it has to be right before each use.
 */
#include "foundation/bytes/Md5.h"

#include <algorithm>
#include <cstring>

namespace {

// Assembling the word byte by byte makes the result independent of the machine's byte order and of
// the pointer's alignment.
inline uint32_t LoadLittleEndian(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void StoreLittleEndian(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The count must stay from 1 to 31, since a shift by 32 is undefined; the steps below use 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// A bitwise choice without a branch: where x has a 1 the bit comes from y, elsewhere from z.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// The same choice steered by z: a 1 takes the bit from x, a 0 from y.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Only the first argument is changed. The round function is a template argument, so it is fixed at
// compile time and no pointer is passed at run time.
template <uint32_t (*Round)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t constant, int shift)
{
    a = b + RotateLeft(a + Round(b, c, d) + word + constant, shift);
}

} // namespace

Md5::Md5() : m_state { 0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u } {}

Md5::Md5(const CString& text) : Md5()
{
    Update(text.str().data(), text.str().size());
    Final();
}

void Md5::Transform(const uint8_t* block)
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];

    // The four words are not moved between steps; the argument order rotates instead. The first
    // step updates a, the next d, then c, then b, so swapping two lines or two arguments changes
    // every digest.
    Step<F>(a, b, c, d, x[0], 0xd76aa478, 7);
    Step<F>(d, a, b, c, x[1], 0xe8c7b756, 12);
    Step<F>(c, d, a, b, x[2], 0x242070db, 17);
    Step<F>(b, c, d, a, x[3], 0xc1bdceee, 22);
    Step<F>(a, b, c, d, x[4], 0xf57c0faf, 7);
    Step<F>(d, a, b, c, x[5], 0x4787c62a, 12);
    Step<F>(c, d, a, b, x[6], 0xa8304613, 17);
    Step<F>(b, c, d, a, x[7], 0xfd469501, 22);
    Step<F>(a, b, c, d, x[8], 0x698098d8, 7);
    Step<F>(d, a, b, c, x[9], 0x8b44f7af, 12);
    Step<F>(c, d, a, b, x[10], 0xffff5bb1, 17);
    Step<F>(b, c, d, a, x[11], 0x895cd7be, 22);
    Step<F>(a, b, c, d, x[12], 0x6b901122, 7);
    Step<F>(d, a, b, c, x[13], 0xfd987193, 12);
    Step<F>(c, d, a, b, x[14], 0xa679438e, 17);
    Step<F>(b, c, d, a, x[15], 0x49b40821, 22);

    // From here on the words are read in another order: the index grows by 5 modulo 16, as in 1,
    // 6, 11, 0.
    Step<G>(a, b, c, d, x[1], 0xf61e2562, 5);
    Step<G>(d, a, b, c, x[6], 0xc040b340, 9);
    Step<G>(c, d, a, b, x[11], 0x265e5a51, 14);
    Step<G>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    Step<G>(a, b, c, d, x[5], 0xd62f105d, 5);
    Step<G>(d, a, b, c, x[10], 0x02441453, 9);
    Step<G>(c, d, a, b, x[15], 0xd8a1e681, 14);
    Step<G>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    Step<G>(a, b, c, d, x[9], 0x21e1cde6, 5);
    Step<G>(d, a, b, c, x[14], 0xc33707d6, 9);
    Step<G>(c, d, a, b, x[3], 0xf4d50d87, 14);
    Step<G>(b, c, d, a, x[8], 0x455a14ed, 20);
    Step<G>(a, b, c, d, x[13], 0xa9e3e905, 5);
    Step<G>(d, a, b, c, x[2], 0xfcefa3f8, 9);
    Step<G>(c, d, a, b, x[7], 0x676f02d9, 14);
    Step<G>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // In this group the index starts at 5 and grows by 3 modulo 16.
    Step<H>(a, b, c, d, x[5], 0xfffa3942, 4);
    Step<H>(d, a, b, c, x[8], 0x8771f681, 11);
    Step<H>(c, d, a, b, x[11], 0x6d9d6122, 16);
    Step<H>(b, c, d, a, x[14], 0xfde5380c, 23);
    Step<H>(a, b, c, d, x[1], 0xa4beea44, 4);
    Step<H>(d, a, b, c, x[4], 0x4bdecfa9, 11);
    Step<H>(c, d, a, b, x[7], 0xf6bb4b60, 16);
    Step<H>(b, c, d, a, x[10], 0xbebfbc70, 23);
    Step<H>(a, b, c, d, x[13], 0x289b7ec6, 4);
    Step<H>(d, a, b, c, x[0], 0xeaa127fa, 11);
    Step<H>(c, d, a, b, x[3], 0xd4ef3085, 16);
    Step<H>(b, c, d, a, x[6], 0x04881d05, 23);
    Step<H>(a, b, c, d, x[9], 0xd9d4d039, 4);
    Step<H>(d, a, b, c, x[12], 0xe6db99e5, 11);
    Step<H>(c, d, a, b, x[15], 0x1fa27cf8, 16);
    Step<H>(b, c, d, a, x[2], 0xc4ac5665, 23);

    // In the last group the index starts at 0 and grows by 7 modulo 16.
    Step<I>(a, b, c, d, x[0], 0xf4292244, 6);
    Step<I>(d, a, b, c, x[7], 0x432aff97, 10);
    Step<I>(c, d, a, b, x[14], 0xab9423a7, 15);
    Step<I>(b, c, d, a, x[5], 0xfc93a039, 21);
    Step<I>(a, b, c, d, x[12], 0x655b59c3, 6);
    Step<I>(d, a, b, c, x[3], 0x8f0ccc92, 10);
    Step<I>(c, d, a, b, x[10], 0xffeff47d, 15);
    Step<I>(b, c, d, a, x[1], 0x85845dd1, 21);
    Step<I>(a, b, c, d, x[8], 0x6fa87e4f, 6);
    Step<I>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    Step<I>(c, d, a, b, x[6], 0xa3014314, 15);
    Step<I>(b, c, d, a, x[13], 0x4e0811a1, 21);
    Step<I>(a, b, c, d, x[4], 0xf7537e82, 6);
    Step<I>(d, a, b, c, x[11], 0xbd3af235, 10);
    Step<I>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    Step<I>(b, c, d, a, x[9], 0xeb86d391, 21);

    // The result is added to the state from before the block, modulo 2^32, so each block depends
    // on all earlier ones.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void Md5::Update(const void* bytes, size_t count)
{
    if (m_finalised || !bytes || count == 0)
        return;
    const auto* input = static_cast<const uint8_t*>(bytes);
    // The fill level must be taken before the bit count grows. After 70 bytes it is 6; 60 more
    // bytes then fill the block with 58 and leave 2.
    size_t filled = size_t((m_bitCount >> 3) & 63);
    m_bitCount += uint64_t(count) << 3;
    if (filled > 0) {
        const size_t take = std::min(count, 64 - filled);
        std::memcpy(m_block + filled, input, take);
        input += take;
        count -= take;
        filled += take;
        if (filled < 64)
            return;
        Transform(m_block);
    }
    // Full blocks are hashed straight from the input without passing through the buffer.
    for (; count >= 64; input += 64, count -= 64)
        Transform(input);
    // The buffer is logically empty here and fewer than 64 bytes remain, so they go to its start.
    std::memcpy(m_block, input, count);
}

void Md5::Final()
{
    if (m_finalised)
        return;
    // The length is saved first, because the padding goes through Update and raises the bit count.
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(m_bitCount >> (8 * i));
    static const uint8_t padding[64] = { 0x80 };
    const size_t filled = size_t((m_bitCount >> 3) & 63);
    // Pads with at least one byte until 8 bytes are free in a block: 3 filled bytes take 53, and
    // 60 take 60, running into the next block. The most is 64, at 56 filled, which is the size of
    // the array.
    Update(padding, filled < 56 ? 56 - filled : 120 - filled);
    // These 8 bytes complete the block, so Transform runs and the state is final before it is
    // stored.
    Update(length, 8);
    for (int i = 0; i < 4; ++i)
        StoreLittleEndian(m_digest.data() + 4 * i, m_state[i]);
    std::memset(m_block, 0, sizeof m_block);
    m_bitCount = 0;
    // Set only now, because Update ignores input once this is true and would drop the padding.
    m_finalised = true;
}

CString Md5::HexDigest() const
{
    if (!m_finalised)
        return CString();
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const uint8_t b : m_digest) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return CString(std::move(text));
}

CString Md5Hex(const CString& text) { return Md5(text).HexDigest(); }
