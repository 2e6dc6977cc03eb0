/*
 * Runs the print page on two previews and two documents, one pair per orientation. The shared
 * print state picks the pair: ShownDocument and ShownPreview read its landscape flag, and the
 * command handlers work on what they return. Commands that change the view update the state or the
 * current page, copy the values into the preview and invalidate it, since a preview does not read
 * the print state itself. OnInitDialog attaches the previews before ShowPreview shows one and
 * hides the other.
 */
#include "ui/print/CUniDruckenDlg.h"

#include <algorithm>

#include "data/mail/MapiMail.h"
#include "document/PageDocument.h"
#include "document/QuickPdf.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/system/Folders.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/translation/Translation.h"
#include "platform/files/CFile.h"
#include "platform/gui/window/CCmdUI.h"
#include "ui/bars/MetroBarItem.h"
#include "ui/print/PrintState.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kCmdBack = 53262;
constexpr UINT kCmdPrint = 53288;
constexpr UINT kCmdSavePdf = 53290;
constexpr UINT kCmdPdfMail = 53292;
constexpr UINT kCmdZoom = 53294;
constexpr UINT kCmdLandscape = 53296;
constexpr UINT kCmdInfo = 53301;

constexpr UINT kPageLineText = 29000;     // "Seite %d von %d"
constexpr UINT kDefaultFileName = 29125;  // "dokument"
constexpr UINT kPdfFailedText = 29126;
constexpr COLORREF kPageFrameColor = 0xA0A0A0;

struct BarEntry {
    UINT command;  // 0: separator
    UINT flags;
    UINT noLabel;
};

constexpr UINT kClassicToolbar[] = {kCmdBack, 0, kCmdPrint, 0, kCmdSavePdf, kCmdPdfMail, 0, kCmdZoom, kCmdLandscape, 0, kCmdInfo};

constexpr BarEntry kMetroBar[] = {
    {kCmdBack, 0, 1},
    {kCmdPrint, METRO_ITEM_NO_IMAGE, 0},
    {kCmdSavePdf, METRO_ITEM_NO_IMAGE, 0},
    {kCmdPdfMail, METRO_ITEM_NO_IMAGE, 0},
    {0, 0, 0},
    {kCmdZoom, 0, 0},
    {0, 0, 0},
    {kCmdLandscape, METRO_ITEM_NO_IMAGE, 0},
    {kCmdInfo, METRO_ITEM_ALIGN_RIGHT, 1},
};

bool FolderExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) && (status.m_attribute & CFile::directory);
}

} // namespace

BEGIN_MESSAGE_MAP(CUniDruckenDlg, CMainChildDlg)
    ON_COMMAND(kCmdPrint, &CUniDruckenDlg::OnPrint)
    ON_UPDATE_COMMAND_UI(kCmdPrint, &CUniDruckenDlg::OnUpdatePrint)
    ON_COMMAND(kCmdSavePdf, &CUniDruckenDlg::OnSavePdf)
    ON_UPDATE_COMMAND_UI(kCmdSavePdf, &CUniDruckenDlg::OnUpdatePdf)
    ON_COMMAND(kCmdPdfMail, &CUniDruckenDlg::OnPdfMail)
    ON_UPDATE_COMMAND_UI(kCmdPdfMail, &CUniDruckenDlg::OnUpdatePdf)
    ON_COMMAND(kCmdZoom, &CUniDruckenDlg::OnZoom)
    ON_UPDATE_COMMAND_UI(kCmdZoom, &CUniDruckenDlg::OnUpdateZoom)
    ON_COMMAND(kCmdLandscape, &CUniDruckenDlg::OnLandscape)
    ON_UPDATE_COMMAND_UI(kCmdLandscape, &CUniDruckenDlg::OnUpdateLandscape)
    ON_COMMAND(CUniDruckenDlg::kPageLineId, &CUniDruckenDlg::OnPageLine)
END_MESSAGE_MAP()

CUniDruckenDlg::CUniDruckenDlg() : CMainChildDlg(kTemplateId)
{
    // The three arrays are filled in step, one entry in each per bar item, so an index means the
    // same item in all of them.
    if (GetUniOption(UNI_OPTION_STYLE) > UNI_STYLE_CLASSIC) {
        m_menuId = kNoMenu;
        for (const BarEntry& entry : kMetroBar) {
            m_toolbarCommands.Add(entry.command);
            m_itemFlags.Add(entry.flags);
            m_noLabelFlags.Add(entry.noLabel);
        }
    } else {
        m_menuId = kMenuId;
        for (UINT command : kClassicToolbar) m_toolbarCommands.Add(command);
    }
}

