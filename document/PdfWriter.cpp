/*
 * Turns drawing calls into either library calls or PDF content operators; BeginDocument picks the
 * mode for the whole document. Pages are filled with BreakPage between them and FinishPage after
 * the last, then WritePdf completes the document and SaveToFile stores it. In own mode text moves
 * from m_pageText to m_pages and on to m_output. In library mode the library holds the pages,
 * while font lists and noted page links stay here.
 */
#include "document/PdfWriter.h"

#include <algorithm>

#include "document/QuickPdf.h"
#include "document/StandardFontMetrics.h"
#include "document/WinAnsiText.h"
#include "platform/files/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/files/NativePath.h"
#include "platform/gui/WinGdi.h"

namespace {

// A colour byte as the hundredths PDF colours are written with: 255 -> 1.00, 128 -> 0.50.
double ColorPart(BYTE c)
{
    // The 5 rounds to the nearest hundredth: 255 gives 255000 / 256 = 996, then 1001 / 10 = 100.
    const int k = (5 + c * 1000 / 256) / 10;
    return k / 100.0;
}

std::u16string Utf16(const CString& text)
{
    return platform::AnsiToUtf16(text.str());
}

constexpr int kEmbedTrueTypeFonts = 1;

// Standard font numbers of the library: regular, bold = regular + 1.
constexpr int kStandardCourier = 0;
constexpr int kStandardHelvetica = 4;
constexpr int kStandardTimes = 8;

// Parentheses delimit a PDF string and a backslash starts an escape, so each gets a backslash in
// front: a(b) becomes a\(b\).
CString EscapePdfString(const std::string& text)
{
    CString out;
    for (const char ch : text) {
        if (ch == '\\' || ch == '(' || ch == ')')
            out += '\\';
        out += ch;
    }
    return out;
}

} // namespace

// Drops everything collected for an earlier document, registered fonts included; the clip and
// ASCII85 settings stay as they are.
int PdfWriter::BeginDocument(int width, int height)
{
    QuickPdf& pdf = GetQuickPdf();
    m_libraryMode = pdf.IsUsable() ? 1 : 0;
    m_output.clear();
    m_outputComplete = false;
    m_drawn = false;
    m_pages.clear();
    m_pageText.Empty();
    m_fontNames.RemoveAll();
    m_fontIds.RemoveAll();
    m_imagePaths.RemoveAll();
    m_fontIndex = 0;
    m_fontSize = 10;
    m_fillColor = 0;
    m_pageWidth = width;
    m_pageHeight = height;

    if (m_libraryMode) {
        const int id = pdf.instanceId;
        pdf.fn.DPLNewDocument(id);
        if (width == 842 || height == 842)
            pdf.fn.DPLSetPageSize(id, height < width ? u"A4 Landscape" : u"A4");
        else
            pdf.fn.DPLSetPageDimensions(id, width, height);
        pdf.fn.DPLSetMeasurementUnits(id, 0);
        pdf.fn.DPLSetOrigin(id, 0);
        // Indices 0 and 1 are regular and bold, like F0 and F1 in own mode, so SelectFontByName
        // can fall back to them in both modes. The names must match what FontNameFor returns for
        // helvetica.
        m_fontNames.Add("Arial");
        m_fontNames.Add("Arial [bold]");
        m_fontIds.Add(DWORD(pdf.fn.DPLAddStandardFont(id, kStandardHelvetica)));
        m_fontIds.Add(DWORD(pdf.fn.DPLAddStandardFont(id, kStandardHelvetica + 1)));
    }
    m_linkRects.clear();
    m_linkPages.RemoveAll();
    m_linkTargets.RemoveAll();
    return 1;
}

void PdfWriter::AppendColor(COLORREF color, const char* op)
{
    m_pageText.AppendFormat("%.2lf %.2lf %.2lf %s\r\n", ColorPart(GetRValue(color)), ColorPart(GetGValue(color)),
                            ColorPart(GetBValue(color)), op);
}

// The colour is kept for FillRect to restore. In own mode the operator goes into the current
// page's text only, and a PDF page starts out black, so set the colour again after a page break.
void PdfWriter::SetFillColor(COLORREF color)
{
    m_fillColor = color;
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        pdf.fn.DPLSetTextColor(pdf.instanceId, ColorPart(GetRValue(color)), ColorPart(GetGValue(color)),
                               ColorPart(GetBValue(color)));
    } else {
        AppendColor(color, "rg");
    }
}

