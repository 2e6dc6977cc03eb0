/*
 * Opens a PDF in the shared library instance and asks it for page count, page size and drawing.
 * The library answers for its selected document, and the queries here do not select documentId
 * again, so that document must still be selected when they run. Load sets the id that the queries
 * test first; RenderPdfPage checks only the DC and that the library is usable.
 */
#include "document/PdfPageSource.h"

#include "document/QuickPdf.h"
#include "platform/CodePage.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CairoDrawing.h"

bool PdfPageSource::Load(const CString& file)
{
    Unload();
    QuickPdf& pdf = GetQuickPdf();
    if (!pdf.IsUsable())
        return false;
    if (pdf.fn.DPLLoadFromFile(pdf.instanceId, platform::AnsiToUtf16(file.str()).c_str(), u"") != 0) {
        path = file;
        documentId = pdf.fn.DPLSelectedDocument(pdf.instanceId);
    }
    return documentId != 0;
}

void PdfPageSource::Unload()
{
    if (documentId != 0) {
        QuickPdf& pdf = GetQuickPdf();
        if (pdf.IsUsable())
            pdf.fn.DPLRemoveDocument(pdf.instanceId, documentId);
    }
    documentId = 0;
    path.Empty();
}

int PdfPageSource::GetPageCount() const
{
    QuickPdf& pdf = GetQuickPdf();
    if (documentId == 0 || !pdf.IsUsable())
        return 0;
    return pdf.fn.DPLPageCount(pdf.instanceId);
}

SIZE PdfPageSource::GetFirstPageSize() const
{
    SIZE size;
    QuickPdf& pdf = GetQuickPdf();
    if (documentId == 0 || !pdf.IsUsable())
        return size;
    // Leaves page 1 selected in the library.
    pdf.fn.DPLSelectPage(pdf.instanceId, 1);
    size.cx = LONG(pdf.fn.DPLPageWidth(pdf.instanceId));
    size.cy = LONG(pdf.fn.DPLPageHeight(pdf.instanceId));
    return size;
}

bool RenderPdfPage(CDC* dc, int page, double dpi)
{
    QuickPdf& pdf = GetQuickPdf();
    if (!dc || !pdf.IsUsable())
        return false;
    pdf.fn.DPLSelectPage(pdf.instanceId, page);
    const int selected = pdf.fn.DPLSelectedPage(pdf.instanceId);
    // Once begun, the drawing is ended before the render result is looked at.
    cairo_t* cr = platform::gui::BeginCairoDrawing(dc->GetSafeHdc());
    if (!cr)
        return false;
    const int result = pdf.fn.DPLRenderPageToDC(pdf.instanceId, dpi, selected, cr);
    platform::gui::EndCairoDrawing(dc->GetSafeHdc());
    return result == 1;
}
