/*
 * Keeps a page's controls in proportion to its window and supplies the default drawing and year
 * commands of a page. OnInitDialog takes one record of the control rectangles, and each WM_SIZE
 * after that computes from this record, not from the current positions, so rounding errors do not
 * add up over many resizes. Until the record exists, m_layoutCount is 0 and size messages move
 * nothing. The year handlers turn a command id into a year counted back from m_lastYear and
 * compare it with m_selectedYear.
 */
#include "ui/app/CMainChildDlg.h"

#include <cctype>

#include "foundation/time/CDateTime.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/window/CCmdUI.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kFirstYearCommand = 53306;  // the last year - 9
constexpr UINT kLastYearCommand = 53316;   // the last year
constexpr UINT kNotAYearCommand = 53307;
constexpr unsigned kTopLineOption = 5;
constexpr UINT kPictureStaticBits = 0xE;   // SS_BITMAP and SS_ENHMETAFILE share them

int CurrentYear()
{
    CDateTime now;
    now.SetNow();
    return now.GetYear();
}

CString LowerClassName(HWND hwnd)
{
    // The zeroed buffer gives an empty name when the call fails. Names longer than 63 characters
    // are cut.
    char name[64] = {};
    ::GetClassName(hwnd, name, sizeof name);
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the detour through unsigned char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A RECT is laid out as two POINTs, so both corners are mapped in one call, from screen
// coordinates (the null window) to the parent's client area.
RECT ClientRectInParent(HWND child, HWND parent)
{
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainChildDlg, CNewDialog)
    ON_WM_SIZE()
    ON_COMMAND_RANGE(kFirstYearCommand, kFirstYearCommand, &CMainChildDlg::OnYearCommand)
    ON_COMMAND_RANGE(kNotAYearCommand + 1, kLastYearCommand, &CMainChildDlg::OnYearCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstYearCommand, kFirstYearCommand, &CMainChildDlg::OnUpdateYearCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kNotAYearCommand + 1, kLastYearCommand, &CMainChildDlg::OnUpdateYearCommand)
END_MESSAGE_MAP()

CMainChildDlg::CMainChildDlg(UINT templateId, CWnd*)
    : m_templateId(templateId), m_selectedYear(CurrentYear()), m_lastYear(m_selectedYear + 1)
{
    // m_lastYear is computed from m_selectedYear, which works because the class declares them in
    // that order. A page made in 2024 selects 2024 and has 2025 as its last year.
    m_lpszTemplateName = MAKEINTRESOURCE(templateId);
    m_pageFlag = TRUE;
    m_outerBackground = GetUniColor(53);
    m_panelBackground = GetUniColor(0);
    m_panelBorder = GetUniColor(2);
    m_panelText = GetUniColor(1);
}

CMainChildDlg::~CMainChildDlg() = default;

BOOL CMainChildDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    RecordLayout(m_templateId);
    return TRUE;
}

void CMainChildDlg::RecordLayout(UINT templateId)
{
    // Starting from a cleared array lets the record be taken again. Entry 0 receives the client
    // size that ApplyLayout divides by.
    m_layout.fill(LayoutEntry{});
    m_layout[0].id = static_cast<int>(templateId);
    GetClientRect(&m_layout[0].rect);
    m_layoutCount = 1;
    for (HWND child = ::GetTopWindow(m_hWnd); child && m_layoutCount < kLayoutCapacity;
         child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        // ApplyLayout finds the controls again by id, so one without an id could not be moved
        // later.
        if (id == 0) continue;
        if (m_layoutIds.GetSize() > 0 && m_layoutIds.Find(static_cast<DWORD>(id)) < 0) continue;
        LayoutEntry& entry = m_layout[static_cast<size_t>(m_layoutCount++)];
        entry.id = id;
        entry.rect = ClientRectInParent(child, m_hWnd);
        const CString name = LowerClassName(child);
        // A substring search on the lower-cased name also accepts longer class names, such as
        // ComboBoxEx32.
        entry.combo = name.Find("combobox") >= 0 ? 1 : 0;
        const DWORD style = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE));
        entry.picture = name.Find("static") >= 0 && (style & kPictureStaticBits) == kPictureStaticBits ? 1 : 0;
    }
}

