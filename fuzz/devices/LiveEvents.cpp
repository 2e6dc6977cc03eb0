// The live service's messages as the client acts on them: a text message taken as JSON by the
// live socket, an event of this account's channel posted to the main window (here: handed
// straight to its handler, the app check-in), and the check-in that follows. Only an event of
// the account's channel reaches the handler; only one for this terminal's tag, not from this
// computer and not taken by a receiver window, becomes a card id, and that id names the app
// user the event named.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/live/AppCheckIn.h"
#include "devices/live/AppCode.h"
#include "devices/live/LiveDataReceiver.h"
#include "devices/live/LiveSocket.h"
#include "devices/serial/Leser.h"
#include "devices/webapi/ApiSession.h"
#include "foundation/json/JsonValue.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/Messages.h"
#include "platform/UiServices.h"

namespace {

constexpr DWORD kAccount = 4711;
constexpr const char* kTag = "DEMO-TAG-1";

// The main window: keeps what the live socket and the check-in post.
class MainWindow : public platform::UiServices {
public:
    int MessageBox(const CString&, UINT, int) override { return IDCANCEL; }
    bool PostToMainWindow(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_LIVE_DATA) {
            if (event)
                std::abort();  // one event per message
            event = lParam;
        } else if (message == WM_CARD_ID) {
            ++cardIds;
        }
        return true;
    }
    LRESULT SendToMainWindow(UINT, WPARAM, LPARAM) override { return 0; }
    bool HasMainWindow() override { return true; }
    bool IsUiThread() override { return true; }
    CString OpenFileDialog(const CString&, const CString&) override { return {}; }
    CString SaveFileDialog(const CString&, const CString&, const CString&) override { return {}; }
    bool SetClipboardText(const CString&) override { return false; }
    bool GetClipboardText(CString&) override { return false; }

    LPARAM event = 0;
    int cardIds = 0;
};

// The card reader settings dialog while it registers a tag: takes the events whose tag starts
// with "R".
class TagDialog : public LiveDataReceiver {
public:
    LRESULT SendLiveData(JsonValue& event) override { return event.Get("op").GetText().Left(1) == "R" ? 1 : 0; }
};

class FuzzedLiveSocket : public LiveSocket {
public:
    void Receive(const uint8_t* data, size_t size)
    {
        const WebSocketFrame message(WebSocketFrame::kText, data, size);
        OnMessage(message);
    }
};

void Prepare()
{
    static const bool prepared = [] {
        FuzzDataFolder("LiveEvents");  // no notification address: the phone is not called
        ApiSessionFields session;
        session.baseUrl = "https://127.0.0.1:9/api";
        session.userId = kAccount;
        session.key = "0123456789abcdef0123456789abcdef";
        GetApiSession().SetFields(session);
        GetTerminalNfcId() = kTag;
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Prepare();
    MainWindow window;
    platform::InstallUiServices(&window);
    TagDialog dialog;
    const bool dialogOpen = size % 2 == 1;
    GetLiveSocket().SetReceiverWindow(dialogOpen ? &dialog : nullptr);
    SetLastCardId("");

    FuzzedLiveSocket socket;
    socket.Receive(data, size);

    JsonValue message;
    const bool parsed = message.ParseUtf8(std::string(reinterpret_cast<const char*>(data), size).c_str());
    if (window.event) {
        CString channel = message.Get("channelName").GetText();
        channel.TrimLeft('0');
        if (!parsed || !message.Has("data") || channel != "4711")
            std::abort();
        HandleLiveData(0, window.event);
    }
    if (window.cardIds > 0) {
        const JsonValue& event = message.Get("data");
        const CString appUserId = event.Get("ids").At(0).GetText();
        if (window.cardIds != 1 || event.Get("op").GetText() != kTag || !IsAppCode(GetLastCardId()))
            std::abort();
        if (appUserId.Find('.') < 0 && ParseAppCode(GetLastCardId()) != appUserId)
            std::abort();
    }
    GetLiveSocket().SetReceiverWindow(nullptr);
    platform::InstallUiServices(nullptr);
    return 0;
}
