#pragma once
// CStatusBar, shaped as MFC's: a bar of plain text panes docked at the frame's bottom. Pane 0 is
// the stretching prompt pane (WM_SETTEXT sets its text); each other pane shows the string resource
// of its id (the key indicators have built-in texts) and is as wide as that text. In idle time
// every pane with an id asks its command's update handler: Enable(FALSE) hides the pane's text,
// SetText replaces it; a pane without a handler stays as it is. UI thread only.
#include <vector>

#include "platform/CString.h"
#include "platform/gui/frames/CFrameWnd.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR is a pane without text of its own. FALSE (the panes as far as
    // they went) when an id other than a separator has no text.
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT id) const;  // -1 when no pane has that id
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;  // of the text; the stretching pane takes what the others leave
        CString text;
    };
    std::vector<Pane> m_panes;
    std::vector<RECT> m_rects;  // client coordinates, by pane

    int TextWidth(const CString& text) const;
    void LayoutPanes();
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
};
