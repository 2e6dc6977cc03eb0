// The relay channel record "Relais<n>" of the shared settings file, over any bytes: reading
// must not fail, and what is written back must read as the same channel.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/relay/RelaisItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString input(std::string(reinterpret_cast<const char*>(data), size));
    RelaisItem channel;
    channel.FromText(input);
    const CString written = channel.ToText();
    RelaisItem again;
    again.FromText(written);
    if (again.ToText() != written || again.name.Find(';') >= 0)
        std::abort();
    return 0;
}
