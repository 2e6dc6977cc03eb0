#pragma once
// Points a COM number at a simulated device (a PtyPeer behind a link in a fresh folder) and
// records what reaches the main window.
#include <chrono>
#include <thread>
#include <vector>

#include "devices/serial/ComPortPaths.h"
#include "devices/serial/Leser.h"
#include "platform/Messages.h"
#include "tests/devices/PtyPeer.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/platform/TempDir.h"
#include "tests/support/Eventually.h"

// The main window's stand-in; keeps, for each WM_CARD_ID, the last read ID at the time of the post.
class CardIdRecorder : public platform::ScopedFakeUi {
public:
    bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CARD_ID) {
            std::lock_guard guard(m_idLock);
            m_ids.push_back(GetLastCardId().str());
        }
        return ScopedFakeUi::PostToMainWindow(message, wParam, lParam);
    }

    std::vector<std::string> Ids()
    {
        std::lock_guard guard(m_idLock);
        return m_ids;
    }
    void Forget()
    {
        std::lock_guard guard(m_idLock);
        m_ids.clear();
        auto locked = Locked();
        posted.clear();
    }
    // Waits until `count` card IDs have been posted.
    bool WaitForIds(size_t count, int timeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Ids().size() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    std::mutex m_idLock;
    std::vector<std::string> m_ids;
};

class PortFixture {
public:
    static constexpr int Port = 7;

    PortFixture() : device(dir / "ttyCard")
    {
        ComPortPaths::Get().SetOverride([link = device.Link()](int port) {
            return port == Port ? CString(link) : CString();
        });
    }
    ~PortFixture() { ComPortPaths::Get().SetOverride(nullptr); }

    platform::TempDir dir;
    PtyPeer device;
};