CUniDruckenDlg::~CUniDruckenDlg() = default;

BOOL CUniDruckenDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    // Both documents are set up here, because OnLandscape can switch to the other one later
    // without passing through this method again.
    for (BOOL landscape : {FALSE, TRUE}) {
        PageDocument& document = GetPrintDocument(landscape);
        document.m_frameColor = kPageFrameColor;
        if (document.GetPageCount() > 1) document.m_multiPage = 1;
    }
    PrintState& state = GetPrintState();
    AttachPreview(m_portraitPreview, kPortraitPreviewId, GetPrintDocument(FALSE), state.zoom);
    // Zoom exists for portrait only, so the landscape preview starts unzoomed whatever the state
    // holds.
    AttachPreview(m_landscapePreview, kLandscapePreviewId, GetPrintDocument(TRUE), 0);
    if (CHtmlTextCtrl* line = PageLine()) {
        line->m_textSize = UnscaleForDpi(140, 120);
        line->m_spin = TRUE;
        line->m_cachedHeight = 0;
        line->Invalidate();
    }
    ShowPreview();
    UpdatePageLine();
    if (state.printAtOnce) {
        // Posted rather than sent, so the page finishes opening before printing starts. Clearing
        // the request keeps the next page from printing again.
        PostMessage(WM_COMMAND, kCmdPrint);
        state.printAtOnce = 0;
    }
    return TRUE;
}

void CUniDruckenDlg::AttachPreview(CNewDCPreview& preview, int id, PageDocument& document, int zoom)
{
    // When the control is missing, the preview keeps a null window handle; the other methods test
    // for that before they show or invalidate it.
    if (!preview.SubclassDlgItem(static_cast<UINT>(id), this)) return;
    // The bar starts out visible; the first paint hides it through UpdateScrollRange when there is
    // nothing to scroll.
    preview.ModifyStyle(0, WS_VSCROLL);
    preview.m_landscape = 0;
    preview.m_background = m_panelBackground;
    preview.m_document = &document;
    preview.m_zoom = zoom;
}

PageDocument& CUniDruckenDlg::ShownDocument() const
{
    return GetPrintDocument(GetPrintState().landscape ? TRUE : FALSE);
}

CNewDCPreview& CUniDruckenDlg::ShownPreview()
{
    return GetPrintState().landscape ? m_landscapePreview : m_portraitPreview;
}

CHtmlTextCtrl* CUniDruckenDlg::PageLine()
{
    return dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(kPageLineId));
}

void CUniDruckenDlg::ShowPreview()
{
    const bool landscape = GetPrintState().landscape != 0;
    if (m_portraitPreview.m_hWnd) m_portraitPreview.ShowWindow(landscape ? SW_HIDE : SW_SHOW);
    if (m_landscapePreview.m_hWnd) m_landscapePreview.ShowWindow(landscape ? SW_SHOW : SW_HIDE);
    CHtmlTextCtrl* line = PageLine();
    const BOOL turning = ShownDocument().GetPageCount() > 1;
    // Comparing first avoids a repaint of the page line when its spin buttons keep their state.
    if (line && line->m_spinEnabled != turning) {
        line->m_spinEnabled = turning;
        line->Invalidate();
    }
}

void CUniDruckenDlg::UpdatePageLine()
{
    CHtmlTextCtrl* line = PageLine();
    if (!line) return;
    CString text;
    // The page number is shown 1-based, and an empty document counts as one page, so it reads page
    // 1 of 1 rather than 1 of 0.
    FormatText(text, kPageLineText, m_currentPage + 1, std::max(1, ShownDocument().GetPageCount()));
    line->SetWindowText("<h1>" + text);
}

CString CUniDruckenDlg::PdfFileName(const CString& title)
{
    // The name goes into a folder of the program's: no title may lead out of it.
    CString name = ConfineToFolder(title);
    // The default comes before the extension, so an empty title also ends up with one. "Rechnung"
    // becomes "Rechnung.pdf", while "Rechnung.PDF" stays as it is.
    if (name.IsEmpty()) name = TextFromId(kDefaultFileName);
    if (name.Right(4).CompareNoCase(".pdf") != 0) name += ".pdf";
    return name;
}

