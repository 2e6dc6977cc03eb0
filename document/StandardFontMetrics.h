#pragma once
// Character widths of the standard Helvetica and Helvetica-Bold fonts (thousandths of the font
// size), as the PDF writer and the page captions measure text without a device context.

// Width of one character code: the font's metrics for 32 to 122, 500 for every other code.
int HelveticaBoldWidth(unsigned char code);
int HelveticaWidth(unsigned char code);

// Sum of the widths of every byte of the text.
long HelveticaBoldTextWidth(const char* text, int length);
long HelveticaTextWidth(const char* text, int length);