void PdfWriter::SetStrokeColor(COLORREF color)
{
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        pdf.fn.DPLSetLineColor(pdf.instanceId, ColorPart(GetRValue(color)), ColorPart(GetGValue(color)),
                               ColorPart(GetBValue(color)));
    } else {
        AppendColor(color, "RG");
    }
}

void PdfWriter::DrawLine(int penStyle, int x1, int y1, int x2, int y2)
{
    m_drawn = true;
    const int pdfY1 = std::max(0, PageY(y1));
    const int pdfY2 = std::max(0, PageY(y2));
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        const int id = pdf.instanceId;
        pdf.fn.DPLSetLineWidth(id, 1.0);
        if (penStyle != 0)
            pdf.fn.DPLSetLineDash(id, 2.0, 2.0);
        else
            pdf.fn.DPLSetLineDash(id, 0, 0);
        pdf.fn.DPLDrawLine(id, x1, pdfY1, x2, pdfY2);
        // Back to solid, so that boxes drawn later are not dashed.
        pdf.fn.DPLSetLineDash(id, 0, 0);
    } else {
        m_pageText.AppendFormat("%d %d m\r\n%d %d l\r\nS\r\n", x1, pdfY1, x2, pdfY2);
    }
}

// The library takes the top edge, the re operator the lower left corner. On a page 842 high, top
// 100 and bottom 150 give y 742 for the library and 692 for re.
void PdfWriter::DrawRect(int left, int top, int right, int bottom)
{
    m_drawn = true;
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        pdf.fn.DPLDrawBox(pdf.instanceId, left, PageY(top), right - left, bottom - top, 0);
    } else {
        m_pageText.AppendFormat("%d %d %d %d re\r\nS\r\n", left, PageY(bottom), right - left, bottom - top);
    }
}

void PdfWriter::DrawRoundedRect(int left, int top, int right, int bottom)
{
    if (!m_libraryMode) {
        DrawRect(left, top, right, bottom);
        return;
    }
    m_drawn = true;
    QuickPdf& pdf = GetQuickPdf();
    pdf.fn.DPLDrawRoundedBox(pdf.instanceId, left, PageY(top), right - left, bottom - top, 5.0, 0);
}

void PdfWriter::FillRect(COLORREF color, int left, int top, int right, int bottom)
{
    m_drawn = true;
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        const int id = pdf.instanceId;
        pdf.fn.DPLSetFillColor(id, ColorPart(GetRValue(color)), ColorPart(GetGValue(color)),
                               ColorPart(GetBValue(color)));
        pdf.fn.DPLDrawBox(id, left, PageY(top), right - left, bottom - top, 1);
        return;
    }
    // PDF has one fill colour for shapes and text, so without the second AppendColor the following
    // text would appear in the rectangle's colour.
    AppendColor(color, "rg");
    m_pageText.AppendFormat("%d %d %d %d re\r\nf\r\n", left, PageY(bottom), right - left, bottom - top);
    AppendColor(m_fillColor, "rg");  // the text colour returns
}

// The library's name of a face: "helvetica", "times new roman" and "courier (new)" become its
// standard fonts, any other face an installed TrueType font; " [bold]" marks the bold style.
CString PdfWriter::FontNameFor(const CString& face, int bold, int* standardFont) const
{
    CString name = face;
    int standard = -1;
    if (face.CompareNoCase("helvetica") == 0) {
        name = "Arial";
        standard = kStandardHelvetica;
    } else if (face.CompareNoCase("times new roman") == 0) {
        name = "TimesRoman";
        standard = kStandardTimes;
    } else if (face.CompareNoCase("courier new") == 0 || face.CompareNoCase("courier") == 0) {
        name = "Courier";
        standard = kStandardCourier;
    }
    if (bold) {
        name += " [bold]";
        if (standard >= 0)
            ++standard;
    }
    if (standardFont)
        *standardFont = standard;
    return name;
}

int PdfWriter::FindFontName(const CString& name) const
{
    for (int i = 0; i < m_fontNames.GetSize(); ++i)
        if (m_fontNames[i].CompareNoCase(name) == 0)
            return i;
    return -1;
}

