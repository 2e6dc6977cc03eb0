#pragma once
// Maps the COM port numbers of the settings ("Leser", relay ports) to Linux device paths.
//
//   COM1 .. COM4   /dev/ttyS0 .. /dev/ttyS3 (on-board serial lines)
//   COM5 and up    the n-th of, in this order:
//                    every entry of /dev/serial/by-id, sorted by name (stable names of USB adapters),
//                    then /dev/ttyUSB* and then /dev/ttyACM*, sorted by number, leaving out the
//                    devices that a /dev/serial/by-id entry already names.
//
// The per-computer setting "ComPfad<n>" (a device path) replaces the table for port n, and an
// installed override replaces both; devices/README.md lists them.
// Thread-safe: the override may be replaced while ports open.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CString.h"

class ComPortPaths {
public:
    // Gives the device path configured for a port, or an empty text for "use the table".
    using Override = std::function<CString(int port)>;

    // With useSettings, the settings store is asked before the table.
    explicit ComPortPaths(std::string devRoot = "/dev", bool useSettings = false);

    // The paths the whole process uses (settings, then the table).
    static ComPortPaths& Get();

    // nullptr removes it.
    void SetOverride(Override override);

    // The device path of COM port `port`; empty when the port number maps to no device.
    CString PathFor(int port) const;

    // The devices that COM5, COM6 ... stand for at this moment (first entry = COM5).
    std::vector<std::string> UsbPorts() const;

    static constexpr int FirstUsbPort = 5;

private:
    std::string m_devRoot;
    bool m_useSettings;
    mutable std::mutex m_lock;
    Override m_override;
};
