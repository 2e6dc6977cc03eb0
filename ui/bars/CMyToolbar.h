#pragma once
// CMyToolbar: a page's toolbar in the framework's classic style (in the touch style the Metro bar
// takes its place). The child frame makes one from the page's command list (0 a separator) and
// puts it into the main frame's rebar as its band. Each button shows the command's image (from the
// framework's command-image strip through the command-image map, or from a bitmap of the page of
// 22 x 20 images on magenta), the short text of the command's string resource as its label, and
// the long text (the status prompt) as its tooltip; a button may open a drop-down menu, which the
// child frame tracks owner-drawn below the button.
//
// Button widths: the widest button W is what the screen's width leaves each button after the
// separators (8 pixels each) and 8 pixels, within 50..100 (50 when the width cannot be read); the
// buttons are 50..W wide, or 60..180 with large buttons (option 4). UI thread only.
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/gui/frames/CToolBar.h"
#include "platform/gui/gdi/CImageList.h"

class CMenu;
class CWnd;

class CMyToolbar : public CToolBar {
public:
    struct WidthRange {
        int minimum = 0;
        int maximum = 0;
    };

    CMyToolbar();
    ~CMyToolbar() override;

    // The toolbar window on parent (a frame) with one button per command, images from the page
    // bitmap bitmapId or, for 0, from the command-image strip. FALSE when the window cannot be made.
    BOOL Create(CWnd* parent, const CUIntArray& commands, UINT bitmapId);
    // The first button of the command becomes a drop-down button; the command and its menu are
    // remembered in any case.
    void SetDropDownMenu(UINT command, UINT menuId);
    // Opens the first pop-up of the command's menu below its button, owner-drawn for owner, which
    // gets the chosen command; trackedMenu (the owner's) names the pop-up while it is open, so that
    // the owner can measure its items; the button is checked while the menu is open. FALSE when the
    // command has no drop-down or no button, or its menu is 0 (which says so in a message box) or
    // cannot be loaded.
    BOOL ShowDropDown(UINT command, CWnd* owner, CMenu*& trackedMenu);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The button width range for a screen of that width (0 or less: not readable).
    static WidthRange ButtonWidthRange(int screenWidth, int buttons, int separators, bool largeButtons);
    // The label of a command's button: "NO TEXT" without a string resource.
    static CString ButtonLabel(UINT command);
    // The tooltip of a command's button: its string resource up to the first line break.
    static CString TooltipText(UINT command);

    CUIntArray m_dropDownCommands;
    CUIntArray m_dropDownMenus;  // by the index of the command
    CImageList m_images;
    CString m_tooltipText;       // handed out with the last tooltip request

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Fills m_images; the images' size.
    SIZE LoadImages(const CUIntArray& commands, UINT bitmapId, int buttons, bool largeButtons);
};
