#pragma once
// CWnd: the C++ object behind a window, shaped as MFC's. A CWnd is attached to its window by
// Create/CreateEx or SubclassWindow/SubclassDlgItem; the window's messages then reach
// WindowProc, which looks them up in the message map (handlers by their MFC names: OnCreate,
// OnPaint ...) and passes the rest to DefWindowProc: the window procedure the object took over
// (a control's class procedure), or ::DefWindowProc.
//
// Lifetime: WM_NCDESTROY, the window's last message, detaches the object and calls PostNcDestroy,
// where objects that belong to their window delete themselves. Destroying a CWnd that still has
// its window destroys the window.
//
// Reflection: a parent's default handling of WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*,
// WM_COMMAND from a control and WM_NOTIFY first offers the message to the control's object
// (OnChildNotify; by default its map's ON_..._REFLECT entries).
//
// Threads: a CWnd belongs to the thread of its window. PostMessage and SendMessage may be called
// from any thread while the object exists; everything else on the window's thread.
#include <memory>

#include "platform/CString.h"
#include "platform/gui/window/CCmdTarget.h"
#include "platform/gui/WinUser.h"

class CDC;
class CFont;
class CDataExchange;
class CMenu;
class CScrollBar;

// Flags of RunModalLoop.
constexpr DWORD MLF_NOIDLEMSG = 0x0001;
constexpr DWORD MLF_NOKICKIDLE = 0x0002;
constexpr DWORD MLF_SHOWONIDLE = 0x0004;
constexpr WPARAM MSGF_DIALOGBOX = 0;

// The nCtlColor and DC of a reflected WM_CTLCOLOR*.
struct AFX_CTLCOLOR {
    HWND hWnd = nullptr;
    HDC hDC = nullptr;
    UINT nCtlType = 0;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to the window, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The attached object, or a temporary one kept until the thread is next idle.
    static CWnd* FromHandle(HWND hwnd);
    static void DeleteTempMap();

    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Takes over the window's messages; the window's procedure becomes the default handling.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // className null: a plain window class with the arrow cursor and no background.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // ---- relations, styles, text ----
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* out) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetWindow(UINT command) const;
    CWnd* GetTopWindow() const;
    CWnd* GetNextWindow(UINT command = GW_HWNDNEXT) const;
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    BOOL IsChild(const CWnd* window) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                  BOOL onlyPermanent = FALSE);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags);

    // ---- position and visibility ----
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    void BringWindowToTop();
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;

    // ---- painting ----
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    // WM_SETREDRAW: the controls that keep their own drawing (the list view and its header)
    // paint nothing of their changes while it is off, and all of them when it is on again.
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw)); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CDC* BeginPaint(PAINTSTRUCT* paint);
    void EndPaint(PAINTSTRUCT* paint);

    // ---- input ----
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();

    // ---- messages and timers ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // ---- modal loops ----
    // Runs a nested message loop (serving other threads' sends) until EndModalLoop, the
    // window's end, or WM_QUIT (which is posted again for the loop outside; the result is -1).
    int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);

    // Update objects for each child control with an id: its handler in this window, or target.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    // ---- dialog data, controls, scroll bars and menus (CDataExchange.cpp, CScrollBar.cpp, CMenu.cpp) ----
    // Runs DoDataExchange: loads the controls (FALSE) or reads and checks them (TRUE); FALSE when
    // a check failed (the user was told, the control has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx) { (void)dx; }
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();

    // ---- overridables ----
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow() {}
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // After the window's last message; the default does nothing.
    virtual void PostNcDestroy() {}

    // The default handling of the message being handled now.
    LRESULT Default();
    // Offers the current message to the child's object; true when it handled it.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // PreTranslateMessage of the message's window and its parents up to stop.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Owner-drawn menu items reach these when a window's WM_DRAWITEM/WM_MEASUREITEM default
    // handling gets an ODT_MENU item; the menu code installs them. They return true when handled.
    using MenuItemDrawer = bool (*)(DRAWITEMSTRUCT* item);
    using MenuItemMeasurer = bool (*)(MEASUREITEMSTRUCT* item);
    static void SetMenuItemHandlers(MenuItemDrawer drawer, MenuItemMeasurer measurer);

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override;

    // ---- message handlers (the default handling unless a derived class maps its own) ----
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnShowWindow(BOOL show, UINT status);
    void OnEnable(BOOL enable);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnTimeChange();
    void OnSysCommand(UINT id, LPARAM lParam);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMouseLeave();
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcMouseMove(UINT hitTest, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnSysChar(UINT ch, UINT repeat, UINT flags);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnNcActivate(BOOL active);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnWindowPosChanged(WINDOWPOS* pos);
    UINT OnGetDlgCode();
    void OnCaptureChanged(CWnd* wnd);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

protected:
    WNDPROC m_pfnSuper = nullptr;  // the window procedure this object took over
    int m_nModalResult = -1;
    UINT m_nFlags = 0;

    // The creation hook that attaches this object to the window being created (dialogs use it).
    static void AttachDuringCreate(HWND hwnd, void* self);

private:
    friend LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool m_temporary = false;
};

