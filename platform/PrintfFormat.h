#pragma once
// Reading printf formats, so that a format from outside (a translation) can be checked
// against the one the code was written for before arguments are passed to it.
#include <string>
#include <string_view>

namespace platform {

// The widest field width or precision written as digits that a format may ask for; a larger
// one ("%999999999d") would make the formatted text that large, and counts as malformed.
constexpr long kMaxFieldWidth = 1024;

// One letter per argument the format consumes, in order: 'i' int-sized integer, 'l' long,
// 'L' long long, 'z' size_t, 'f' double, 's' string, 'c' char, 'p' pointer ('*' widths and
// precisions count as 'i'); 'S', 'C' and 'P' for those three with a length modifier ("%ls",
// "%lc": wide types). Returns false for a malformed conversion, %n or a width or precision
// above kMaxFieldWidth.
bool DescribeFormat(std::string_view format, std::string& signature);

// True when both formats consume the same arguments in the same order.
bool FormatsCompatible(std::string_view format, std::string_view reference);

// The format with every %n and malformed conversion written out literally ("%%"), so that
// vsnprintf reads no argument for it.
std::string NeutraliseUnsafeConversions(std::string_view format);

} // namespace platform