void CUniDruckenDlg::OnPrint()
{
    const int landscape = GetPrintState().landscape ? 1 : 0;
    ShownDocument().Print(landscape, this, 0, 0);
}

void CUniDruckenDlg::OnSavePdf()
{
    const PrintState& state = GetPrintState();
    ShownDocument().SaveAsPdf(state.landscape ? 1 : 0, PdfFileName(state.title), 1);
}

void CUniDruckenDlg::OnPdfMail()
{
    const PrintState& state = GetPrintState();
    const CString name = PdfFileName(state.title);
    // The data folder takes the file when the temporary folder does not exist.
    const CString path = FolderExists(GetTempFolderPath(CString())) ? GetTempFolderPath(name) : GetDataPath(name);
    if (!ShownDocument().SaveAsPdf(state.landscape ? 1 : 0, path, 0)) {
        ShowMessageBoxById(kPdfFailedText, MB_ICONINFORMATION, 0);
        return;
    }
    SendPdfMail(path, name);
}

bool CUniDruckenDlg::SendPdfMail(const CString& path, const CString& fileName)
{
    const PrintState& state = GetPrintState();
    MailSender sender;
    return MapiSendMail(sender, state.mailRecipient, state.mailSubject.IsEmpty() ? fileName : state.mailSubject, CString(),
                        path);
}

void CUniDruckenDlg::OnZoom()
{
    PrintState& state = GetPrintState();
    // In landscape the command does nothing, matching its disabled state in OnUpdateZoom.
    if (state.landscape) return;
    state.zoom = state.zoom ? 0 : 1;
    m_portraitPreview.m_zoom = state.zoom;
    m_portraitPreview.m_page = m_currentPage;
    if (m_portraitPreview.m_hWnd) m_portraitPreview.Invalidate();
}

void CUniDruckenDlg::OnLandscape()
{
    PrintState& state = GetPrintState();
    state.landscape = state.landscape ? 0 : 1;
    if (state.landscape) {
        // Turning to landscape drops the zoom in the state and in the portrait preview alike, so
        // turning back shows the whole page and the zoom command unchecked.
        state.zoom = 0;
        m_portraitPreview.m_zoom = 0;
    }
    // The two documents can differ in page count, so a page number of one need not exist in the
    // other; each switch starts at the first page.
    m_currentPage = 0;
    CNewDCPreview& shown = ShownPreview();
    shown.m_page = 0;
    if (shown.m_hWnd) shown.Invalidate();
    ShowPreview();
    UpdatePageLine();
}

void CUniDruckenDlg::OnPageLine()
{
    CHtmlTextCtrl* line = PageLine();
    if (!line) return;
    const int count = ShownDocument().GetPageCount();
    int page = m_currentPage;
    // Spin button 0 turns back and 1 turns forward, both stopping at the ends: with 3 pages,
    // forward from index 2 changes nothing and the method returns without a repaint.
    if (line->m_pressedSpin == 0 && page > 0) --page;
    else if (line->m_pressedSpin == 1 && page < count - 1) ++page;
    if (page == m_currentPage) return;
    m_currentPage = page;
    CNewDCPreview& shown = ShownPreview();
    shown.m_page = page;
    if (shown.m_hWnd) shown.Invalidate();
    UpdatePageLine();
}

void CUniDruckenDlg::OnUpdatePrint(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}

void CUniDruckenDlg::OnUpdatePdf(CCmdUI* cmdUI)
{
    // In portrait the commands stay enabled whether or not the PDF library is usable.
    cmdUI->Enable(!GetPrintState().landscape || GetQuickPdf().IsUsable());
}

void CUniDruckenDlg::OnUpdateZoom(CCmdUI* cmdUI)
{
    const PrintState& state = GetPrintState();
    cmdUI->Enable(!state.landscape);
    cmdUI->SetCheck(state.zoom ? 1 : 0);
}

void CUniDruckenDlg::OnUpdateLandscape(CCmdUI* cmdUI)
{
    cmdUI->Enable(!GetPrintDocument(TRUE).Items().empty());
    cmdUI->SetCheck(GetPrintState().landscape ? 1 : 0);
}
