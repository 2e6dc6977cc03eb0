// Accelerator tables: key combinations that become WM_COMMAND.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gui/WinUser.h"

namespace platform::gui {

namespace {

struct AcceleratorTable {
    std::mutex mutex;
    std::map<uintptr_t, std::vector<ACCEL>> tables;
    // The next handle to give out: 0x300000, then 0x300004 and so on. The number only grows, so
    // the handle of a destroyed table is not given to a later one.
    uintptr_t next = 0x300000;
};

AcceleratorTable& Tables()
{
    static AcceleratorTable table;
    return table;
}

// Copies the table out under the lock. TranslateAccelerator can then send WM_COMMAND with the
// mutex free, and the handler may create or destroy tables without a deadlock.
bool Find(HACCEL handle, std::vector<ACCEL>& out)
{
    AcceleratorTable& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.tables.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.tables.end()) return false;
    out = it->second;
    return true;
}

bool Down(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0) return nullptr;
    AcceleratorTable& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    const uintptr_t handle = t.next;
    t.next += 4;
    t.tables[handle] = std::vector<ACCEL>(entries, entries + count);
    return reinterpret_cast<HACCEL>(handle);
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    AcceleratorTable& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.tables.erase(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count)
{
    std::vector<ACCEL> accel;
    if (!Find(table, accel)) return 0;
    // A null buffer asks for the number of entries; otherwise at most count of them are copied.
    if (!entries) return static_cast<int>(accel.size());
    const int n = std::min(count, static_cast<int>(accel.size()));
    for (int i = 0; i < n; ++i) entries[i] = accel[static_cast<size_t>(i)];
    return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    if (!hwnd || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
    std::vector<ACCEL> accel;
    if (!Find(table, accel)) return 0;
    // Bit 29 of a key message's lParam is set while Alt is held.
    const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL), alt = (msg->lParam & (1 << 29)) != 0 || Down(VK_MENU);
    for (const ACCEL& a : accel) {
        if (!(a.fVirt & FVIRTKEY) || a.key != (msg->wParam & 0xFF)) continue;
        // The modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is also
        // down.
        if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control || ((a.fVirt & FALT) != 0) != alt)
            continue;
        // The 1 in the high word tells the window that the command came from an accelerator. The
        // return value is 1 whatever the window does with it, so the caller should not dispatch
        // the key as well.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    const AcceleratorResource* resource = FindAcceleratorResource(ResourceNumber(name));
    // An empty resource gives null, just as an unknown name does.
    if (!resource || resource->count == 0) return nullptr;
    std::vector<ACCEL> accel;
    for (unsigned i = 0; i < resource->count; ++i) {
        const AcceleratorResourceEntry& e = resource->entries[i];
        accel.push_back(ACCEL{e.flags, e.key, e.command});
    }
    return CreateAcceleratorTable(accel.data(), static_cast<int>(accel.size()));
}
