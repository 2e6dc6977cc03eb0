#pragma once
// CUniDruckenDlg: the framework's print page (page 101 of the main frame). It previews the
// process-wide print document of the orientation chosen (document/PageDocument.h,
// GetPrintDocument) page by page and prints it, saves it as a PDF (asking where) or puts the PDF
// into the temporary folder and hands it to the mail program. The page line at the top shows
// "page n of m" with two spin buttons that turn the pages; they react only while the document has
// more than one page. Zoom (portrait only) and landscape live in the print state (PrintState.h)
// and outlive the page; the current page starts at 0 with each page object.
//
// Classic style: menu 24658 and a toolbar; touch style: the Metro bar. Landscape can be chosen
// only while the landscape document holds an item; in landscape PDF and PDF mail need the
// run-time PDF library (document/QuickPdf.h). A failed or cancelled save or print is not
// reported; a PDF for the mail that cannot be made is (string 29126), and nothing is sent then.
// The mailed PDF stays in the folder: the mail program reads it after the call returns.
// UI thread only.
#include "ui/app/CMainChildDlg.h"
#include "ui/print/CNewDCPreview.h"

class CHtmlTextCtrl;
class PageDocument;

class CUniDruckenDlg : public CMainChildDlg {
public:
    static constexpr UINT kTemplateId = 24658;
    static constexpr UINT kMenuId = 24658;
    static constexpr int kPortraitPreviewId = -16218;
    static constexpr int kPageLineId = 49170;
    static constexpr int kLandscapePreviewId = 49319;

    CUniDruckenDlg();
    ~CUniDruckenDlg() override;

    BOOL OnInitDialog() override;

    // The PDF's file name for a document title: the title's last path component (none for "."
    // and ".."), or string 29125 when that is empty, with ".pdf" unless it ends so in any case.
    static CString PdfFileName(const CString& title);
    // The mail program's compose window with the print state's recipient, its subject (or the file
    // name when it has none), an empty body and the file as the one attachment. True once the mail
    // program has it.
    bool SendPdfMail(const CString& path, const CString& fileName);

    CNewDCPreview m_portraitPreview;
    CNewDCPreview m_landscapePreview;
    int m_currentPage = 0;  // 0-based

protected:
    void OnPrint();
    void OnSavePdf();
    void OnPdfMail();
    void OnZoom();
    void OnLandscape();
    void OnPageLine();
    void OnUpdatePrint(CCmdUI* cmdUI);
    void OnUpdatePdf(CCmdUI* cmdUI);
    void OnUpdateZoom(CCmdUI* cmdUI);
    void OnUpdateLandscape(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void AttachPreview(CNewDCPreview& preview, int id, PageDocument& document, int zoom);
    // The preview of the orientation chosen is visible; the spin buttons react while its
    // document has more than one page.
    void ShowPreview();
    void UpdatePageLine();
    PageDocument& ShownDocument() const;
    CNewDCPreview& ShownPreview();
    CHtmlTextCtrl* PageLine();
};
