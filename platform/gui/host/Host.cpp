/*
 * Keeps the one installed host with its thread and carries a frame from damage to display. Present
 * takes the damage, tries to show a single covering window straight from its own pixels, and
 * otherwise composes and passes the image to ShowFrame. InstallHost binds the host to the calling
 * thread's message queue, and the damage and presenting calls compare against that thread.
 */
#include "platform/gui/host/Host.h"

#include <atomic>

#include "platform/gui/WindowSystem.h"
#include "platform/gui/host/Compositor.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/window/WindowInternals.h"

namespace platform::gui {

namespace {
std::atomic<Host*> g_host{nullptr};
std::atomic<DWORD> g_hostThread{0};
} // namespace

Host::Host(SIZE screenSize) : m_screenSize(screenSize), m_compositor(std::make_unique<Compositor>(screenSize)) {}

Host::~Host()
{
    // A host that was already replaced leaves its successor installed.
    if (g_host == this) InstallHost(nullptr);
}

void Host::Present()
{
    RECT damage{};
    if (!m_compositor->TakeDamage(damage)) return;
    bool alone = false;
    if (auto sole = m_compositor->SoleWindow(g_hostThread, damage, alone);
        sole && ShowWindowPixels(sole->surface->Get(), POINT{sole->window.left, sole->window.top}, damage)) {
        // Nothing overlaps any more: the composed image waits for the next overlap.
        if (alone) m_compositor->ReleaseScreen();
        return;
    }
    if (!m_compositor->Compose(g_hostThread, damage)) return;
    ShowFrame(m_compositor->Screen(), damage);
}

cairo_surface_t* Host::ScreenImage()
{
    return m_compositor->Screen();
}

void Host::AddDamage(const RECT& screenRect)
{
    // The compositor's damage has no lock, so calls from other threads are dropped.
    if (GetCurrentThreadId() != g_hostThread) return;
    m_compositor->AddDamage(screenRect);
}

void Host::SetScreenSize(SIZE size, uint8_t* pixels, int stride)
{
    m_screenSize = size;
    m_compositor->Resize(size, pixels, stride);
}

void Host::SetScreenSizeOnDemand(SIZE size, WindowPixelsMaker maker)
{
    m_screenSize = size;
    m_compositor->ResizeOnDemand(size, std::move(maker));
}

void Host::ComposeScreenInto(cairo_surface_t* target)
{
    Compositor::ComposeInto(target, g_hostThread, RECT{0, 0, m_screenSize.cx, m_screenSize.cy});
}

bool Host::SetClipboardUtf8(const std::string& text)
{
    m_clipboard = text;
    return true;
}

bool Host::GetClipboardUtf8(std::string& text)
{
    text = m_clipboard;
    return true;
}

void InstallHost(Host* host)
{
    auto queue = MessageQueue::ForCurrentThread();
    if (Host* old = g_host.load(); old && !host) {
        // The old host may sit on another thread's queue than the caller's. This must run before
        // g_hostThread is reset, or that queue could not be found.
        if (auto q = MessageQueue::ForThread(g_hostThread)) q->SetEventSource(nullptr);
    }
    g_host = host;
    g_hostThread = host ? GetCurrentThreadId() : 0;
    queue->SetEventSource(host);
}

Host* GetHost()
{
    return g_host;
}

void PresentNow()
{
    const DWORD thread = GetCurrentThreadId();
    // Pending painting is done first, so that Present shows the updated surfaces. Any thread may
    // repaint its own windows here, but only the host's thread goes on to present.
    for (HWND top : WindowTable::Get().TopLevelWindows())
        if (GetWindowThreadId(top) == thread) RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (Host* host = g_host.load(); host && g_hostThread == thread) host->Present();
}

} // namespace platform::gui
