#include "terminal/app/TerminalLook.h"

#include "foundation/gui/ListFontSettings.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/dialogs/CommonDialogs.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

// Entries of the framework's tables that the terminal sets.
constexpr unsigned kOptionDialogGradient = 0;
constexpr unsigned kOptionListRowHeightRule = 1;
constexpr unsigned kOptionDefaultFontSize = 2;
constexpr unsigned kOptionLargeToolbarButtons = 4;
constexpr unsigned kOptionDialogOption = 7;
constexpr unsigned kResourceIdPictureStrip = 13;
constexpr unsigned kResourceIdImageStrip = 8;
constexpr unsigned kColorCloudButton = 26;
constexpr unsigned kColorCloudButtonText = 27;

constexpr int kTerminalPictureStrip = 24700;
constexpr int kTerminalImageStrip = 24701;
constexpr COLORREF kCloudButtonColor = RGB(10, 20, 30);
// The touch scheme's dialog background, on which the cloud-bar button's text must read.
constexpr COLORREF kTouchDialogBackground = 0x3C3C3C;

constexpr int kListFontSize = 100;  // tenths of a point
constexpr int kListRowSpacing = 9;  // pixels
constexpr int kFingerTenthsOfMillimetre = 90;  // the open dialog's rows and buttons, for a finger

enum Language { kFrench = 3, kSpanish = 4, kPolish = 6 };

} // namespace

void FillTerminalDescriptor()
{
    ProductDescriptor& descriptor = GetProductDescriptor();
    descriptor.productCode = "vek";
    descriptor.languageFile = "lang_vek_de.ini";
    descriptor.registryKey = "KovelSoftware";
    descriptor.interfaceStyle = 1;  // dialog background outside the panels as a gradient
    descriptor.edition = 2;
    descriptor.versionProductId = "vek";
    descriptor.aboutPicture = 310;
    descriptor.versionResource = 100;  // "132"
    descriptor.automaticUpdate = FALSE;  // the update runs once per start, not periodically
    descriptor.installerFileName = "vekupd.exe";
    descriptor.offlineMode = TRUE;  // connection failures mention the restricted emergency mode
}

void ApplyTerminalLook()
{
    TranslationTable& languages = GetTranslationTable();
    languages.SetLanguageEnabled(kFrench, true);
    languages.SetLanguageEnabled(kSpanish, true);
    languages.SetLanguageEnabled(kPolish, false);

    SetUniOption(kOptionDialogGradient, 1);
    SetUniOption(kOptionListRowHeightRule, 2);
    SetUniOption(kOptionDefaultFontSize, 120);
    SetUniOption(kOptionLargeToolbarButtons, 1);
    SetUniOption(kOptionDialogOption, 0);
    for (ListFontSetting* family : {&ItemListFont(), &OwnerDataListFont()}) {
        family->pointSize = kListFontSize;
        family->rowSpacing = kListRowSpacing;
    }

    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    SetUniResourceId(kResourceIdPictureStrip, kTerminalPictureStrip);
    SetUniResourceId(kResourceIdImageStrip, kTerminalImageStrip);
    SetUniColor(kColorCloudButton, kCloudButtonColor);
    SetUniColor(kColorCloudButtonText, ContrastTextColor(kTouchDialogBackground));
    platform::gui::SetFileDialogTouchSize(kFingerTenthsOfMillimetre);
}