// The window procedure of windows whose messages go to a CWnd.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers (once) a window class with these attributes and returns its name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr, HICON icon = nullptr);

// ---- window-message map entries -----------------------------------------------------------------
#define VEK_ON_MESSAGE_ENTRY(message, body) \
    {message, 0, 0, 0, [](CCmdTarget* target, MessageCall& call) -> bool { body; return true; }},

#define VEK_POINT(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))

// Any message: LRESULT Handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    VEK_ON_MESSAGE_ENTRY(message, call.result = (VEK_THIS->*(memberFxn))(call.wParam, call.lParam))

#define ON_WM_CREATE() VEK_ON_MESSAGE_ENTRY(WM_CREATE, call.result = VEK_THIS->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_DESTROY() VEK_ON_MESSAGE_ENTRY(WM_DESTROY, VEK_THIS->OnDestroy())
#define ON_WM_NCDESTROY() VEK_ON_MESSAGE_ENTRY(WM_NCDESTROY, VEK_THIS->OnNcDestroy())
#define ON_WM_SIZE() VEK_ON_MESSAGE_ENTRY(WM_SIZE, VEK_THIS->OnSize(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_MOVE() VEK_ON_MESSAGE_ENTRY(WM_MOVE, VEK_THIS->OnMove(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)))
#define ON_WM_PAINT() VEK_ON_MESSAGE_ENTRY(WM_PAINT, VEK_THIS->OnPaint())
#define ON_WM_ERASEBKGND() \
    VEK_ON_MESSAGE_ENTRY(WM_ERASEBKGND, call.result = VEK_THIS->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))))
#define ON_WM_CLOSE() VEK_ON_MESSAGE_ENTRY(WM_CLOSE, VEK_THIS->OnClose())
#define ON_WM_TIMER() VEK_ON_MESSAGE_ENTRY(WM_TIMER, VEK_THIS->OnTimer(static_cast<UINT_PTR>(call.wParam)))
#define ON_WM_SETFOCUS() VEK_ON_MESSAGE_ENTRY(WM_SETFOCUS, VEK_THIS->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_KILLFOCUS() VEK_ON_MESSAGE_ENTRY(WM_KILLFOCUS, VEK_THIS->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_SHOWWINDOW() VEK_ON_MESSAGE_ENTRY(WM_SHOWWINDOW, VEK_THIS->OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam)))
#define ON_WM_ENABLE() VEK_ON_MESSAGE_ENTRY(WM_ENABLE, VEK_THIS->OnEnable(static_cast<BOOL>(call.wParam)))
#define ON_WM_ACTIVATE()                                                                                      \
    VEK_ON_MESSAGE_ENTRY(WM_ACTIVATE, VEK_THIS->OnActivate(LOWORD(call.wParam),                               \
                                                           CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), \
                                                           HIWORD(call.wParam)))
#define ON_WM_TIMECHANGE() VEK_ON_MESSAGE_ENTRY(WM_TIMECHANGE, VEK_THIS->OnTimeChange())
#define ON_WM_SYSCOMMAND() VEK_ON_MESSAGE_ENTRY(WM_SYSCOMMAND, VEK_THIS->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam))
#define ON_WM_SETCURSOR()                                                                                   \
    VEK_ON_MESSAGE_ENTRY(WM_SETCURSOR, call.result = VEK_THIS->OnSetCursor(                                 \
                                           CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(call.lParam), \
                                           HIWORD(call.lParam)))
#define ON_WM_MOUSEACTIVATE()                                                                                 \
    VEK_ON_MESSAGE_ENTRY(WM_MOUSEACTIVATE, call.result = VEK_THIS->OnMouseActivate(                           \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(call.lParam), \
                                               HIWORD(call.lParam)))
#define VEK_ON_MOUSE(message, handler) \
    VEK_ON_MESSAGE_ENTRY(message, VEK_THIS->handler(static_cast<UINT>(call.wParam), VEK_POINT(call.lParam)))
#define ON_WM_MOUSEMOVE() VEK_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() VEK_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() VEK_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() VEK_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() VEK_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() VEK_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() VEK_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() VEK_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() VEK_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_NCLBUTTONDOWN() VEK_ON_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCMOUSEMOVE() VEK_ON_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_MOUSEWHEEL()                                                                               \
    VEK_ON_MESSAGE_ENTRY(WM_MOUSEWHEEL, call.result = VEK_THIS->OnMouseWheel(LOWORD(call.wParam),        \
                                                                             GET_WHEEL_DELTA_WPARAM(call.wParam), \
                                                                             VEK_POINT(call.lParam)))
