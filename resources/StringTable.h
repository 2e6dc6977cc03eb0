#pragma once
// The program's string table, compiled in from resources/strings/*.txt at build time.
#include <string_view>
#include <vector>

namespace resources {

// The German source text of string id, in UTF-8; false when the id has no text.
bool FindString(unsigned id, std::string_view& utf8);

// Every id that has a text, ascending.
std::vector<unsigned> StringIds();

} // namespace resources
