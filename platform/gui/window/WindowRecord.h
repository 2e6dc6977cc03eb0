#pragma once
// Inside the window system: the record behind each window handle and the table of handles.
// Not for use outside platform/gui.
//
// A record is read and written only by the thread that owns the window; the handle table and
// the desktop's list of top-level windows are guarded by the table's mutex, and `alive` and
// `queue` may be read by any thread, so that posts and sends from workers find their queue.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/WinUser.h"

namespace platform::gui {

class MessageQueue;
class PixelSurface;

struct WindowClassRecord {
    std::string name;
    WNDCLASS wc{};
};

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<MessageQueue> queue;  // null only for the desktop
    DWORD threadId = 0;
    std::shared_ptr<const WindowClassRecord> cls;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;  // the desktop for a top-level window
    HWND owner = nullptr;
    std::vector<HWND> children;  // Z order, topmost first
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;  // control id of a child window
    std::string text;
    RECT window{};  // in the parent's client coordinates (screen for top-level windows)
    RECT client{};  // client area, relative to the window's top-left corner
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;  // cbWndExtra bytes, as pointer-sized slots
    void* object = nullptr;       // the CWnd attached to the window, if any
    HCURSOR cursor = nullptr;

    // Painting: the update rectangle in client coordinates.
    RECT update{};
    bool erase = false;
    bool internalPaint = false;
    bool frameDirty = false;
    bool inPaint = false;
    // Something but the window's own paints may have drawn over its client pixels, moved them or
    // made them anew since its last paint began; keptPaint is the DC of a paint under way that
    // found them as the previous paint left them (PaintFindsWindowPixels).
    bool pixelsLost = true;
    HDC keptPaint = nullptr;

    COLORREF layerKey = 0;
    BYTE layerAlpha = 255;
    DWORD layerFlags = 0;
    std::shared_ptr<PixelSurface> surface;  // top-level windows only
    std::shared_ptr<void> scrollBars;       // the WS_HSCROLL and WS_VSCROLL bars' state (ScrollBars.cpp)
    HMENU menu = nullptr;                   // the menu bar of a top-level window

    std::atomic<bool> alive{true};
    bool destroying = false;
    bool maximized = false;
    RECT restoreRect{};

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool NeedsPaint() const { return !IsRectEmpty(&update) || internalPaint || frameDirty; }
};

class WindowTable {
public:
    static WindowTable& Get();

    std::shared_ptr<WindowRecord> Add(std::shared_ptr<WindowRecord> record);
    void Remove(HWND hwnd);
    std::shared_ptr<WindowRecord> Find(HWND hwnd);
    // The desktop's children (top-level windows), Z order, guarded by the table's mutex.
    std::vector<HWND> TopLevelWindows();
    void InsertTopLevel(HWND hwnd, HWND insertAfter);
    void RemoveTopLevel(HWND hwnd);
    HWND Desktop();

private:
    WindowTable();
    std::mutex m_mutex;
    std::unordered_map<HWND, std::shared_ptr<WindowRecord>> m_windows;
    uintptr_t m_nextHandle = 0x10000;
    std::shared_ptr<WindowRecord> m_desktop;
};

// The record of a live window, or null. Use on the window's own thread.
WindowRecord* Lookup(HWND hwnd);
// Client rectangle offset in screen coordinates: where client (0, 0) lies on the screen.
POINT ClientOriginOnScreen(const WindowRecord& w);
POINT WindowOriginOnScreen(const WindowRecord& w);
// The whole window's rectangle in screen coordinates.
RECT WindowRectOnScreen(const WindowRecord& w);
// The top-level window that holds hwnd (hwnd itself for a top-level window).
WindowRecord* TopLevelOf(WindowRecord* w);
// Offset of the window's top-left corner within its top-level window.
POINT WindowOriginInTopLevel(const WindowRecord& w);

} // namespace platform::gui
