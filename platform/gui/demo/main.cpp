// gui_demo: a small program on the window system: a full-screen main window that paints through a
// memory DC (gradient, text, a picture), an owner-drawn button, a timer, and a modal dialog over
// a dimming overlay. See platform/gui/README.md for how to run it under Xvfb.
//
//   gui_demo [--windowed WxH] [--picture FILE] [--open-dialog-after MS] [--screenshot FILE]
//            [--quit-after MS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CImage.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/gdi/Graphics.h"
#include "platform/gui/host/SdlHost.h"

namespace {

// Serves both as the child id of the main window's button and as the command its click sends, so
// the message map entry and the Create call must use the same value.
constexpr UINT kShowDialog = 1001;
constexpr UINT_PTR kSecondTimer = 1;
constexpr UINT_PTR kOpenDialogTimer = 2;
constexpr UINT_PTR kScreenshotTimer = 3;
constexpr UINT_PTR kQuitTimer = 4;
constexpr COLORREF kAccent = RGB(0x24, 0x70, 0xAE);

// Settings from the command line. A negative delay means that the timer is not started, and an
// empty path means that the picture or screenshot was not asked for. The size is passed to the
// host in both modes.
struct Options {
    bool windowed = false;
    SIZE size{1280, 800};
    std::string picture;
    int openDialogAfter = -1;
    int quitAfter = -1;
    std::string screenshot;
};

// A push button whose parent draws it (WM_DRAWITEM) and gets BN_CLICKED.
class OwnerDrawnButton : public CWnd {
public:
    BOOL Create(const char* text, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_HAND)), text, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                        rect, parent, id);
    }

protected:
    // The button paints nothing itself. It describes its state in a DRAWITEMSTRUCT and sends that
    // to the parent, whose OnDrawItem calls DrawButton. SendMessage returns only after the parent
    // has drawn, so the pointer to the local item and the paint DC stay valid for the whole call.
    void OnPaint()
    {
        CPaintDC dc(this);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID());
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (m_pressed ? ODS_SELECTED : 0) | (GetFocus() == this ? ODS_FOCUS : 0);
        item.hwndItem = m_hWnd;
        item.hDC = dc.m_hDC;
        GetClientRect(&item.rcItem);
        GetParent()->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
    // DrawButton fills the whole rectangle, so erasing first would only add flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT, CPoint)
    {
        m_pressed = true;
        // With the capture held, the button also gets the release when the pointer has left it
        // meanwhile; otherwise m_pressed would stay set.
        SetCapture();
        Invalidate();
    }
    void OnLButtonUp(UINT, CPoint point)
    {
        // A release whose press began elsewhere is not a click on this button.
        if (!m_pressed) return;
        m_pressed = false;
        ReleaseCapture();
        Invalidate();
        RECT r;
        GetClientRect(&r);
        // Releasing outside the button cancels the click. The command goes out last because its
        // handler may run a modal dialog before SendMessage returns; by then the pressed state and
        // the capture are already cleared.
        if (PtInRect(&r, point)) GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_pressed = false;
};

