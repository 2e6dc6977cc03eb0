#pragma once
// The options page: the staff's page (page 0 of the main frame). Two headings choose the
// terminal's mode, sunbed control or drinks dispenser; under each, the start tiles of the
// settings dialogs (terminal appearance, card reader, device control, web API account,
// language, manual), the start of the terminal page and the end of the program. Only the tiles
// of the active mode are enabled. Opening the device control stops the relay worker (every
// channel off) until the dialog closes; while devices run, the staff are asked first. The exit
// tile ends the program in its ordered shut-down. UI thread.
#include "ui/app/CMainChildDlg.h"
#include "ui/controls/CMetroStartCtrl2.h"

class OptionDlg : public CMainChildDlg {
public:
    static constexpr UINT kTemplateId = 311;
    static constexpr UINT kSunbedHeadingId = 1042;
    static constexpr UINT kDrinksHeadingId = 1043;
    static constexpr UINT kSunbedTilesId = 1021;
    static constexpr UINT kDrinksTilesId = 1022;

    OptionDlg();
    ~OptionDlg() override;

    BOOL OnInitDialog() override;
    // The exit tile's command goes on to the main window.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CMetroStartCtrl2 m_sunbedTiles;
    CMetroStartCtrl2 m_drinksTiles;

protected:
    void OnTest();
    void OnCardReader();
    void OnRelais();
    void OnLanguage();
    void OnCloudAccount();
    void OnTerminal();
    void OnSunbedMode();
    void OnDrinksMode();
    void OnStart();
    void OnManual();
    DECLARE_MESSAGE_MAP()

private:
    void SetUpTiles(CMetroStartCtrl2& tiles, UINT id);
    void ShowMode();
    void SwitchMode(int type);
};
