#pragma once
// CMetroBarCtrl: a strip of flat, owner-drawn command buttons on one owner-drawn dialog button
// (the Metro bar's command strip and its window-button strip). Each item shows a command image,
// an optional label and an optional drop-down arrow; the item under the pointer is highlighted,
// a checked or pressed item is drawn pressed, a disabled one greyed.
//
// A click on a command without menu posts WM_COMMAND (command, 0) to the frame around the strip.
// Pressing an item with a menu: the command strip (id 49353) sends the main window WM_NOTIFY
// TBN_DROPDOWN with an NMTOOLBAR (iItem = the command), and the frame answers with ShowItemMenu;
// any other strip opens the menu itself with the main window as owner. The strip takes part in
// the idle command update through CMetroUI (a command without an update handler stays enabled).
//
// Tooltips: a tooltip control (TTS_ALWAYSTIP) with one tool per command item that has a tip (the
// tooltip text of its string resource when the item has no label, else the status prompt), rebuilt
// by every layout; every message passing the strip's PreTranslateMessage is relayed to it. UI thread.
#include <memory>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "platform/Collections.h"
#include "platform/gui/controls/CButton.h"
#include "platform/gui/controls/CToolTipCtrl.h"
#include "foundation/gui/CNewImageList.h"
#include "ui/bars/MetroBarItem.h"

// The colours a strip derives from its background (SetBackgroundColor).
struct MetroBarColors {
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF disabledText = 0;
    COLORREF hot = 0;             // hover and pressed fill
    COLORREF separator = 0;       // separators and the outline of a highlighted button
    COLORREF pressedOutline = 0;  // the outline of a pressed button
};
MetroBarColors DeriveMetroBarColors(COLORREF background);

// Each channel x 11 / 10, at most 255: the top of the bar's gradient.
COLORREF LightenByTenth(COLORREF color);

class CMetroBarCtrl : public CButton {
public:
    // The command strip's control id, which its drop-down notifications carry.
    static constexpr UINT kCommandStripId = 49353;
    static constexpr UINT kArrowBitmap = 24675;
    static constexpr UINT kTouchColorEntry = 35;

    // One tooltip: its id (1, 2, ...), the item's rectangle and the text.
    struct Tool {
        UINT id = 0;
        CRect rect;
        CString text;
    };

    CMetroBarCtrl();
    ~CMetroBarCtrl() override;

    // Takes over the parent's dialog button, builds the drop-arrow image from bitmap 24675 and the
    // image lists, and creates the tooltip control.
    BOOL AttachDlgItem(UINT id, CWnd* parent);
    // Replaces all items: one per command id, with its flags and no label where noLabels holds 1
    // (flags and noLabels may be shorter; missing entries count as 0). Then the command update
    // through the main window, the layout, and the size kept for GetPreferredSize.
    void SetItems(const CUIntArray& commands, const CUIntArray& flags, const CUIntArray& noLabels);
    // Appends an item; its index, or -1 when it could not be added.
    int AddItem(UINT command, UINT flags, BOOL noLabel);
    void SetItemMenu(UINT command, UINT menu);
    // A changed label lays the strip out again and repaints it.
    void SetItemText(UINT command, const CString& text);
    void EnableItem(UINT command, BOOL enabled);
    void CheckItem(UINT command, BOOL checked);
    // An item with an image takes the command's image from the command-image map again.
    void RefreshItemImage(UINT command);
    // The update handlers of every command item: the strip's own first, then target's.
    void UpdateCmdUI(CCmdTarget* target);
    // Opens the item's drop-down menu at its bottom edge with owner receiving the command.
    void ShowItemMenu(UINT command, CWnd* owner);
    // Width of the left-aligned items (0 before SetItems) and the strip's height.
    CSize GetPreferredSize();
    // Sets the background and the colours derived from it; rebuilds the image lists.
    void SetBackgroundColor(COLORREF background);
    // Drops the image lists; each is built again, at the image size of this call, when an item
    // first draws from it (a hidden strip, or one never hovered, colours no strip).
    void RebuildImages();
    // Lays the items out in the client area; returns (width of the left-aligned items, height).
    CSize RecalcLayout();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at the index; a default item (a separator) outside the array.
    const MetroBarItem& GetItem(int index) const;
    // The index of the item with that command, -1 when none.
    int FindItem(UINT command) const;
    // The first enabled command item whose rectangle holds the point (client coordinates), else -1.
    int HitTest(CPoint point) const;
    const MetroBarColors& GetColors() const { return m_colors; }
    const std::vector<Tool>& GetTools() const { return m_tools; }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }
    int GetHoverIndex() const { return m_hover; }
    int GetPressedIndex() const { return m_pressed; }
    UINT GetOpenMenuCommand() const { return m_openMenuCommand; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- sizes, set before the strip is attached (the window-button strip sets its own) ----
    int m_imageWidth;
    int m_imageHeight;
    int m_fontSize = 90;  // tenths of a point, the default face
    int m_outerMargin;    // left and right of each button
    int m_hPadding;       // inside the button outline
    int m_vPadding;       // between the strip edge and the outline
    int m_innerVPadding;
    int m_imageLabelGap;
    BOOL m_showLabels = TRUE;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    MetroBarItem* Item(UINT command);
    void Repaint();
    void RequestMenu(const MetroBarItem& item);
    void RebuildTools();
    void BuildArrowImage();
    void PaintItem(CDC& dc, int index);
    enum class ImageState : unsigned { Normal, Hot, Disabled };
    CImageList& Images(ImageState state);
    void ReleaseStripCapture();

    std::vector<std::unique_ptr<MetroBarItem>> m_items;
    TEXTMETRIC m_metrics{};
    CXFont m_font;
    MetroBarColors m_colors;
    CNewImageList m_normalImages, m_hotImages, m_disabledImages;
    unsigned m_builtImages = ~0u;  // a bit per ImageState whose list is built; none before attaching
    CSize m_imageListSize{0, 0};
    CImageList m_arrowImages;
    int m_hover = -1;
    int m_pressed = -1;
    BOOL m_captured = FALSE;
    UINT m_openMenuCommand = 0;
    CSize m_size{0, 0};
    std::vector<Tool> m_tools;
    CToolTipCtrl m_toolTip;
};