// Call it after BeginDocument, which empties the lists, and before SelectFontByName, which adds no
// fonts. Name and id are added together, so one index serves both lists; a failure adds neither.
BOOL PdfWriter::RegisterFont(const CString& face, int bold)
{
    if (!m_libraryMode)
        return TRUE;  // own mode has its two standard fonts
    int standard = -1;
    const CString name = FontNameFor(face, bold, &standard);
    if (FindFontName(name) >= 0)
        return TRUE;
    QuickPdf& pdf = GetQuickPdf();
    const int id = pdf.instanceId;
    pdf.fn.DPLCompressFonts(id, 1);
    const int fontId = standard >= 0 ? pdf.fn.DPLAddStandardFont(id, standard)
                                     : pdf.fn.DPLAddTrueTypeFont(id, Utf16(name).c_str(), kEmbedTrueTypeFonts);
    if (fontId == 0)
        return FALSE;
    m_fontNames.Add(name);
    m_fontIds.Add(DWORD(fontId));
    return TRUE;
}

// Tries the face in the wanted style, then for bold its regular style, and last index 0 or 1. A
// face registered only as regular is thus kept, without the bold.
void PdfWriter::SelectFontByName(const CString& face, int bold, int size)
{
    int index = bold ? 1 : 0;
    if (m_libraryMode) {
        int found = FindFontName(FontNameFor(face, bold, nullptr));
        if (found < 0 && bold)
            found = FindFontName(FontNameFor(face, 0, nullptr));
        if (found >= 0)
            index = found;
    }
    SelectFont(index, size);
}

// In library mode fontIndex must be a valid index of m_fontIds. Own mode only remembers the
// values, and DrawText writes them with each text; its resources name just F0 and F1.
void PdfWriter::SelectFont(int fontIndex, int size)
{
    m_fontIndex = fontIndex;
    m_fontSize = size;
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        pdf.fn.DPLSelectFont(pdf.instanceId, int(m_fontIds[fontIndex]));
        pdf.fn.DPLSetTextSize(pdf.instanceId, size);
    }
}

// Whole points, cut off, in the font of the last SelectFont. Own metrics are in thousandths of the
// size: 2780 at size 10 gives 27.
int PdfWriter::GetTextWidth(const CString& text)
{
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        return int(pdf.fn.DPLGetTextWidth(pdf.instanceId, Utf16(text).c_str()));
    }
    // Own mode: F0 is Helvetica, F1 Helvetica-Bold.
    const long width = m_fontIndex == 1 ? HelveticaBoldTextWidth(text, text.GetLength())
                                        : HelveticaTextWidth(text, text.GetLength());
    return int(width * m_fontSize / 1000);
}

// Gathers characters into word and words into line. The count returned includes lines already in
// the array, so pass an empty one. Without wrap only line feeds break; carriage returns are
// dropped, and a line feed at the very end adds no extra empty line.
int PdfWriter::WrapText(const CString& text, int width, CStringArray& lines, int wrap)
{
    CString line;
    CString word;
    const int blank = GetTextWidth(" ");
    auto overflows = [&] { return wrap && GetTextWidth(line) + GetTextWidth(word) + blank > width; };
    auto appendWord = [&] {
        if (!line.IsEmpty())
            line += ' ';
        line += word;
    };
    const int length = text.GetLength();
    for (int i = 0; i <= length; ++i) {
        // The extra round at i == length acts as a blank and flushes the last word.
        const char ch = i < length ? text[i] : ' ';
        // A word wider than the box on an empty line starts that line; no empty line before it.
        if (ch == ' ') {
            if (overflows() && !line.IsEmpty()) {
                lines.Add(line);
                line = word;
            } else {
                appendWord();
            }
            word.Empty();
        } else if (ch == '\n') {
            // A last word that does not fit gets its own line. Blank lines in the text are kept as
            // empty entries.
            if (overflows() && !line.IsEmpty()) {
                lines.Add(line);
                lines.Add(word);
            } else {
                appendWord();
                lines.Add(line);
            }
            line.Empty();
            word.Empty();
        } else if (ch != '\r') {
            word += ch;
        }
    }
    if (!line.IsEmpty())
        lines.Add(line);
    return lines.GetSize();
}