#define ON_WM_MOUSELEAVE() VEK_ON_MESSAGE_ENTRY(WM_MOUSELEAVE, VEK_THIS->OnMouseLeave())
#define VEK_ON_KEY(message, handler)                                                                      \
    VEK_ON_MESSAGE_ENTRY(message, VEK_THIS->handler(static_cast<UINT>(call.wParam), LOWORD(call.lParam), \
                                                    HIWORD(call.lParam)))
#define ON_WM_KEYDOWN() VEK_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() VEK_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() VEK_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() VEK_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() VEK_ON_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() VEK_ON_KEY(WM_SYSCHAR, OnSysChar)
#define ON_WM_DRAWITEM() \
    VEK_ON_MESSAGE_ENTRY(WM_DRAWITEM, VEK_THIS->OnDrawItem(static_cast<int>(call.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
#define ON_WM_MEASUREITEM()                                                   \
    VEK_ON_MESSAGE_ENTRY(WM_MEASUREITEM, VEK_THIS->OnMeasureItem(static_cast<int>(call.wParam), \
                                                                 reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
// All WM_CTLCOLOR* messages; the handler gets the CTLCOLOR_ type.
#define ON_WM_CTLCOLOR()                                                                                 \
    VEK_ON_MESSAGE_ENTRY(WM_CTLCOLOR, call.result = reinterpret_cast<LRESULT>(VEK_THIS->OnCtlColor(      \
                                          CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),           \
                                          CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)),         \
                                          static_cast<UINT>(call.id))))
#define ON_WM_NCCALCSIZE() \
    VEK_ON_MESSAGE_ENTRY(WM_NCCALCSIZE, VEK_THIS->OnNcCalcSize(static_cast<BOOL>(call.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam)))
#define ON_WM_NCPAINT() VEK_ON_MESSAGE_ENTRY(WM_NCPAINT, VEK_THIS->OnNcPaint())
#define ON_WM_NCHITTEST() VEK_ON_MESSAGE_ENTRY(WM_NCHITTEST, call.result = VEK_THIS->OnNcHitTest(VEK_POINT(call.lParam)))
#define ON_WM_NCACTIVATE() VEK_ON_MESSAGE_ENTRY(WM_NCACTIVATE, call.result = VEK_THIS->OnNcActivate(static_cast<BOOL>(call.wParam)))
#define ON_WM_WINDOWPOSCHANGING() \
    VEK_ON_MESSAGE_ENTRY(WM_WINDOWPOSCHANGING, VEK_THIS->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
    VEK_ON_MESSAGE_ENTRY(WM_WINDOWPOSCHANGED, VEK_THIS->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_GETDLGCODE() VEK_ON_MESSAGE_ENTRY(WM_GETDLGCODE, call.result = VEK_THIS->OnGetDlgCode())
#define ON_WM_CAPTURECHANGED() \
    VEK_ON_MESSAGE_ENTRY(WM_CAPTURECHANGED, VEK_THIS->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))))
#define ON_WM_CONTEXTMENU() \
    VEK_ON_MESSAGE_ENTRY(WM_CONTEXTMENU, VEK_THIS->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), VEK_POINT(call.lParam)))
#define ON_WM_HSCROLL()                                                                            \
    VEK_ON_MESSAGE_ENTRY(WM_HSCROLL, VEK_THIS->OnHScroll(LOWORD(call.wParam), HIWORD(call.wParam), \
                                                         reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)))))
#define ON_WM_VSCROLL()                                                                            \
    VEK_ON_MESSAGE_ENTRY(WM_VSCROLL, VEK_THIS->OnVScroll(LOWORD(call.wParam), HIWORD(call.wParam), \
                                                         reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)))))

// Reflected to the control: HBRUSH CtlColor(CDC*, UINT) (null: not handled), void DrawItem(LPDRAWITEMSTRUCT),
// void MeasureItem(LPMEASUREITEMSTRUCT).
#define ON_WM_CTLCOLOR_REFLECT()                                                                          \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* target, MessageCall& call) -> bool {          \
         auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(call.lParam);                                        \
         HBRUSH brush = VEK_THIS->CtlColor(CDC::FromHandle(ctl->hDC), ctl->nCtlType);                     \
         call.result = reinterpret_cast<LRESULT>(brush);                                                  \
         return brush != nullptr;                                                                         \
     }},
#define ON_WM_DRAWITEM_REFLECT() \
    VEK_ON_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, VEK_THIS->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
#define ON_WM_MEASUREITEM_REFLECT() \
    VEK_ON_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, VEK_THIS->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
