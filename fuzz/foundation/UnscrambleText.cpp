// Scrambled account texts from the settings file: any bytes unscramble without reading past
// them, and every text without a zero byte comes back from its scrambled form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/bytes/Scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    (void)UnscrambleText(CString(input));

    const CString plain(input.substr(0, input.find('\0')).c_str());
    const int seed = size > 0 ? data[0] % 100 : 0;
    if (UnscrambleText(ScrambleText(plain, seed)) != plain)
        std::abort();
    return 0;
}
