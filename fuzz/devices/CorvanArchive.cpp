// Reads arbitrary bytes as the sibling product's device list and as its customer-group file:
// every device type and string prefix must read without touching bytes outside the input,
// allocating beyond it, or taking a device that was not read.
#include <cstdint>
#include <string>

#include "devices/takeover/CCorvanGruppen.h"
#include "devices/takeover/CGeraetListe.h"
#include "devices/takeover/CorvanArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        Corvan::CorvanArchive archive(bytes);
        Corvan::CGeraetListe list;
        list.Read(archive);
        for (const auto& device : list.GetDevices())
            if (!device || device->GetType() < 1 || device->GetType() > 16)
                __builtin_trap();
    }
    {
        Corvan::CorvanArchive archive(bytes);
        Corvan::CCorvanKundengruppen groups;
        groups.Read(archive);
    }
    return 0;
}
