/*
 * Finds the device path for a COM port number; the first source with a non-empty answer wins.
 * On-board numbers are computed without looking at the disk, while higher ones index a list built
 * anew from the device folder on each call, so a number can stand for another device once an
 * adapter is plugged in or removed. The mutex guards the override alone; the settings read and the
 * folder scan run outside it.
 */
#include "devices/serial/ComPortPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "foundation/settings/CUniStammdaten.h"

namespace fs = std::filesystem;

namespace {

constexpr int OnboardPorts = 4;

// /dev/ttyUSB3 -> 3; names without a number sort last.
long DeviceNumber(const std::string& name, size_t prefixLength)
{
    const std::string digits = name.substr(prefixLength);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

std::vector<std::string> NumberedDevices(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    // A missing or unreadable folder sets ec and gives an empty list instead of an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long number = DeviceNumber(name, prefix.size());
        // A name with no pure number after the prefix came back as -1 and is left out.
        if (number >= 0)
            found.emplace_back(number, it->path().string());
    }
    // Pairs compare by number first, so ttyUSB2 comes before ttyUSB10, which sorting by text would
    // reverse.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [number, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

std::string Canonical(const fs::path& path)
{
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    return ec ? path.string() : target.string();
}

} // namespace

ComPortPaths::ComPortPaths(std::string devRoot, bool useSettings)
    : m_devRoot(std::move(devRoot)), m_useSettings(useSettings)
{
}

ComPortPaths& ComPortPaths::Get()
{
    static ComPortPaths paths("/dev", true);
    return paths;
}

void ComPortPaths::SetOverride(Override override)
{
    std::lock_guard guard(m_lock);
    m_override = std::move(override);
}

std::vector<std::string> ComPortPaths::UsbPorts() const
{
    std::vector<std::string> ports;
    std::set<std::string> named;
    const fs::path byId = fs::path(m_devRoot) / "serial" / "by-id";
    std::error_code ec;
    std::vector<std::string> links;
    for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec))
        links.push_back(it->path().string());
    std::sort(links.begin(), links.end());
    for (const std::string& link : links) {
        // The link's target is remembered to recognise the same device below, but the link itself
        // is listed: its name stays the same when the adapter gets another ttyUSB number.
        named.insert(Canonical(link));
        ports.push_back(link);
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (std::string& device : NumberedDevices(m_devRoot, prefix))
            if (!named.count(Canonical(device)))
                ports.push_back(std::move(device));
    return ports;
}

CString ComPortPaths::PathFor(int port) const
{
    {
        std::lock_guard guard(m_lock);
        if (m_override) {
            // Runs with m_lock held, so an override must not call PathFor or SetOverride on this
            // object: the mutex is not recursive.
            CString path = m_override(port);
            if (!path.IsEmpty())
                return path;
        }
    }
    if (port < 1)
        return CString();
    if (m_useSettings) {
        CString key;
        key.Format("ComPfad%d", port);
        const CString configured = CUniStammdaten().ReadLocal(key, "");
        if (!configured.IsEmpty())
            return configured;
    }
    if (port <= OnboardPorts)
        return CString((fs::path(m_devRoot) / ("ttyS" + std::to_string(port - 1))).string());
    const std::vector<std::string> usb = UsbPorts();
    // COM7 gives index 2, the third entry; with fewer devices the path is empty, which
    // CNewCommport::Open reports as ENOENT.
    const size_t index = size_t(port - FirstUsbPort);
    return index < usb.size() ? CString(usb[index]) : CString();
}
