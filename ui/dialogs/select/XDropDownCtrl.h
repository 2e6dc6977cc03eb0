#pragma once
// XDropDownCtrl: a touch-friendly drop-down button ("<dropdown>" items of a dialog). It shows the
// selected entry's text with a chevron at the right; a click, Down or Enter offers the entries in
// the owner-drawn pop-up menu below it (at most kMenuLimit of them) or in the selection dialog
// (UniSelectDlg.h, for more). A choice is posted to the parent as WM_COMMAND with the control id
// (notification code 0) and lParam 0, also when the chosen entry was selected already; a
// cancelled choice, CB_SETCURSEL and selecting by value post nothing.
//
//   CB_GETCURSEL (0x147)          returns the selection, -1 for none
//   CB_SETCURSEL (0x14E, index)   stores the index as it is (no range check), repaints, returns it
//
// An index outside the entries shows the empty entry. The owner fills m_items directly. With
// m_autoDelete set (the default) the object deletes itself after its window's last message:
// make it with new. UI thread.
#include "foundation/containers/ClassVector.h"
#include "foundation/gui/CXFont.h"
#include "platform/CString.h"
#include "platform/WinGeometry.h"
#include "ui/theme/HookButton.h"

// One entry: an image of the owner's strip (-1 none), the owner's value (-1 marks the add-new
// entry of the selection dialog) and its text.
struct XDropDownItem {
    int image = -1;
    int value = 0;
    CString text;
};

// The entries; an index outside gives the built-in empty entry (image -1, value 0, no text).
class XDropDownArray : public ClassVector<XDropDownItem> {
public:
    // Appends an entry; its index.
    int AddItem(const CString& text, int value, int image = -1);
    // Appends a new copy of every entry of the other array; when memory runs out the copy stops
    // there, keeping the entries copied so far. The number copied.
    int AppendCopies(const XDropDownArray& from);
    // Whether an entry has an image (0 or more).
    bool HasImages() const;
};

class XDropDownCtrl : public HookButton {
public:
    static constexpr int kMenuLimit = 20;
    static constexpr UINT kCommandImagesColor = 0xFFF0;

    XDropDownCtrl();

    // Takes the dialog item over (joining the mouse hook), gives it the control's font and
    // measures its average character width. FALSE when the item could not be taken over: then
    // neither font nor hook.
    BOOL AttachDlgItem(UINT id, CWnd* parent);

    // Offers the entries (menu or dialog) and returns the new selection; -1 when there are no
    // entries or nothing was chosen (the old selection stays). Posts nothing.
    int ShowChoice();
    // Runs the selection dialog over a copy of the entries: after OK its choice becomes the
    // selection (-1 too) and is returned; otherwise -1 and the selection stays.
    int ShowSelectDialog();
    // The index of the last entry with the value; -1 when none has it.
    int FindItemByValue(int value) const;

    int GetSelection() const { return m_selection; }
    // Stores the selection and repaints at once, as CB_SETCURSEL does.
    void SetSelection(int index);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- members, with the framework's initial values ----
    XDropDownArray m_items;
    int m_selection = -1;
    UINT m_imageBitmapId = kCommandImagesColor;  // the strip of the entries' images
    int m_fontSize;                              // tenths of a point
    COLORREF m_borderColor = 0xD2D2D2;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_disabledBackground = 0xF0F0F0;
    COLORREF m_accentColor = 0xD77800;  // frame when hovered or focused, chevron when hovered
    CXFont m_font;                      // made by AttachDlgItem
    int m_charWidth = 0;                // the font's average character width
    RECT m_arrowRect{};                 // client coordinates, from the last paint
    bool m_hover = false;               // the cursor is over the arrow area
    bool m_autoDelete = true;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    // ShowChoice, then the posted command when something was chosen.
    void ChooseAndNotify();
    void RepaintNow();
};
