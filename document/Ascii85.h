#pragma once
// ASCII85 as read by the PDF ASCII85Decode filter: groups of 4 bytes as a big-endian number in
// 5 base-85 digits (each plus 33), "z" for an all-zero group, a short last group of m bytes as
// m + 1 digits, "~>" at the end; no start marker, no line breaks.
#include <cstddef>
#include <string>

// Empties target first; returns 1.
int Ascii85Encode(std::string& target, const unsigned char* bytes, size_t count);
