/*
 * Walks a computer's device file from one type code to the next, letting each created device read
 * its own form from the shared archive. A code below 1 is the one successful end.
 */
#include "devices/takeover/CGeraetListe.h"

#include <string>

#include "devices/takeover/CorvanArchive.h"
#include "devices/takeover/CorvanPaths.h"
#include "platform/Exceptions.h"

namespace Corvan {

bool CGeraetListe::Load(const CString& computerName)
{
    m_computerName = computerName;
    std::string bytes;
    if (ReadCorvanFile(GetCorvanDeviceListPath(computerName), bytes) != CorvanFileResult::Read)
        return false;
    CorvanArchive archive(bytes);
    return Read(archive);
}

bool CGeraetListe::Read(CorvanArchive& archive)
{
    try {
        for (;;) {
            const int type = archive.ReadInt32();
            if (type < 1)
                return true;
            std::unique_ptr<CGeraet> device = CGeraet::Create(type);
            // No length is stored with a device, so an unknown one cannot be skipped to reach the
            // next.
            if (!device)
                return false;
            // The list owns the device before its fields are read; if Load throws, it stays as the
            // last entry.
            m_devices.push_back(std::move(device));
            m_devices.back()->Load(archive);
        }
    } catch (const CException&) {
        return false;
    }
}

} // namespace Corvan
