#pragma once
// The about box: the application's name and version, its picture, the maker's logo and web
// address; a click on the address runs the main window's home-page command. Run modally.
// UI thread.
#include "foundation/gui/CNewBitmapX.h"
#include "platform/gui/gdi/CImageList.h"
#include "ui/dialogs/CNewDialog.h"

class CUniInfoDlg : public CNewDialog {
public:
    static constexpr UINT kTemplateId = 24612;
    static constexpr UINT kPictureId = 49194;
    static constexpr UINT kMainTextId = 49170;
    static constexpr UINT kUpdateTextId = 49165;
    static constexpr UINT kLinkId = 49197;
    static constexpr UINT kHomePageCommand = 53265;

    explicit CUniInfoDlg(CWnd* parent);
    ~CUniInfoDlg() override;

    BOOL OnInitDialog() override;
    void DrawBackground(CDC* dc, RECT clip) override;

    // "Version 1.32" for a version resource "132": at least three digits, a point before the
    // last two; a text that is no number gives 0.
    static CString VersionText(const CString& versionResource);

protected:
    void OnLink();
    DECLARE_MESSAGE_MAP()

private:
    void ShowAboutPicture(UINT bitmapId);
    void MakeRoomForTheLogo();
    void BuildLogo();

    CNewBitmapX m_aboutPicture;  // shown by the picture control, which does not own it
    CImageList m_logo;
    bool m_logoBuilt = false;
};

// The about box over parent, modally.
void ShowAboutBox(CWnd* parent);
