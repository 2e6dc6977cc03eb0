#pragma once
// Collects one PDF document page by page. When the run-time PDF library is usable as a
// document begins (QuickPdf.h), every operation is handed to the library, which keeps the
// document; otherwise the writer appends PDF content operators to the text of the current page
// and WritePdf assembles a PDF 1.4 file from the pages, two standard fonts and the images.
//
// Coordinates given to the writer are PDF points measured from the top left of the page,
// y downwards; the writer turns them into PDF coordinates (origin bottom left). Colours are
// COLORREF. One writer serves one document; UI thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/WinTypes.h"

class PdfWriter {
public:
    PdfWriter() = default;
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Starts a document of pages width x height points; returns 1.
    int BeginDocument(int width, int height);

    void SetFillColor(COLORREF color);    // text and fill colour
    void SetStrokeColor(COLORREF color);  // line colour

    void DrawLine(int penStyle, int x1, int y1, int x2, int y2);
    void DrawRect(int left, int top, int right, int bottom);
    void DrawRoundedRect(int left, int top, int right, int bottom);
    void FillRect(COLORREF color, int left, int top, int right, int bottom);

    BOOL RegisterFont(const CString& face, int bold);
    void SelectFontByName(const CString& face, int bold, int size);
    void SelectFont(int fontIndex, int size);

    int GetTextWidth(const CString& text);
    // Splits text into lines no wider than width (wrapping only with the wrap flag); returns
    // the number of lines.
    int WrapText(const CString& text, int width, CStringArray& lines, int wrap);
    // One line of text with its baseline at y inside left .. right; returns the font size.
    int DrawText(const CString& text, int left, int y, int right, UINT flags, int linkPage);
    // Text in a rectangle (DT_SINGLELINE, DT_VCENTER, DT_WORDBREAK, DT_CALCRECT, DT_CENTER,
    // DT_RIGHT); returns the height used. With DT_CALCRECT only rect.right is set.
    int DrawTextInRect(const CString& text, RECT& rect, UINT flags, int linkPage);

    // Returns the image index to draw the picture with (own mode: from 1).
    int AddImageFile(const CString& path);
    void DrawImage(int index, int left, int top, int width, int height);

    // Library mode only.
    int DrawQrCode(int size, const CString& text, int left, int top);
    void AddWebLink(const CString& address, int left, int top, int width, int height);
    BOOL AppendPdfFile(const CString& path);
    void AddOutline(const CStringArray& titles, const CDWordArray& pages);
    void AddPageLinks();

    // A page break: own mode moves a page text that is not empty into the pages, the library
    // appends a page. FinishPage does the first half only, after the last item.
    void BreakPage();
    void FinishPage();

    // Own mode: assembles the file in the output buffer. Library mode: adds the text links.
    BOOL WritePdf();
    BOOL SaveToFile(const CString& path);

    int IsLibraryMode() const { return m_libraryMode; }
    void SetClipText(int clip) { m_clipText = clip; }
    void SetAscii85(int ascii85) { m_ascii85 = ascii85; }
    int GetPageWidth() const { return m_pageWidth; }
    int GetPageHeight() const { return m_pageHeight; }
    // Own mode: the content operators of the current page, the finished pages and the bytes
    // of the finished file.
    const CString& GetPageText() const { return m_pageText; }
    int GetPageTextCount() const { return static_cast<int>(m_pages.size()); }
    const std::string& GetOutput() const { return m_output; }
    // True once any drawing operation (line, shape, text, image, QR code, appended file) ran.
    bool HasDrawn() const { return m_drawn; }

private:
    void AppendColor(COLORREF color, const char* op);
    int PageY(int y) const { return m_pageHeight - y; }
    CString FontNameFor(const CString& face, int bold, int* standardFont) const;
    int FindFontName(const CString& name) const;
    BOOL WriteOwnPdf();

    CDWordArray m_fontIds;
    int m_libraryMode = 0;
    CString m_pageText;
    CStringArray m_fontNames;
    std::vector<std::unique_ptr<CString>> m_pages;
    CStringArray m_imagePaths;
    std::vector<std::unique_ptr<RECT>> m_linkRects;  // left, baseline y, width, -text height
    CDWordArray m_linkPages;
    CDWordArray m_linkTargets;
    COLORREF m_fillColor = 0;
    int m_fontIndex = 0;
    int m_fontSize = 10;
    int m_pageWidth = 595;
    int m_pageHeight = 842;
    int m_clipText = 0;
    int m_ascii85 = 1;
    std::string m_output;
    bool m_outputComplete = false;
    bool m_drawn = false;
};
