#pragma once
// What a Metro bar strip asks of the page the main frame shows: to draw the image of an item
// marked as page-drawn (METRO_ITEM_PAGE_IMAGE), and to show its own menu for an item whose menu
// id is METRO_PAGE_MENU. The child frame installs the hooks of its current page; without them
// the strip draws the normal image and a page menu shows nothing. UI thread.
#include "platform/WinGeometry.h"

class CDC;
class CWnd;
struct MetroBarItem;

class MetroBarPageHooks {
public:
    virtual ~MetroBarPageHooks() = default;
    // True when the page drew the image into the rectangle (on the fill colour).
    virtual bool DrawBarImage(CDC* dc, const CRect& image, COLORREF fill, const MetroBarItem& item) = 0;
    // The page's menu at the screen point, commands to owner.
    virtual void ShowBarMenu(int x, int y, CWnd* owner, const MetroBarItem& item) = 0;
};

// Null: no page hooks.
void SetMetroBarPageHooks(MetroBarPageHooks* hooks);
MetroBarPageHooks* GetMetroBarPageHooks();
