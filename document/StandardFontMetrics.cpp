/*
 * Measures text from two fixed width tables, one per font weight. The public functions only pick
 * the table; the lookup and the summing are shared.
 */
#include "document/StandardFontMetrics.h"

namespace {

// Codes 32 (space) to 122 (z); 39 and 96 are the quotes of the fonts' standard encoding.
constexpr short kBoldWidths[] = {
    278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278,  // 32-47
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // 48-63
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // 64-79
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // 80-95
    278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // 96-111
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500,                           // 112-122
};
constexpr short kRegularWidths[] = {
    278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278,   // 32-47
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 48-63
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // 64-79
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // 80-95
    222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // 96-111
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                            // 112-122
};
// The array takes its size from its initialisers, so a dropped or extra number stops the build
// here instead of shifting the widths of later characters. The count is 91.
static_assert(sizeof kBoldWidths / sizeof kBoldWidths[0] == 122 - 32 + 1);
static_assert(sizeof kRegularWidths / sizeof kRegularWidths[0] == 122 - 32 + 1);

// The table starts at the space, so the code is lowered by 32: "H" is 72 and reads entry 40, 722
// in both tables.
int Width(const short (&widths)[91], unsigned char code) { return code >= 32 && code <= 122 ? widths[code - 32] : 500; }

// Exactly length bytes are counted, without stopping at a NUL; a length of zero or less gives 0.
// "Hi" in the regular font is 722 + 222 = 944, so 9.44 points at size 10. A byte such as 0xE4 adds
// the fallback of 500.
long TextWidth(const short (&widths)[91], const char* text, int length)
{
    long sum = 0;
    for (int i = 0; i < length; ++i)
        sum += Width(widths, static_cast<unsigned char>(text[i]));
    return sum;
}

} // namespace

int HelveticaBoldWidth(unsigned char code) { return Width(kBoldWidths, code); }
int HelveticaWidth(unsigned char code) { return Width(kRegularWidths, code); }

long HelveticaBoldTextWidth(const char* text, int length) { return TextWidth(kBoldWidths, text, length); }
long HelveticaTextWidth(const char* text, int length) { return TextWidth(kRegularWidths, text, length); }
