#pragma once
// The framework's owner-drawn pop-up menu: items in the look's colours, at a font size of the
// menu's own, with a column of command images (or colour swatches) at the left, the default item
// in bold, shortcut texts after a tab right-aligned, and item texts translated when prepared.
//
// A caller builds the menu (CreatePopupMenu and AppendMenu, or LoadMenu), prepares the items
// (PrepareItems, or sets the item data of MenuItemData.h itself), makes it the active menu for the
// tracking (ActiveMetroMenuScope), tracks it, and lets it go. The window system sends the menu's
// WM_MEASUREITEM and WM_DRAWITEM to the owner window; every framework window passes those of
// menu items to the active menu (ForwardMenuItemDraw/ForwardMenuItemMeasure), which also draws
// the items of its pop-ups. (Any other window's default handling reaches only the items of the
// menu object itself.)
//
// UI thread only; one framework menu is tracked at a time.
#include "foundation/containers/MyDWordArray.h"
#include "platform/CString.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/gdi/CImageList.h"

class CDC;
class CWnd;

class CMetroMenu : public CMenu {
public:
    // The framework's command-image strip of the current style (ID_COMMAND_IMAGES_COLOR).
    static constexpr UINT kCommandImageStrip = 0xFFF0;
    // The image a checked item shows in place of its own.
    static constexpr int kCheckedImage = 27;

    CMetroMenu();
    ~CMetroMenu() override;

    // A size up to 40 counts in points, above in tenths of a point; a negative size is 9 points.
    // The images become 18 pixels for size 9, 20 for size 10, else 16, and are built again.
    void SetFontSize(int size);
    // Item data from the top-level flag, the kind and the command image; texts translated when the
    // language is not German; owner-drawn; pop-ups likewise with the flag 0.
    void PrepareItems(CMenu* menu, BOOL topLevel);
    // An owner-drawn separator (no image); FALSE when it cannot be appended.
    BOOL AddSeparator();
    // Asks target's update handlers about the items of the menu's first pop-up; items without a
    // handler stay enabled.
    void UpdateCmdUI(CWnd* target);
    // The item's text (at most 1023 characters); empty when there is no such item.
    CString GetItemText(UINT id) const;

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Draws the text (the part after a tab right-aligned in grey) and the image of one item;
    // checked items show kCheckedImage.
    virtual void DrawItemContent(CDC* dc, const RECT& column, const RECT& textArea, const CString& text, int image,
                                 bool highlighted, bool checked);

    // The bitmap the image lists are built from; 0: no images.
    UINT m_imageStrip = kCommandImageStrip;
    int m_imageWidth = 20;
    int m_imageHeight = 20;
    int m_fontSize = 100;  // tenths of a point
    // When set, the image column shows swatches of m_colors (by image index) instead of images.
    bool m_colorMode = false;
    CMyDWordArray m_colors;

private:
    void BuildImageLists();
    bool BuildImageList(CImageList& list, COLORREF background);

    CImageList m_normalImages;     // on the menu background
    CImageList m_highlightImages;  // on the highlight colour
};

// The menu being tracked, or null.
CMetroMenu* GetActiveMetroMenu();
void SetActiveMetroMenu(CMetroMenu* menu);

// Makes a menu the active one for a scope and restores the previous one afterwards.
class ActiveMetroMenuScope {
public:
    explicit ActiveMetroMenuScope(CMetroMenu* menu) : m_previous(GetActiveMetroMenu()) { SetActiveMetroMenu(menu); }
    ~ActiveMetroMenuScope() { SetActiveMetroMenu(m_previous); }
    ActiveMetroMenuScope(const ActiveMetroMenuScope&) = delete;
    ActiveMetroMenuScope& operator=(const ActiveMetroMenuScope&) = delete;

private:
    CMetroMenu* m_previous;
};

// A menu item's WM_DRAWITEM or WM_MEASUREITEM given to the active menu; false when the item is no
// menu item or no menu is active.
bool ForwardMenuItemDraw(LPDRAWITEMSTRUCT item);
bool ForwardMenuItemMeasure(LPMEASUREITEMSTRUCT item);