BEGIN_MESSAGE_MAP(OwnerDrawnButton, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void DrawButton(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT r = item->rcItem;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    // The rounded shape leaves the four corners uncovered, so the full rectangle is filled first.
    dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    platform::gui::Graphics g(item->hDC);
    platform::gui::GraphicsPath shape;
    // One pixel is taken off so that the right and bottom edges fall inside the rectangle: a
    // button of 320 by 80 gives w = 319 and h = 79.
    const float w = float(r.right - r.left - 1), h = float(r.bottom - r.top - 1), radius = 12;
    // Four quarter circles run clockwise from the left edge, each in a box of 24 by 24. Straight
    // lines join the end of one arc to the start of the next, and CloseFigure adds the left side.
    shape.AddArc(0, 0, 2 * radius, 2 * radius, 180, 90);
    shape.AddArc(w - 2 * radius, 0, 2 * radius, 2 * radius, 270, 90);
    shape.AddArc(w - 2 * radius, h - 2 * radius, 2 * radius, 2 * radius, 0, 90);
    shape.AddArc(0, h - 2 * radius, 2 * radius, 2 * radius, 90, 90);
    shape.CloseFigure();
    g.FillPath(pressed ? RGB(0x1A, 0x52, 0x80) : kAccent, shape);
    CFont font;
    // The size is in tenths of a point, so 140 is 14 points.
    font.CreatePointFont(140, "Segoe UI", dc);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    // Captions longer than 63 characters are cut, as the last byte holds the terminator.
    char text[64];
    ::GetWindowText(item->hwndItem, text, sizeof text);
    RECT box = r;
    dc->DrawText(text, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The font is a local object and must leave the DC before it is destroyed at the end of the
    // function.
    dc->SelectObject(old);
}

// A modal dialog with one owner-drawn button; Enter or the button end it with IDOK, ESC and the
// close box with IDCANCEL.
class DemoDialog : public CWnd {
public:
    // Creates the dialog, blocks in the modal loop and returns the value given to EndModalLoop.
    // The window is gone when Run returns, and the owner must already have a window.
    int Run(CWnd* owner)
    {
        const int width = 520, height = 260;
        RECT screen;
        ::GetWindowRect(::GetDesktopWindow(), &screen);
        CreateEx(WS_EX_DLGMODALFRAME, nullptr, "Anmeldung best\xE4tigt", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 (screen.right - width) / 2, (screen.bottom - height) / 2, width, height, owner->m_hWnd, nullptr);
        RECT client;
        GetClientRect(&client);
        m_ok.Create("OK", RECT{client.right - 180, client.bottom - 80, client.right - 30, client.bottom - 30}, this, IDOK);
        ShowWindow(SW_SHOW);
        // A disabled owner takes no mouse or keyboard input, which is what makes the dialog modal.
        owner->EnableWindow(FALSE);
        const int result = RunModalLoop();
        // The owner is enabled before the dialog is destroyed. In the reverse order the system
        // would find the owner still disabled and could activate another window.
        owner->EnableWindow(TRUE);
        DestroyWindow();
        return result;
    }

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
        CFont font;
        font.CreatePointFont(120, "Segoe UI", &dc);
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(RGB(0x14, 0x14, 0x14));
        dc.SetBkMode(TRANSPARENT);
        RECT text{30, 30, r.right - 30, r.bottom - 90};
        // The texts are bytes in Windows-1252. The literal is split after \xFC because a hex
        // escape takes every hex digit that follows, and the b of the next word would become part
        // of it.
        dc.DrawText("Kabine 3 ist frei. Die Besonnung beginnt, sobald Sie OK w\xE4hlen "
                    "(ein modales Fenster \xFC" "ber einer abgedunkelten Seite).",
                    -1, &text, DT_WORDBREAK | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT item) { DrawButton(item); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The button was created with the id IDOK, so its BN_CLICKED arrives here with IDOK in the
        // low word. Other commands go on to the base class.
        if (LOWORD(wParam) == IDOK) {
            EndModalLoop(IDOK);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    void OnClose() { EndModalLoop(IDCANCEL); }
    void OnKeyDown(UINT key, UINT, UINT)
    {
        if (key == VK_ESCAPE) EndModalLoop(IDCANCEL);
        if (key == VK_RETURN) EndModalLoop(IDOK);
    }
    DECLARE_MESSAGE_MAP()

private:
    OwnerDrawnButton m_ok;
};

BEGIN_MESSAGE_MAP(DemoDialog, CWnd)
    ON_WM_PAINT()
    ON_WM_DRAWITEM()
    ON_WM_CLOSE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The dark half-transparent layer over the main window while the dialog is open.
class DimOverlay : public CWnd {
public:
    void Show(CWnd* owner)
    {
        RECT r;
        owner->GetWindowRect(&r);
        // Takes the owner's exact screen rectangle. WS_EX_TRANSPARENT lets mouse input through to
        // what lies below, and WS_EX_TOOLWINDOW keeps the layer out of the task bar.
        CreateEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, nullptr, "", WS_POPUP, r.left, r.top,
                 r.right - r.left, r.bottom - r.top, owner->m_hWnd, nullptr);
        // Black is the colour key and would be fully see-through; other colours are blended at 160
        // of 255, about 63 percent.
        SetLayeredWindowAttributes(RGB(0, 0, 0), 160, LWA_COLORKEY | LWA_ALPHA);
        // Shown without activation, so the layer does not take the focus.
        ShowWindow(SW_SHOWNA);
    }

protected:
    BOOL OnEraseBkgnd(CDC* dc)
    {
        RECT r;
        GetClientRect(&r);
        // Almost black rather than black: RGB(0, 0, 0) would match the colour key set in Show, and
        // the layer would not darken anything.
        dc->FillSolidRect(&r, RGB(2, 2, 2));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DimOverlay, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class MainWindow : public CWnd {
public:
    explicit MainWindow(const Options& options) : m_options(options) {}

protected:
    // Runs inside CreateEx, before the window is shown, so the button and the timers exist by the
    // first paint. A picture that fails to load is reported, and OnPaint then draws the sun in its
    // place.
    int OnCreate(LPCREATESTRUCT)
    {
        RECT r;
        GetClientRect(&r);
        m_button.Create("Kabine buchen", RECT{60, r.bottom - 160, 380, r.bottom - 80}, this, kShowDialog);
        SetTimer(kSecondTimer, 1000);
        if (m_options.openDialogAfter >= 0) SetTimer(kOpenDialogTimer, static_cast<UINT>(m_options.openDialogAfter));
        // A screenshot run uses one timer for both jobs: it waits for quitAfter when that is
        // positive, else 2500 ms, then saves and closes. The quit timer is started only when no
        // screenshot is wanted.
        if (!m_options.screenshot.empty()) SetTimer(kScreenshotTimer, static_cast<UINT>(m_options.quitAfter > 0 ? m_options.quitAfter : 2500));
        else if (m_options.quitAfter >= 0) SetTimer(kQuitTimer, static_cast<UINT>(m_options.quitAfter));
        if (!m_options.picture.empty() && m_picture.Load(m_options.picture.c_str()) != S_OK)
            std::fprintf(stderr, "gui_demo: cannot read the picture %s\n", m_options.picture.c_str());
        return 0;
    }
    // OnPaint covers the whole client area with its blit, so an erase before it would only
    // flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint()
    {
        CPaintDC paint(this);
        RECT r;
        GetClientRect(&r);
        // Composed off screen, then copied in one blit.
        CDC dc;
        dc.CreateCompatibleDC(&paint);
        CBitmap frame;
        frame.CreateCompatibleBitmap(&paint, r.right, r.bottom);
        CBitmap* oldBitmap = dc.SelectObject(&frame);
        TRIVERTEX v[2];
        v[0].x = 0;
        v[0].y = 0;
        // TRIVERTEX colours have 16 bits a channel, with the usual 8-bit value in the high byte:
        // 0xF800 stands for 0xF8.
        v[0].Red = 0xF800;
        v[0].Green = 0xD600;
        v[0].Blue = 0xBF00;
        v[1].x = r.right;
        v[1].y = r.bottom;
        v[1].Red = v[1].Green = v[1].Blue = 0xFF00;
        // The two numbers are indexes into v, the upper left and the lower right corner. The
        // colour runs from top to bottom.
        GRADIENT_RECT g{0, 1};
        dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_V);
        dc.FillSolidRect(0, 0, r.right, 90, RGB(0x3C, 0x3C, 0x3C));

        CFont title, body;
        title.CreatePointFont(240, "Segoe UI", &dc);
        body.CreatePointFont(140, "Arial", &dc);
        dc.SetBkMode(TRANSPARENT);
        CFont* oldFont = dc.SelectObject(&title);
        dc.SetTextColor(RGB(255, 255, 255));
        RECT header{40, 0, r.right - 40, 90};
        dc.DrawText("Br\xE4unungsstudio \x84Sonne\x93 \x96 Terminal", -1, &header, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        dc.SelectObject(&body);
        dc.SetTextColor(RGB(0x28, 0x28, 0x28));
        char line[128];
        std::snprintf(line, sizeof line, "Seit dem Start: %d Sekunden", m_seconds);
        dc.TextOut(60, 130, line, static_cast<int>(std::strlen(line)));
        std::snprintf(line, sizeof line, "Letzte Antwort des Dialogs: %s", m_lastResult);
        dc.TextOut(60, 170, line, static_cast<int>(std::strlen(line)));
        RECT note{60, 220, r.right / 2, r.bottom - 200};
        dc.DrawText("Diese Seite zeichnet sich selbst: Verlauf, Texte in Windows-1252 mit Umlauten, "
                    "ein Bild und eine Schaltfl\xE4" "che, die ihr Elternfenster zeichnet. Ein Zeitgeber "
                    "z\xE4hlt die Sekunden; die Schaltfl\xE4" "che \xF6" "ffnet einen modalen Dialog.",
                    -1, &note, DT_WORDBREAK | DT_NOPREFIX);
        if (!m_picture.IsNull()) {
            // The largest size that fits the right half with its margins, keeping the proportions.
            // At 1280 by 800 the box is min(520, 540) = 520; a picture of 1040 by 520 gets the
            // scale 0.5 and is drawn 520 by 260 at x = 700, which leaves 60 pixels at the right.
            const int box = std::min<int>(r.right / 2 - 120, r.bottom - 260);
            const double scale = std::min(double(box) / m_picture.GetWidth(), double(box) / m_picture.GetHeight());
            const int w = int(m_picture.GetWidth() * scale), h = int(m_picture.GetHeight() * scale);
            dc.SetStretchBltMode(HALFTONE);
            m_picture.Draw(dc, r.right / 2 + 60, 130, w, h, 0, 0, m_picture.GetWidth(), m_picture.GetHeight());
        } else {
            platform::gui::Graphics sun(dc);
            // Centred at three quarters of the width: 1280 gives a left edge of 840 and a centre
            // of 960.
            sun.FillEllipse(RGB(0xFF, 0xB0, 0x20), float(r.right * 3 / 4 - 120), 150, 240, 240);
        }
        // Fonts and bitmap are declared after dc and so are destroyed before it; each has to be
        // deselected by then. The bitmap stays selected until the blit has read it.
        dc.SelectObject(oldFont);
        paint.BitBlt(0, 0, r.right, r.bottom, &dc, 0, 0, SRCCOPY);
        dc.SelectObject(oldBitmap);
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT item) { DrawButton(item); }
    // Reached from the button's click and from the open-dialog timer. It returns only when the
    // dialog has ended. The overlay is shown first so that the dialog, created after it, comes up
    // above the dark layer.
    void OnShowDialog()
    {
        DimOverlay overlay;
        overlay.Show(this);
        DemoDialog dialog;
        m_lastResult = dialog.Run(this) == IDOK ? "OK" : "Abbrechen";
        overlay.DestroyWindow();
        Invalidate();
    }
    void OnTimer(UINT_PTR id)
    {
        switch (id) {
        case kSecondTimer:
            ++m_seconds;
            Invalidate();
            break;
        case kOpenDialogTimer:
            // Timers repeat, and OnShowDialog does not return until the dialog closes. Without
            // stopping it first, the timer could fire in the modal loop and open a second dialog.
            KillTimer(kOpenDialogTimer);
            OnShowDialog();
            break;
        case kScreenshotTimer:
        case kQuitTimer:
            TakeScreenshotAndQuit();
            break;
        default:
            break;
        }
    }
    void TakeScreenshotAndQuit();
    DECLARE_MESSAGE_MAP()

private:
    // A reference to the options held by DemoApp, which must outlive this window.
    const Options& m_options;
    OwnerDrawnButton m_button;
    CImage m_picture;
    int m_seconds = 0;
    // Points only to string literals, so nothing has to be freed.
    const char* m_lastResult = "(noch keine)";
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DRAWITEM()
    ON_WM_TIMER()
    ON_BN_CLICKED(kShowDialog, &MainWindow::OnShowDialog)
END_MESSAGE_MAP()

class DemoApp : public CWinApp {
public:
    DemoApp() : CWinApp("gui_demo") {}
    Options options;
    std::unique_ptr<platform::gui::SdlHost> host;
    std::unique_ptr<MainWindow> main;

    // The host comes first because the main window takes its size from the host's screen.
    // Returning FALSE reports that start-up failed, either without a host or without a window.
    BOOL InitInstance() override
    {
        platform::gui::SdlHost::Options hostOptions;
        hostOptions.fullScreen = !options.windowed;
        hostOptions.windowSize = options.size;
        hostOptions.title = "vek window system demo";
        std::string error;
        host = platform::gui::SdlHost::Create(hostOptions, &error);
        if (!host) {
            std::fprintf(stderr, "gui_demo: %s\n", error.c_str());
            return FALSE;
        }
        main = std::make_unique<MainWindow>(options);
        const SIZE screen = host->ScreenSize();
        // WS_CLIPCHILDREN keeps the full-window blit of OnPaint from painting over the button.
        if (!main->CreateEx(0, nullptr, "vek", WS_POPUP | WS_CLIPCHILDREN, 0, 0, screen.cx, screen.cy, nullptr, nullptr)) return FALSE;
        m_pMainWnd = main.get();
        main->ShowWindow(SW_SHOWMAXIMIZED);
        return TRUE;
    }
    int ExitInstance() override
    {
        // The window goes before the host it was created on.
        main.reset();
        host.reset();
        return CWinApp::ExitInstance();
    }
};

// Lets the main window reach the host for the screenshot. It is set in main before the application
// runs.
DemoApp* g_demo = nullptr;

// Defined after DemoApp because it uses that class's members. A failed write is reported, but the
// window is closed all the same.
void MainWindow::TakeScreenshotAndQuit()
{
    if (!m_options.screenshot.empty() && g_demo && g_demo->host) {
        if (g_demo->host->WriteScreenshotPng(m_options.screenshot)) std::printf("gui_demo: wrote %s\n", m_options.screenshot.c_str());
        else std::fprintf(stderr, "gui_demo: cannot write %s\n", m_options.screenshot.c_str());
    }
    SendMessage(WM_CLOSE);
}

// Each option takes one value, which ++i consumes. An unknown option, or a known one at the end
// without its value, reaches the last branch and returns false, upon which main prints the usage
// and returns 2.
bool ParseArguments(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--windowed" && hasValue) {
            o.windowed = true;
            // Both numbers must be read: 800x600 gives 2 and is accepted, while 800 alone gives 1
            // and is refused.
            if (std::sscanf(argv[++i], "%dx%d", &o.size.cx, &o.size.cy) != 2) return false;
        } else if (a == "--picture" && hasValue) {
            o.picture = argv[++i];
        } else if (a == "--open-dialog-after" && hasValue) {
            o.openDialogAfter = std::atoi(argv[++i]);
        } else if (a == "--quit-after" && hasValue) {
            o.quitAfter = std::atoi(argv[++i]);
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    DemoApp app;
    g_demo = &app;
    if (!ParseArguments(argc, argv, app.options)) {
        std::fprintf(stderr,
                     "usage: gui_demo [--windowed WxH] [--picture FILE] [--open-dialog-after MS] "
                     "[--screenshot FILE] [--quit-after MS]\n");
        return 2;
    }
    return AfxWinMain(app);
}
