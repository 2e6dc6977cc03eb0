#pragma once
// The language files, compiled in from resources/languages/*.ini at build time, so that the
// program has its translations without files beside it.
#include <string_view>

namespace resources {

// The bytes of the language file of that name ("lang_vek_fr.ini", compared as it stands);
// false when there is none.
bool FindLanguageFile(std::string_view name, std::string_view& content);

} // namespace resources
