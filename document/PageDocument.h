#pragma once
// A page document: a list of drawing items on A4 pages (tenths of a millimetre, 2100 x 2970 in
// portrait), pages separated by page-break items, drawn on a device context, printed, or
// written into a PDF file. The document owns its items and image records.
//
// Fillers set the fields of the items NewItem returns and add image records with AddImage;
// the print page sets the frame colour, the multi-page flag and the printer name directly.
// UI thread only.
#include <memory>
#include <vector>

#include "document/PageImage.h"
#include "document/PageItem.h"
#include "document/PdfPageSource.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/WinTypes.h"

class CDC;
class CWnd;
class PdfWriter;

// Fit flags of FitToRect.
enum : int {
    PAGE_FIT_CENTER = 1,
    PAGE_FIT_RIGHT = 2,
    PAGE_FIT_VCENTER = 4,
    PAGE_FIT_BOTTOM = 8,
};

class PageDocument {
public:
    PageDocument();
    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // Frees every item and image record and restores the initial values (printer name, default
    // image and PDF page source are kept).
    void Reset();

    // Appends an item in its reset state; null when memory runs out.
    PageItem* NewItem();
    // Appends a single-line text item (carriage returns removed) in the document's face,
    // colour and output filter; nothing for an empty text.
    void AddText(const CString& text, const RECT& rect, int bold);
    // Appends an image record for the picture file and loads it; its number is what image items
    // refer to. Null when memory runs out.
    PageImage* AddImage(const CString& path);

    int GetPageCount() const;
    // Index of the first item of the 0-based page.
    int FindPageStart(int page) const;
    // The image record with that number, else the default record (which has no picture).
    PageImage* FindImage(int number);

    // Scale and output rectangle that put one page into the target (PAGE_FIT_* flags).
    void FitToRect(int flags, int left, int top, int right, int bottom);
    // An item rectangle on the device, with the current scale and output rectangle.
    RECT MapRect(const RECT& rect) const;

    // Draws one item on the DC with the current scale and output rectangle.
    void DrawItem(CDC* dc, const PageItem& item);
    // Draws the 0-based page into the rectangle (PAGE_FIT_* flags) on its framed background,
    // without the printer-only items; returns 1.
    int DrawPage(CDC* dc, int page, int flags, int left, int top, int right, int bottom);

    // Prints the document on the printer named m_printerName, or on the one chosen in the print
    // dialog over parent (with a page range when m_multiPage is set), in the orientation of the
    // landscape flag. The page is fitted into width x height millimetres, or into the printer's
    // page when they are 0. A page without a printable item gives no sheet. True when the printer
    // took the job; false on a cancelled dialog or a failed job.
    BOOL Print(int landscape, CWnd* parent, int widthMm, int heightMm);

    // PDF output through the writer (library or own mode).
    void DrawItemPdf(PdfWriter& writer, const PageItem& item);
    BOOL RenderPdf(PdfWriter& writer, int landscape, int ascii85);
    // Writes the document to fileName (asking for the name when ask is set or the name is
    // empty); true when the file was written.
    BOOL SaveAsPdf(int landscape, const CString& fileName, int ask);

    const std::vector<std::unique_ptr<PageItem>>& Items() const { return m_items; }
    const std::vector<std::unique_ptr<PageImage>>& Images() const { return m_images; }
    double GetScale() const { return m_scale; }
    const RECT& GetOutputRect() const { return m_outputRect; }

    COLORREF m_frameColor = 0;
    COLORREF m_backgroundColor = 0xFFFFFF;
    CString m_printerName;
    PageImage m_defaultImage;
    RECT m_pageRect {0, 0, 2100, 2970};
    COLORREF m_currentColor = 0;
    int m_clipText = 0;
    int m_multiPage = 0;
    int m_printing = 0;
    CString m_fontFace = "Arial";
    PdfPageSource m_pdfPageSource;
    int m_outputFilter = PAGE_OUTPUT_ALL;
    CStringArray m_outlineTitles;
    CDWordArray m_outlinePages;

private:
    void DrawText(CDC* dc, const PageItem& item, const RECT& r);
    void DrawImage(CDC* dc, const PageItem& item, const RECT& r);
    void DrawPdfPage(CDC* dc, const PageItem& item, const RECT& r);
    void DrawQrCode(CDC* dc, const PageItem& item, const RECT& r);
    // The three items of the caption a PDF page shows at the top right of the page.
    void MakeCaptionItems(const PageItem& pdfPage, PageItem caption[3]) const;
    // True when every item is a page break or a PDF page of one file (the document is then a
    // copy of that file, given in file; empty without PDF pages).
    bool IsCopyOfPdfFile(CString& file) const;

    std::vector<std::unique_ptr<PageItem>> m_items;
    std::vector<std::unique_ptr<PageImage>> m_images;
    double m_scale = 1.0;
    RECT m_outputRect {};
};

// The two process-wide print documents, portrait and landscape (both start with a portrait
// page rectangle).
PageDocument& GetPrintDocument(BOOL landscape);
