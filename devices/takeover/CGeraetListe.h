#pragma once
// The sibling product's device list of one computer, "geraete_<computer name>.dat" in its
// data folder: devices one after the other, each an int32 type code and that type's stored
// form (CorvanDevices.h), ended by a type code below 1. Built where it is needed; one thread
// uses an object at a time.
#include <memory>
#include <vector>

#include "devices/takeover/CGeraet.h"
#include "platform/CString.h"

namespace Corvan {

class CorvanArchive;

class CGeraetListe {
public:
    // Reads the list of that computer. False when the file is missing or cannot be opened
    // within 5 s, when it ends or breaks before the closing code, or on a type code above 16;
    // the devices read until then stay in the list.
    bool Load(const CString& computerName);
    // The same from an archive.
    bool Read(CorvanArchive& archive);

    // In file order.
    const std::vector<std::unique_ptr<CGeraet>>& GetDevices() const { return m_devices; }
    const CString& GetComputerName() const { return m_computerName; }

private:
    CString m_computerName;
    std::vector<std::unique_ptr<CGeraet>> m_devices;
};

} // namespace Corvan
