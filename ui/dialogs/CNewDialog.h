#pragma once
// The base of every framework dialog and page. When it starts it restyles the dialog made from
// an ordinary template: the caption and control texts translated, the metrics of its font
// measured, three marker controls picked up (the layout placeholder 20480, the help panel 49321
// and the lower-area marker 49238), the panel frames (white-frame statics without an id) taken
// and hidden, short controls widened to their text, bitmaps scaled above 100 DPI, and the
// control factory run (ControlFactoryOptions.h). While it runs it paints the background (plain,
// with rounded panels, or with a lower button area), colours the focused control, draws its
// owner-drawn statics as text boxes, shows the focused control's help text, passes owner-drawn
// menu items to the active CMetroMenu, and offers cross-thread UI messages to the framework
// dialogs it owns.
//
// Colours are taken from the look's colour table when the dialog is constructed. The help
// panel's shown-or-folded state is one for the whole process, so a dialog opened later starts as
// the user left the last one. With the dim flag (option entry 7) a dialog that is not a page lays
// a dimming overlay over the main window while it is open (CDarkWnd.h), and with the single-line
// switch set before it starts its single-line edits centre their text (SingleLineEdit.h); no
// dialog of this system uses either.
//
// UI thread only.
#include <memory>
#include <vector>

#include "foundation/containers/MyRectArray.h"
#include "foundation/gui/CXFont.h"
#include "platform/gui/dialogs/CDialog.h"
#include "ui/text/CNewHelpCtrl.h"

class CNewBitmapX;
class XJsonValue;

class CNewDialog : public CDialog {
public:
    static constexpr UINT kLayoutPlaceholderId = 20480;
    static constexpr UINT kHelpPanelId = 49321;
    static constexpr UINT kLowerAreaId = 49238;

    CNewDialog(UINT templateId, CWnd* parent);
    // For the page base: no template yet and no owner.
    CNewDialog();
    ~CNewDialog() override;

    BOOL OnInitDialog() override;

    // Paints the background into the client area; an empty clip means all of it.
    virtual void DrawBackground(CDC* dc, RECT clip);
    // Lets a dialog change a focus help text before it is shown; the base leaves it.
    virtual void AdjustHelpText(UINT controlId, CString& text);
    // A UI message from another thread (WM_JSON_REQUEST): offered to the visible framework
    // dialogs this one owns, each passing it on to its own; true once one took it. The caller
    // keeps the data.
    virtual bool OnJsonMessage(UINT code, XJsonValue* data);

    // Outside the layout rectangle when there is one, else outside every panel frame; FALSE when
    // the dialog has neither.
    BOOL IsOutsidePanels(int x, int y) const;
    // Folds or opens the help panel by the process-wide state, resizing the dialog to match.
    void LayoutHelpPanel();

    // The control painted in the marked colour while it has the focus; 0 none.
    UINT GetMarkedControlId() const { return m_markedControlId; }

    static bool IsHelpPanelShown();
    static void SetHelpPanelShown(bool shown);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    LRESULT OnParentBackground(WPARAM wParam, LPARAM lParam);
    void OnHelpToggle();

    DECLARE_MESSAGE_MAP()

    CWnd* m_ownerWindow = nullptr;  // the constructor's parent: finds the dialogs this one owns
    CXFont m_dialogFont;            // made only where the template font is replaced
    COLORREF m_outerBackground;     // colour entry 3: outside the panels
    COLORREF m_outerText;           // 60
    COLORREF m_panelBackground;     // 4
    COLORREF m_panelBorder;         // 6
    COLORREF m_panelText;           // 5
    COLORREF m_accentBackground;    // 39: "<head>" boxes of the control factory
    COLORREF m_accentText;          // 40
    CBrush m_focusBrush;
    CBrush m_markedBrush;
    CBrush m_darkBrush;
    RECT m_layoutRect{};  // of the placeholder control, client coordinates
    RECT m_lowerRect{};   // from the lower-area marker's top to the client area's bottom
    BOOL m_buttonSwitch = TRUE;
    BOOL m_listSwitch = TRUE;
    BOOL m_comboSwitch = TRUE;
    BOOL m_singleLineSwitch = FALSE;
    int m_listControlId = 0;  // set by the control factory
    BOOL m_pageFlag = FALSE;  // pages: no widening, no panel gradient
    BOOL m_initialized = FALSE;
    CNewHelpCtrl m_helpCtrl;
    int m_helpWidth = 0;    // window widths when the dialog started
    int m_dialogWidth = 0;
    int m_charWidth = 0;
    int m_lineHeight = 0;
    int m_screenDpi = 96;
    UINT m_markedControlId = 0;  // painted in the marked colour while it has the focus
    BOOL m_panelStyle;           // option entry 0; cleared without a layout rectangle
    BOOL m_hasHelpCtrl = FALSE;
    BOOL m_fixedHelpText = FALSE;  // the help panel keeps the text of its template
    BOOL m_dimFlag;                // option entry 7
    BOOL m_dimmed = FALSE;         // this dialog's overlay is on the stack
    CMyRectArray m_panelRects;

private:
    void InitColors();
    void AttachHelpControl(HWND control);
    void RestyleChildren(CDC& dc, const TEXTMETRIC& tm, bool fontCreated, bool translate);
    void ScaleBitmap(HWND control);
    void DrawOwnerDrawnStatic(LPDRAWITEMSTRUCT item);
    void DrawTouchBackground(CDC* dc, const RECT& client);
    void DrawClassicBackground(CDC* dc, const RECT& client);

    std::vector<std::unique_ptr<CNewBitmapX>> m_scaledBitmaps;  // shown by SS_BITMAP statics
};
