// The registry file's values as they are read back: any bytes as a stored value, and every
// value of the input taken as a whole registry file. A decoded string value stores to a form
// that decodes to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/IniDocument.h"
#include "platform/profile/Registry.h"

namespace {

void Decode(std::string_view stored)
{
    const auto value = platform::Registry::DecodeValue(stored);
    if (!value || value->type != platform::RegistryValue::Type::String)
        return;
    const auto again = platform::Registry::DecodeValue(platform::Registry::EncodeString(value->text.str()));
    if (!again || again->text != value->text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Decode(input);
    const platform::IniDocument file(input);
    for (const std::string& section : file.SectionNames())
        for (const std::string& key : file.KeyNames(section))
            if (const auto stored = file.Get(section, key))
                Decode(*stored);
    return 0;
}
