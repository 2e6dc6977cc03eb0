#include "foundation/json/JsonMessages.h"

#include <mutex>
#include <new>
#include <cstdint>
#include <unordered_map>

#include "platform/Messages.h"
#include "platform/UiServices.h"

namespace {

// The copies handed to the main window and not yet taken. Whoever removes a copy from here owns
// it: the handler (TakeJsonRequest), or the sender when the message did not arrive. A sender
// removes only its own copy, by its number, since a freed copy's address may soon be another's.
class CopiesInFlight {
public:
    struct Ticket {
        XJsonValue* copy = nullptr;
        uint64_t number = 0;
    };

    CopiesInFlight() = default;
    CopiesInFlight(const CopiesInFlight&) = delete;
    CopiesInFlight& operator=(const CopiesInFlight&) = delete;
    ~CopiesInFlight() { FreeAll(); }

    // Registers a new copy of value; no copy when memory runs out.
    Ticket Add(const XJsonValue& value)
    {
        try {
            auto copy = std::make_unique<XJsonValue>(value);
            std::lock_guard lock(m_mutex);
            const Ticket ticket { copy.get(), ++m_lastNumber };
            m_copies.emplace(ticket.copy, ticket.number);
            copy.release();
            return ticket;
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    // Frees the copy of the ticket unless a handler has taken it.
    void Withdraw(const Ticket& ticket)
    {
        std::unique_ptr<XJsonValue> owned;
        std::lock_guard lock(m_mutex);
        const auto it = m_copies.find(ticket.copy);
        if (it != m_copies.end() && it->second == ticket.number) {
            owned.reset(it->first);
            m_copies.erase(it);
        }
    }

    std::unique_ptr<XJsonValue> Take(XJsonValue* copy)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_copies.find(copy);
        if (it == m_copies.end())
            return nullptr;
        std::unique_ptr<XJsonValue> owned(it->first);
        m_copies.erase(it);
        return owned;
    }

    void FreeAll()
    {
        std::unordered_map<XJsonValue*, uint64_t> copies;
        {
            std::lock_guard lock(m_mutex);
            copies.swap(m_copies);
        }
        for (const auto& entry : copies)
            delete entry.first;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<XJsonValue*, uint64_t> m_copies;
    uint64_t m_lastNumber = 0;
};

CopiesInFlight& InFlight()
{
    static CopiesInFlight copies;
    return copies;
}

} // namespace

bool PostJsonToMainWindow(const XJsonValue& value)
{
    if (!platform::HasMainWindow())
        return false;
    const auto ticket = InFlight().Add(value);
    if (!ticket.copy)
        return false;
    if (platform::PostToMainWindow(WM_JSON_REQUEST, JSON_CLOUD_CHANGE, reinterpret_cast<LPARAM>(ticket.copy)))
        return true;
    InFlight().Withdraw(ticket);
    return false;
}

int SendJsonToMainWindow(const XJsonValue& value)
{
    if (!platform::HasMainWindow())
        return 0;
    const auto ticket = InFlight().Add(value);
    if (!ticket.copy)
        return 0;
    const LRESULT result =
        platform::SendToMainWindow(WM_JSON_REQUEST, JSON_MESSAGE_BOX, reinterpret_cast<LPARAM>(ticket.copy));
    InFlight().Withdraw(ticket);  // no handler took it
    return static_cast<int>(result);
}

std::unique_ptr<XJsonValue> TakeJsonRequest(LPARAM lParam)
{
    return lParam ? InFlight().Take(reinterpret_cast<XJsonValue*>(lParam)) : nullptr;
}

void FreeUndeliveredJsonRequests()
{
    InFlight().FreeAll();
}
