/*
 * Connects the settings and the resource tables to the layers that use them, and frees events
 * whose window is gone.
 */
#include "terminal/app/StartupWiring.h"

#include "data/http/HttpSettings.h"
#include "devices/Stammdaten.h"
#include "foundation/gui/ScreenDpi.h"
#include "foundation/json/JsonValue.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/Messages.h"
#include "platform/gui/WindowSystem.h"

void InstallTerminalResources()
{
    InstallStringResources();
    GetTranslationTable().SetBuiltInFallback(true);
}

void ApplyTerminalSettings()
{
    Stammdaten settings;
    ApplyScreenDpiSetting(settings);
    // Fetched whole, changed in one field and set back, so the other HTTP settings keep their
    // values.
    HttpSettings http = GetHttpSettings();
    http.caFile = settings.ReadGlobal(kHttpCaFileKey, "");
    SetHttpSettings(http);
}

void InstallLostMessageHandler()
{
    platform::gui::SetLostMessageHandler([](const MSG& msg) {
        // Only this message's lParam is known to own a heap object, so other messages are left
        // alone.
        if (msg.message == WM_LIVE_DATA)
            delete reinterpret_cast<JsonValue*>(msg.lParam);
    });
}
