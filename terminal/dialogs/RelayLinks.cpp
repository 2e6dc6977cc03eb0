/*
 * Builds the port and driver lists and the texts that show a choice. An entry's value is the port
 * or driver number itself, so what ChoosePort or ChooseDriver puts out can be passed straight to
 * PortLinkText or DriverName.
 */
#include "terminal/dialogs/RelayLinks.h"

#include "foundation/translation/Translation.h"
#include "terminal/dialogs/LinkPopup.h"
#include "ui/dialogs/PopupItemList.h"

namespace {

constexpr UINT kComPortText = 138;
constexpr UINT kNoPortText = 157;
constexpr UINT kFirstDriverText = 1088;
constexpr int kDriverCount = 3;
constexpr int kHighestPort = 20;

} // namespace

CString PortLinkText(int port) { return port == 0 ? TextFromId(kNoPortText) : LoadFormattedText(kComPortText, port); }

bool ChoosePort(CWnd& dialog, UINT linkId, int& port)
{
    PopupItemList list;
    list.AddItem(kNoPortText, 0);
    AddPopupText(list, "", POPUP_ITEM_SEPARATOR);
    for (int i = 1; i <= kHighestPort; ++i) AddPopupText(list, LoadFormattedText(kComPortText, i), static_cast<DWORD>(i));
    return ChooseAtLink(dialog, linkId, list, port);
}

// The number is not checked here; the list's values 0 to 2 give the texts 1088 to 1090.
CString DriverName(int driver) { return TextFromId(kFirstDriverText + static_cast<UINT>(driver)); }

bool ChooseDriver(CWnd& dialog, UINT linkId, int& driver)
{
    PopupItemList list;
    for (int i = 0; i < kDriverCount; ++i) list.AddItem(kFirstDriverText + static_cast<UINT>(i), static_cast<DWORD>(i));
    return ChooseAtLink(dialog, linkId, list, driver);
}