// y is a PDF coordinate counted from the page bottom and is not passed through PageY. linkPage -1
// means no link.
int PdfWriter::DrawText(const CString& text, int left, int y, int right, UINT flags, int linkPage)
{
    m_drawn = true;
    CString shown = text;
    int width = GetTextWidth(shown);
    // With clipping or a link, characters are cut from the end until the text fits, stopping at
    // one character.
    if (m_clipText || linkPage != -1) {
        while (width > right - left && shown.GetLength() > 1) {
            shown.Delete(shown.GetLength() - 1);
            width = GetTextWidth(shown);
        }
    }
    int x = left;
    // For left 50, right 150 and width 40, x becomes 110 right-aligned and 80 centred. Text wider
    // than the box starts at left.
    if (flags & DT_RIGHT)
        x = std::max(left, right - width);
    else if (flags & DT_CENTER)
        x = std::max(left, left + (right - left - width) / 2);

    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        const int id = pdf.instanceId;
        const std::u16string utf16 = Utf16(shown);
        // The link is only noted, with the page it stands on; WritePdf creates it when the later
        // pages exist too. The RECT holds position, width and negative height for AddPageLinks.
        if (linkPage != -1) {
            auto area = std::make_unique<RECT>();
            area->left = x;
            area->top = y;
            area->right = int(pdf.fn.DPLGetTextWidth(id, utf16.c_str()));
            area->bottom = -int(pdf.fn.DPLGetTextHeight(id));
            m_linkRects.push_back(std::move(area));
            m_linkPages.Add(DWORD(pdf.fn.DPLSelectedPage(id)));
            m_linkTargets.Add(DWORD(linkPage));
        }
        pdf.fn.DPLDrawText(id, x, y, utf16.c_str());
    } else {
        // The fonts are declared with WinAnsiEncoding, so the text is converted first and escaped
        // last. Each text has its own BT and ET, which makes x and y absolute.
        const CString escaped = EscapePdfString(ToWinAnsi(shown.str(), platform::GetAnsiCodePage()));
        m_pageText.AppendFormat("BT\r\n/F%d %d Tf\r\n%d %d Td\r\n(%s) Tj\r\nET\r\n", m_fontIndex, m_fontSize, x, y,
                                escaped.GetString());
    }
    return m_fontSize;
}

// In PDF coordinates upper is the larger value. DT_CALCRECT only measures and leaves m_drawn
// alone.
int PdfWriter::DrawTextInRect(const CString& text, RECT& rect, UINT flags, int linkPage)
{
    const int lower = PageY(rect.bottom);
    int upper = PageY(rect.top);
    const int size = m_fontSize;

    if (flags & DT_SINGLELINE) {
        if (flags & DT_CALCRECT) {
            rect.right = rect.left + GetTextWidth(text);
            return size;
        }
        if (flags & DT_VCENTER) {
            const int free = upper - size - lower;
            if (free >= 2)
                upper -= free / 2;
        }
        DrawText(text, rect.left, upper - size, rect.right, flags, linkPage);
        return size;
    }

    CStringArray lines;
    WrapText(text, rect.right - rect.left, lines, (flags & DT_WORDBREAK) ? 1 : 0);
    int lineHeight = size + size * 200 / 1000;
    int count = lines.GetSize();
    // Clipping limits the lines by the rectangle's height: 50 points at line height 12 give 4. The
    // line height of at least 1 avoids a division by zero at size 0.
    if (m_clipText) {
        lineHeight = std::max(lineHeight, 1);
        count = std::max(1, std::min(count, (upper - lower) / lineHeight));
    }
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        // Lines of a multi-line text are drawn with linkPage -1, so only single-line text creates
        // links.
        if (flags & DT_CALCRECT)
            widest = std::max(widest, GetTextWidth(lines[i]));
        else
            DrawText(lines[i], rect.left, upper - size - i * lineHeight, rect.right, flags, -1);
    }
    if (flags & DT_CALCRECT)
        rect.right = rect.left + widest;
    return lineHeight * count;
}

// Own mode only stores the path; WritePdf reads the picture, so the file must stay in place until
// then. Index 1 matches the name Im1.
int PdfWriter::AddImageFile(const CString& path)
{
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        return pdf.fn.DPLAddImageFromFile(pdf.instanceId, Utf16(path).c_str(), 0);
    }
    m_imagePaths.Add(path);
    return m_imagePaths.GetSize();
}

void PdfWriter::DrawImage(int index, int left, int top, int width, int height)
{
    m_drawn = true;
    // An image reaching below the page moves up instead of being cut: 842 - 800 - 100 = -58
    // becomes 0.
    const int y = std::max(0, m_pageHeight - top - height);
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        pdf.fn.DPLSelectImage(pdf.instanceId, index);
        pdf.fn.DPLDrawImage(pdf.instanceId, left, y + height, width, height);
    } else {
        m_pageText.AppendFormat("q\r\n%d 0 0 %d %d %d cm\r\n/Im%d Do\r\nQ\r\n", width, height, left, y, index);
    }
}

