#pragma once
// The framework's option page (page 100 of CNewFrame): a heading and one option list (COptionCtrl)
// that the application fills; the page's menu 24580 and the one bar command "back" (53262). Its
// language command (53252), also as an option's link, runs the language dialog and tells the main
// window of a change (53260), as the terminal's options page does. UI thread.
#include "ui/app/CMainChildDlg.h"

class COptionCtrl;

class CUniOptionDlg : public CMainChildDlg {
public:
    static constexpr UINT kTemplateId = 24604;
    static constexpr UINT kMenuId = 24580;
    static constexpr UINT kHeadingId = 49170;
    static constexpr UINT kOptionListId = 49182;

    CUniOptionDlg();
    ~CUniOptionDlg() override;

    // After the factory: the option list is the last "<optionctrl>" button of the template (else
    // kOptionListId), with the images of resource-id entry 13 and its own fonts.
    BOOL OnInitDialog() override;

    // The option list to fill; null without the page's window or when the factory made none.
    COptionCtrl* GetOptionCtrl() const;

    UINT m_optionListId = kOptionListId;

protected:
    void OnChooseLanguage();
    DECLARE_MESSAGE_MAP()

private:
    void FindOptionList();
};
