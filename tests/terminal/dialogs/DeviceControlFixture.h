#pragma once
// The device control dialogs on the off-screen host: a program folder with its settings, the
// process-wide relay controller and group list cleared before and after, the channel dialog
// installed, the control factory installed, and an owner window for the modal dialogs. Helpers
// read what a dialog shows and drive its pop-up choices.
#include <filesystem>
#include <string>
#include <vector>

#include "data/http/HttpSettings.h"
#include "devices/relay/Relais.h"
#include "devices/relay/RelaisDialogs.h"
#include "devices/webapi/GroupList.h"
#include "foundation/system/Folders.h"
#include "platform/CodePage.h"
#include "platform/gui/host/Snapshot.h"
#include "terminal/dialogs/RelaisItemDlg.h"
#include "tests/support/TempFolder.h"
#include "tests/terminal/dialogs/NestedModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CMyCheckList.h"
#include "ui/dialogs/factory/ControlFactory.h"

namespace dialogtest {

using Step = NestedModalScript::Step;

inline void ResetDeviceControl()
{
    Relais& relais = GetRelais();
    relais.ResetDefaults();
    relais.SetWebRelayAddress("");
    relais.SetWebRelayPassword(Stammdaten::DefaultRelaisPasswort);
    GetGroupList().RemoveAll();
}

class DeviceControlTest : public uitest::UiTest {
protected:
    DeviceControlTest()
    {
        std::filesystem::create_directory(folder / "daten");
        SetCurrentFolderForTesting(folder.Path().c_str());
        ResetDeviceControl();
        InstallRelaisItemDialog();
        InstallControlFactory();
        // A relay that does not answer is given up after a moment, not after the driver's 3 s.
        HttpSettings http;
        http.connectTimeoutMs = 500;
        http.receiveTimeoutMs = 300;
        SetHttpSettings(http);
        owner.CreateTop(RECT{0, 0, 640, 480});
        host.Pump();
    }
    ~DeviceControlTest() override
    {
        if (owner.m_hWnd) owner.DestroyWindow();
        SetRelaisItemDialog(nullptr);
        SetControlFactory(nullptr);
        SetHttpSettings(HttpSettings());
        ResetDeviceControl();
        SetCurrentFolderForTesting("");
    }


    // Texts in UTF-8, as the tests write them.
    static std::string Utf8(const CString& text) { return platform::AnsiToUtf8(text.GetString()); }
    static std::string Text(HWND dialog, int id)
    {
        char text[512] = {};
        ::GetWindowText(::GetDlgItem(dialog, id), text, sizeof text);
        return platform::AnsiToUtf8(text);
    }
    static bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
    static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

    // A step that types into an edit of the waiting dialog (its whole text replaced).
    static Step Type(int id, const char* text)
    {
        return [id, text](HWND dialog) { ::SetWindowText(::GetDlgItem(dialog, id), text); };
    }
    // A step that clicks a link or button of the waiting dialog, as the control reports it.
    static Step Click(int id)
    {
        return [id](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); };
    }
    static Step Key(UINT key)
    {
        return [key](HWND) { guitest::TapKey(key); };
    }
    // A step that chooses the entry `downs` steps down in the open pop-up choice (separators
    // are passed over).
    static Step Choose(int downs)
    {
        return [downs](HWND) {
            for (int i = 0; i < downs; ++i) guitest::TapKey(VK_DOWN);
            guitest::TapKey(VK_RETURN);
        };
    }
    // The customer groups 1 "Flatrate", 3 "Zehnerkarte" and 5 "Personal", in this order.
    static void ListGroups()
    {
        GetGroupList().Add("Flatrate", 1);
        GetGroupList().Add("Zehnerkarte", 3);
        GetGroupList().Add("Personal", 5);
    }
    // A step that checks items of the open group choice.
    static Step CheckGroups(std::vector<int> items)
    {
        return [items](HWND choice) {
            auto* list = dynamic_cast<CMyCheckList*>(CWnd::FromHandlePermanent(::GetDlgItem(choice, 1016)));
            ASSERT_NE(list, nullptr);
            for (int item : items) list->SetItemState(item, 1);
        };
    }

    void WritePng(HWND window, const char* name)
    {
        host.Pump();
        EXPECT_TRUE(platform::gui::WriteWindowPng(window, std::string(VEK_BINARY_DIR) + "/" + name));
    }

    TempFolder folder;
    guitest::ProbeWnd owner;
};

} // namespace dialogtest