int PdfWriter::DrawQrCode(int size, const CString& text, int left, int top)
{
    if (!m_libraryMode)
        return 0;
    m_drawn = true;
    QuickPdf& pdf = GetQuickPdf();
    const int id = pdf.instanceId;
    // An earlier FillRect leaves its fill colour set in the library, so black is set here.
    pdf.fn.DPLSetFillColor(id, 0, 0, 0);
    return pdf.fn.DPLDrawQRCode(id, left, std::max(0, PageY(top)), size, Utf16(text).c_str(), 3, 0);
}

void PdfWriter::AddWebLink(const CString& address, int left, int top, int width, int height)
{
    if (!m_libraryMode)
        return;
    QuickPdf& pdf = GetQuickPdf();
    pdf.fn.DPLAddLinkToWeb(pdf.instanceId, left, PageY(top), width, height, Utf16(address).c_str(), 0);
}

BOOL PdfWriter::AppendPdfFile(const CString& path)
{
    if (!m_libraryMode)
        return FALSE;
    QuickPdf& pdf = GetQuickPdf();
    const int id = pdf.instanceId;
    // Loading selects the new document, so the target's id is taken first and selected again
    // before the merge.
    const int target = pdf.fn.DPLSelectedDocument(id);
    pdf.fn.DPLLoadFromFile(id, Utf16(path).c_str(), u"");
    const int loaded = pdf.fn.DPLSelectedDocument(id);
    pdf.fn.DPLSelectDocument(id, target);
    const BOOL merged = pdf.fn.DPLMergeDocument(id, loaded) != 0;
    if (merged)
        m_drawn = true;
    return merged;
}

void PdfWriter::AddOutline(const CStringArray& titles, const CDWordArray& pages)
{
    if (!m_libraryMode)
        return;
    QuickPdf& pdf = GetQuickPdf();
    const int id = pdf.instanceId;
    for (int i = 0; i < titles.GetSize(); ++i) {
        const int page = i < pages.GetSize() ? int(pages[i]) : 0;
        pdf.fn.DPLNewOutline(id, 0, Utf16(titles[i]).c_str(), page, pdf.fn.DPLPageHeight(id) - 1);
    }
}

// The noted links are not removed, so a second run would add them again. The page of the last link
// stays selected.
void PdfWriter::AddPageLinks()
{
    if (!m_libraryMode)
        return;
    QuickPdf& pdf = GetQuickPdf();
    const int id = pdf.instanceId;
    for (size_t i = 0; i < m_linkRects.size(); ++i) {
        const int page = int(m_linkPages[int(i)]);
        if (page != pdf.fn.DPLSelectedPage(id))
            pdf.fn.DPLSelectPage(id, page);
        const RECT& area = *m_linkRects[i];
        pdf.fn.DPLAddLinkToPage(id, area.left, area.top, area.right, area.bottom, int(m_linkTargets[int(i)]),
                                pdf.fn.DPLPageHeight(id) - 1, 0);
    }
}

// In own mode a break on an empty page text adds no page, whereas the library is asked for one
// each time.
void PdfWriter::BreakPage()
{
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        pdf.fn.DPLNewPage(pdf.instanceId);
    } else {
        FinishPage();
    }
}

// Has to run before WritePdf, or the text of the last page is missing from the file.
void PdfWriter::FinishPage()
{
    if (m_libraryMode || m_pageText.IsEmpty())
        return;
    m_pages.push_back(std::make_unique<CString>(std::move(m_pageText)));
    // A moved-from string has no guaranteed content.
    m_pageText.Empty();
}

BOOL PdfWriter::WritePdf()
{
    if (!m_libraryMode) {
        m_outputComplete = WriteOwnPdf();
        return m_outputComplete;
    }
    if (!m_linkRects.empty())
        AddPageLinks();
    return TRUE;
}

// WritePdf has to run first. In library mode the document is removed even when saving failed, so
// there is one attempt; own mode keeps its buffer.
BOOL PdfWriter::SaveToFile(const CString& path)
{
    if (m_libraryMode) {
        QuickPdf& pdf = GetQuickPdf();
        const int id = pdf.instanceId;
        const int saved = pdf.fn.DPLSaveToFile(id, Utf16(path).c_str());
        pdf.fn.DPLRemoveDocument(id, pdf.fn.DPLSelectedDocument(id));
        return saved != 0;
    }
    // An incomplete buffer (a failed WritePdf) is never saved.
    if (!m_outputComplete)
        return FALSE;
    return platform::WriteFileAtomically(platform::ToNativePath(path), m_output) ? TRUE : FALSE;
}
