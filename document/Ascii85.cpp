/*
 * Encodes bytes group by group, padding a short last group with zero bytes.
 */
#include "document/Ascii85.h"

#include <cstdint>

int Ascii85Encode(std::string& target, const unsigned char* bytes, size_t count)
{
    target.clear();
    target.reserve(count / 4 * 5 + 7);
    for (size_t i = 0; i < count; i += 4) {
        const size_t m = count - i < 4 ? count - i : 4;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k)
            group = (group << 8) | (k < m ? bytes[i + k] : 0u);
        // A short group of zeros is written out, because "z" stands for four bytes.
        if (m == 4 && group == 0) {
            target += 'z';
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = char('!' + group % 85);
            group /= 85;
        }
        // The single byte 1 becomes the two digits "!<".
        target.append(digits, m + 1);
    }
    target += "~>";
    return 1;
}
