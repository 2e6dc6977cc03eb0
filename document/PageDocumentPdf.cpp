// PDF output of a page document: every item through a PdfWriter, and saving the result.
#include <string>

#include "document/PageDocument.h"
#include "document/PdfWriter.h"
#include "document/QuickPdf.h"
#include "foundation/system/FileDialogs.h"
#include "foundation/translation/Translation.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/gui/WinGdi.h"

namespace {

constexpr UINT kPdfFileTextId = 29021;  // "Pdf-Datei"

// The source is read completely before the target is written, so both may name the same file, and
// a failed read leaves the target untouched.
bool CopyFileOver(const CString& source, const CString& target)
{
    std::string bytes;
    return platform::ReadWholeFile(platform::ToNativePath(source), bytes) == platform::ReadResult::Ok &&
           platform::WriteFileAtomically(platform::ToNativePath(target), bytes);
}

} // namespace

// Needs the scale and output rectangle that RenderPdf sets, which make the mapped coordinates PDF
// page units.
void PageDocument::DrawItemPdf(PdfWriter& writer, const PageItem& item)
{
    RECT r = MapRect(item.rect);
    switch (item.type) {
    case PAGE_ITEM_LINE:
        // Skipped here, whereas DrawItem shows such a line in grey.
        if (item.color == PAGE_NO_COLOR)
            break;
        writer.SetStrokeColor(item.color);
        writer.DrawLine(item.penStyle, r.left, r.top, r.right, r.bottom);
        break;
    case PAGE_ITEM_RECT:
        if (item.color == PAGE_NO_COLOR)
            break;
        writer.SetStrokeColor(item.color);
        writer.DrawRect(r.left, r.top, r.right, r.bottom);
        break;
    case PAGE_ITEM_FILLED_RECT:
        writer.FillRect(item.color, r.left, r.top, r.right, r.bottom);
        break;
    case PAGE_ITEM_FRAMED_FILLED_RECT:
        writer.SetStrokeColor(0);
        writer.DrawRect(r.left, r.top, r.right, r.bottom);
        writer.FillRect(item.color, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        break;
    case PAGE_ITEM_TEXT:
        writer.SelectFontByName(item.fontFace, item.bold, item.fontSize);
        writer.SetFillColor(item.color);
        if (writer.IsLibraryMode()) {
            QuickPdf& pdf = GetQuickPdf();
            // Set for every text item, also to 0, so that an underline does not carry over to the
            // next text.
            pdf.fn.DPLSetTextUnderline(pdf.instanceId, item.textStyle != 0 ? 1 : 0);
        }
        writer.DrawTextInRect(item.text, r, item.textFormat | DT_NOPREFIX, item.linkTargetPage);
        break;
    case PAGE_ITEM_IMAGE: {
        if (item.imageNumber < 1)
            break;
        const PageImage* image = FindImage(item.imageNumber);
        // RenderPdf fills in the index before any item is drawn; 0 means the record has no image
        // in this PDF.
        if (image->pdfImageIndex == 0)
            break;
        writer.DrawImage(image->pdfImageIndex, r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!item.webLink.IsEmpty())
            writer.AddWebLink(item.webLink, r.left, r.top, r.right - r.left, r.bottom - r.top);
        break;
    }
    case PAGE_ITEM_PDF_PAGE: {
        if (!writer.IsLibraryMode() || item.pdfFile.IsEmpty())
            break;
        QuickPdf& pdf = GetQuickPdf();
        // The page counts around the append show which pages the file brought: with 2 before and 5
        // after, pages 3 to 5 each get the caption.
        const int before = pdf.fn.DPLPageCount(pdf.instanceId);
        writer.AppendPdfFile(item.pdfFile);
        const int after = pdf.fn.DPLPageCount(pdf.instanceId);
        if (item.text.IsEmpty())
            break;
        PageItem caption[3];
        MakeCaptionItems(item, caption);
        for (int page = before + 1; page <= after; ++page) {
            // Drawing goes to the selected page, so each appended page is selected before its
            // caption parts are drawn.
            pdf.fn.DPLSelectPage(pdf.instanceId, page);
            for (const PageItem& part : caption)
                DrawItemPdf(writer, part);
        }
        break;
    }
    case PAGE_ITEM_QR_CODE:
        writer.DrawQrCode(r.right - r.left, item.text, r.left, r.top);
        break;
    case PAGE_ITEM_ROUNDED_RECT:
        if (item.color == PAGE_NO_COLOR)
            break;
        writer.SetStrokeColor(item.color);
        writer.DrawRoundedRect(r.left, r.top, r.right, r.bottom);
        break;
    default:  // page breaks are RenderPdf's; ellipses and pies are not exported
        break;
    }
}

BOOL PageDocument::RenderPdf(PdfWriter& writer, int landscape, int ascii85)
{
    // A4 in points, 72 to the inch.
    const int width = landscape ? 842 : 595;
    const int height = landscape ? 595 : 842;
    writer.BeginDocument(width, height);
    writer.SetClipText(m_clipText);
    writer.SetAscii85(ascii85);
    // From here on MapRect gives positions on this page, which DrawItemPdf relies on.
    FitToRect(PAGE_FIT_CENTER | PAGE_FIT_VCENTER, 0, 0, width, height);

    // Images and fonts are registered before the first item is drawn, because DrawItemPdf refers
    // to images by the index stored here.
    for (const auto& image : m_images)
        if (!image->path.IsEmpty())
            image->pdfImageIndex = writer.AddImageFile(image->path);
    for (const auto& item : m_items)
        if (item->type == PAGE_ITEM_TEXT)
            writer.RegisterFont(item->fontFace, item->bold);

    // A PDF page brings its own pages: the break before it goes, and only its first page
    // item stands for the whole file.
    std::vector<const PageItem*> output;
    // Text, break, PDF page 1, break, PDF page 2 becomes text, PDF page 1: each PDF page removes
    // the break before it, and page 2 itself is dropped because appending the file already brings
    // it. The pointers stay valid as m_items does not change during output.
    for (const auto& item : m_items) {
        if (item->type == PAGE_ITEM_PDF_PAGE) {
            if (!output.empty() && output.back()->type == PAGE_ITEM_PAGE_BREAK)
                output.pop_back();
            if (item->pdfPage != 1)
                continue;
        }
        output.push_back(item.get());
    }

    // Items meant for the printer only, or for screen and printer, are left out.
    for (const PageItem* item : output) {
        if (item->type == PAGE_ITEM_PAGE_BREAK)
            writer.BreakPage();
        else if (item->outputFilter == PAGE_OUTPUT_ALL || item->outputFilter == PAGE_OUTPUT_SCREEN_AND_PDF)
            DrawItemPdf(writer, *item);
    }
    writer.FinishPage();

    if (writer.IsLibraryMode() && m_outlineTitles.GetSize() > 0)
        writer.AddOutline(m_outlineTitles, m_outlinePages);
    return writer.WritePdf();
}

// Walks backwards, so file ends up with the name as the first PDF page item spells it. The named
// flag makes an empty name count as a name too, so it does not match a later different one. An
// empty document gives true with an empty file.
bool PageDocument::IsCopyOfPdfFile(CString& file) const
{
    file.Empty();
    bool named = false;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const PageItem& item = **it;
        if (item.type == PAGE_ITEM_PAGE_BREAK)
            continue;
        if (item.type != PAGE_ITEM_PDF_PAGE || (named && file.CompareNoCase(item.pdfFile) != 0))
            return false;
        file = item.pdfFile;
        named = true;
    }
    return true;
}

BOOL PageDocument::SaveAsPdf(int landscape, const CString& fileName, int ask)
{
    CString copyOf;
    // For a copy nothing is rendered; the source file's bytes are written to the target as they
    // are.
    const bool copy = IsCopyOfPdfFile(copyOf);
    PdfWriter writer;
    // A document with nothing to export is not saved, and no file name is asked for it.
    if (copy) {
        // Only page breaks, or no items at all.
        if (copyOf.IsEmpty())
            return FALSE;
    } else if (!RenderPdf(writer, landscape, 1) || !writer.HasDrawn()) {
        return FALSE;
    }

    CString target = fileName;
    if (ask || target.IsEmpty()) {
        CString title;
        if (!LoadText(title, kPdfFileTextId))
            title = "Pdf-Datei";
        CString filter;
        // Pairs of description and pattern separated by bars, with a double bar at the end:
        // "Pdf-Datei (*.pdf)|*.pdf||".
        filter.Format("%s (*.pdf)|*.pdf||", title.GetString());
        CString name;
        if (!ShowSaveFileDialog(filter, target, name))
            return FALSE;
    }
    return copy ? CopyFileOver(copyOf, target) : writer.SaveToFile(target);
}