void CMainChildDlg::ApplyLayout()
{
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const RECT& recorded = m_layout[0].rect;
    const int recordedWidth = recorded.right - recorded.left;
    const int recordedHeight = recorded.bottom - recorded.top;
    // This avoids dividing by zero and leaves the controls where they are while the page has no
    // area, so nothing collapses to size 0.
    if (width < 1 || height < 1 || recordedWidth < 1 || recordedHeight < 1) return;
    // Each length times the page's new size over its recorded one, truncated towards zero: in
    // whole numbers, since a factor in floating point makes a control that spans the page (1024 x
    // 822 / 822) a pixel short of it.
    auto scaleX = [&](LONG v) { return static_cast<int>(static_cast<long long>(v) * width / recordedWidth); };
    // The product is formed in 64 bits so that it cannot overflow. A top of 100 recorded at a
    // height of 400 becomes 100 * 600 / 400 = 150 on a page 600 high.
    auto scaleY = [&](LONG v) { return static_cast<int>(static_cast<long long>(v) * height / recordedHeight); };
    for (int i = 1; i < m_layoutCount; ++i) {
        const LayoutEntry& entry = m_layout[static_cast<size_t>(i)];
        HWND control = ::GetDlgItem(m_hWnd, entry.id);
        if (!control) continue;
        const RECT& r = entry.rect;
        const int x = scaleX(r.left);
        const int y = scaleY(r.top);
        int w = scaleX(r.right - r.left);
        int h = scaleY(r.bottom - r.top);
        if (entry.combo) h = r.bottom - r.top;
        if (entry.picture) {
            w = r.right - r.left;
            h = r.bottom - r.top;
        }
        ::SetWindowPos(control, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMainChildDlg::OnSize(UINT, int, int)
{
    Default();
    if (m_layoutCount == 0) return;
    ApplyLayout();
    // An empty m_layoutRect means that no placeholder area is in use. The rectangle is read after
    // ApplyLayout because the placeholder may itself have just been moved.
    if (!::IsRectEmpty(&m_layoutRect)) {
        if (HWND placeholder = ::GetDlgItem(m_hWnd, static_cast<int>(kLayoutPlaceholderId))) {
            m_layoutRect = ClientRectInParent(placeholder, m_hWnd);
            ::ShowWindow(placeholder, SW_HIDE);
        }
    }
}

void CMainChildDlg::UpdateControls()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) UpdateDialogControls(this, FALSE);
}

void CMainChildDlg::DrawBackground(CDC* dc, RECT clip)
{
    CNewDialog::DrawBackground(dc, clip);
    if (!GetUniOption(kTopLineOption)) return;
    RECT client{};
    GetClientRect(&client);
    RECT line{client.left, client.top, client.right, client.top + 1};
    // An empty clip counts as the whole page. Otherwise the line is cut to the clip, and nothing
    // is drawn when the two do not meet.
    if (!::IsRectEmpty(&clip) && !::IntersectRect(&line, &line, &clip)) return;
    dc->FillSolidRect(&line, m_panelBorder);
}

bool CMainChildDlg::OnMenuLoaded(CMenu*)
{
    return false;
}

bool CMainChildDlg::DrawBarImage(CDC*, const CRect&, COLORREF, const MetroBarItem&)
{
    return false;
}

void CMainChildDlg::ShowBarMenu(int, int, CWnd*, const MetroBarItem&) {}

// With m_lastYear 2025, 53306 gives 2016, 53308 gives 2025 - 8 = 2017 and 53316 gives 2025.
int CMainChildDlg::YearOfCommand(UINT id) const
{
    if (id == kFirstYearCommand) return m_lastYear - 9;
    if (id > kNotAYearCommand && id <= kLastYearCommand) return m_lastYear - static_cast<int>(kLastYearCommand - id);
    return 0;
}

void CMainChildDlg::OnUpdateYearCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
    cmdUI->SetCheck(YearOfCommand(cmdUI->m_nID) == m_selectedYear ? 1 : 0);
}
