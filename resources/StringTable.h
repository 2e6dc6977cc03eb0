#pragma once
// The program's string table, compiled in from resources/strings/*.txt at build time.
#include <string_view>

namespace resources {

// The German source text of string id, in UTF-8; false when the id has no text.
bool FindString(unsigned id, std::string_view& utf8);

} // namespace resources
