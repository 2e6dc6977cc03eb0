#pragma once
// The page base: every page the main frame shows in its child frame derives from it. A page
// declares, in its constructor, its dialog template, its menu (0xFFFF: none), its toolbar or Metro
// bar commands with their flags and drop-down menus, and the dialog bar's group menu; the child
// frame (CMainChildFrame) builds the window, attaches the menu and fills the bar.
//
// Layout: when the page starts, the position of each control (the layout ids, or every control
// with an id; at most 199, in Z order) is recorded against the page's client size; every later
// WM_SIZE scales the recorded rectangles to the new size. Combo boxes keep their height, picture
// statics their size. Enter and ESC never close a page (OnOK and OnCancel do nothing).
//
// Year commands: 53306 stands for the last year - 9, 53308 .. 53316 for the last year - 8 .. the
// last year (53307 is none); they are enabled and checked for the selected year, and do nothing
// unless a page handles them. UI thread only.
#include <array>

#include "foundation/containers/MyDWordArray.h"
#include "ui/dialogs/CNewDialog.h"

class CMenu;
struct MetroBarItem;

class CMainChildDlg : public CNewDialog {
public:
    static constexpr UINT kNoMenu = 0xFFFF;
    static constexpr int kLayoutCapacity = 200;  // entry 0 and up to 199 controls

    // One recorded control; entry 0 holds the template id and the page's client rectangle.
    struct LayoutEntry {
        int id = 0;
        RECT rect{};      // page client coordinates when recorded
        BYTE combo = 0;   // the class name holds "combobox": keeps its height
        BYTE picture = 0; // a "static" with the bits 0xE of its style all set: keeps its size
    };

    // The parent is not used: the child frame becomes the page's owner.
    CMainChildDlg(UINT templateId, CWnd* parent = nullptr);
    ~CMainChildDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void DrawBackground(CDC* dc, RECT clip) override;

    virtual void RecordLayout(UINT templateId);
    // MFC's UpdateDialogControls on the page; a command without a handler stays enabled.
    virtual void UpdateControls();
    virtual void ApplyLayout();
    // On the page that is about to be replaced, before the new page's window exists.
    virtual void OnLeavePage() {}
    // With the page's menu after it was made owner-drawn; the base returns false.
    virtual bool OnMenuLoaded(CMenu* menu);
    // A Metro bar item marked as page-drawn: true when the page drew its image.
    virtual bool DrawBarImage(CDC* dc, const CRect& imageRect, COLORREF fill, const MetroBarItem& item);
    // The page's own menu for a Metro bar item whose menu id is 0xFFFE; the base shows none.
    virtual void ShowBarMenu(int x, int y, CWnd* owner, const MetroBarItem& item);

    // The year a year command stands for, 0 for any other id.
    int YearOfCommand(UINT id) const;
    // The owner window of the dialog base (the child frame sets it).
    void SetOwnerWindow(CWnd* owner) { m_ownerWindow = owner; }

    UINT m_templateId;
    UINT m_menuId = 0;
    UINT m_toolbarBitmap = 0;
    UINT m_groupMenuId = 0;
    CMyUIntArray m_dropDownCommands;
    CUIntArray m_dropDownMenus;
    CUIntArray m_toolbarCommands;  // 0 = separator
    CUIntArray m_itemFlags;
    CUIntArray m_noLabelFlags;
    CMyDWordArray m_layoutIds;     // empty: every control with an id
    std::array<LayoutEntry, kLayoutCapacity> m_layout{};
    int m_layoutCount = 0;
    int m_selectedYear;
    int m_lastYear;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnYearCommand(UINT) {}
    void OnUpdateYearCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};
