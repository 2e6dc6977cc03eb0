// The file the own writer produces: PDF 1.4 in a fixed layout. With n pages and k images the
// objects are: 1 catalog, 2 outlines, 3 page tree, 4 + 2i page i and 5 + 2i its contents,
// R = 2n + 4 the resources shared by all pages, R + 1 and R + 2 the fonts F0 (Helvetica) and
// F1 (Helvetica-Bold), R + 3 + j image j (Im(j + 1)), then one indexed colour space per palette
// image, in image order. Every line ends with CR LF; the cross-reference table holds the byte
// offset of every object. Content streams and pictures other than JPEG are deflated; pictures, and
// content streams when asked for, are then written in ASCII85, so that the file is plain text.
#include <string>
#include <vector>

#include "document/Ascii85.h"
#include "document/FlateEncode.h"
#include "document/Picture.h"
#include "document/PdfWriter.h"
#include "platform/UiServices.h"

namespace {

constexpr const char* kAsciiFlate = "[/ASCII85Decode /FlateDecode]";

// The bytes deflated and then in ASCII85; false when memory runs out.
bool AsciiFlateEncode(FlateEncoder& flate, std::string& target, const unsigned char* bytes, size_t count)
{
    std::string deflated;
    if (!flate.Encode(deflated, bytes, count))
        return false;
    Ascii85Encode(target, reinterpret_cast<const unsigned char*>(deflated.data()), deflated.size());
    return true;
}

struct PdfImage {
    int width = 0;
    int height = 0;
    CString colorSpace;    // "/DeviceRGB", or a reference to the indexed colour space
    const char* filter = kAsciiFlate;
    std::string data;      // the stream's bytes
    CString indexedSpace;  // palette pictures: the colour-space object's text
};

CString IndexedColorSpace(const std::vector<COLORREF>& table)
{
    CString text = "[ /Indexed /DeviceRGB 255 <";
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            text += ' ';
        text.AppendFormat("%02X%02X%02X", GetRValue(table[i]), GetGValue(table[i]), GetBValue(table[i]));
    }
    text += ">]";
    return text;
}

// Red, green and blue of every pixel, rows from the top; a transparent pixel shows the white
// of the page beneath it.
std::string RgbBytes(const Picture& picture)
{
    std::string rgb;
    rgb.reserve(size_t(picture.GetWidth()) * size_t(picture.GetHeight()) * 3);
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const COLORREF c = picture.GetPixel(x, y);
            const int alpha = picture.GetAlpha(x, y);
            for (const BYTE part : {GetRValue(c), GetGValue(c), GetBValue(c)})
                rgb += char((part * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    return rgb;
}

bool PrepareImage(FlateEncoder& flate, const CString& path, PdfImage& image)
{
    Picture picture;
    if (!picture.Load(path)) {
        CString text;
        text.Format("Die Grafikdatei:\n%s\nkonnte nicht geladen werden", path.GetString());
        platform::UiMessageBox(text, MB_OK);
        return false;
    }
    image.width = picture.GetWidth();
    image.height = picture.GetHeight();
    if (picture.GetBPP() == 8) {
        const std::vector<BYTE>& indices = picture.GetIndices();
        if (!AsciiFlateEncode(flate, image.data, indices.data(), indices.size()))
            return false;
        image.indexedSpace = IndexedColorSpace(picture.GetColorTable());
    } else if (picture.GetFormat() == PictureFormat::Jpeg && picture.GetJpegComponents() == 3) {
        // The file's own bytes; a JPEG with another colour model is embedded as RGB below.
        image.data = picture.GetJpegBytes();
        image.filter = "/DCTDecode";
        image.colorSpace = "/DeviceRGB";
    } else {
        const std::string rgb = RgbBytes(picture);
        if (!AsciiFlateEncode(flate, image.data, reinterpret_cast<const unsigned char*>(rgb.data()), rgb.size()))
            return false;
        image.colorSpace = "/DeviceRGB";
    }
    return true;
}

// Appends objects to the output and records the offset of each in the cross-reference list.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out) : m_out(out) {}

    void Begin() { m_offsets.push_back(m_out.size()); }
    void Add(const CString& text) { m_out += text.str(); }
    void Add(const std::string& bytes) { m_out += bytes; }
    void Add(const char* text) { m_out += text; }
    void Object(const CString& text)
    {
        Begin();
        Add(text);
    }
    void Finish()
    {
        const size_t entries = m_offsets.size() + 1;
        const size_t xref = m_out.size();
        m_out += FormatString("xref\r\n0 %zu\r\n", entries).str();
        m_out += "0000000000 65535 f\r\n";
        for (const size_t offset : m_offsets)
            m_out += FormatString("%010lu 00000 n\r\n", static_cast<unsigned long>(offset)).str();
        m_out += FormatString("trailer\r\n<< /Size %zu\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n%zu\r\n%%%%EOF\r\n",
                              entries, xref)
                     .str();
    }

private:
    std::string& m_out;
    std::vector<size_t> m_offsets;
};

} // namespace

BOOL PdfWriter::WriteOwnPdf()
{
    m_output.clear();
    m_output += "%PDF-1.4\r\n";
    ObjectWriter out(m_output);
    const int n = int(m_pages.size());
    const int k = m_imagePaths.GetSize();
    const int resources = 2 * n + 4;

    out.Object("1 0 obj\r\n<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n");
    out.Object("2 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n");
    CString tree = "3 0 obj\r\n<< /Type /Pages\r\n/Kids [";
    for (int i = 0; i < n; ++i)
        tree.AppendFormat("%d 0 R\r\n", 4 + 2 * i);
    tree.AppendFormat("]\r\n/Count %d\r\n>>\r\nendobj\r\n", n);
    out.Object(tree);

    FlateEncoder flate;
    std::string encoded;
    for (int i = 0; i < n; ++i) {
        out.Object(FormatString("%d 0 obj\r\n<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 %d %d]\r\n"
                                "/Contents %d 0 R\r\n/Resources %d 0 R\r\n>>\r\nendobj\r\n",
                                4 + 2 * i, m_pageWidth, m_pageHeight, 5 + 2 * i, resources));
        const std::string& text = m_pages[size_t(i)]->str();
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        if (m_ascii85 ? !AsciiFlateEncode(flate, encoded, bytes, text.size()) : !flate.Encode(encoded, bytes, text.size()))
            return FALSE;
        out.Begin();
        out.Add(FormatString("%d 0 obj\r\n<< /Length %zu\r\n/Filter %s >>\r\nstream\r\n", 5 + 2 * i,
                             encoded.size(), m_ascii85 ? kAsciiFlate : "/FlateDecode"));
        out.Add(encoded);
        out.Add("\r\nendstream\r\nendobj\r\n");
    }

    std::vector<PdfImage> images(static_cast<size_t>(k));
    int indexedCount = 0;
    for (int j = 0; j < k; ++j) {
        if (!PrepareImage(flate, m_imagePaths[j], images[size_t(j)]))
            return FALSE;
        if (!images[size_t(j)].indexedSpace.IsEmpty())
            images[size_t(j)].colorSpace.Format("%d 0 R", resources + 3 + k + indexedCount++);
    }

    CString dictionary;
    dictionary.Format("%d 0 obj\r\n<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n", resources);
    dictionary.AppendFormat("/F%d %d 0 R\r\n/F%d %d 0 R\r\n>>\r\n", 0, resources + 1, 1, resources + 2);
    if (k > 0) {
        dictionary += "/XObject <<\r\n";
        for (int j = 0; j < k; ++j)
            dictionary.AppendFormat("/Im%d %d 0 R\r\n", j + 1, resources + 3 + j);
        dictionary += ">>\r\n";
        if (indexedCount > 0) {
            dictionary += "/ColorSpace <<\r\n";
            for (int m = 0; m < indexedCount; ++m)
                dictionary.AppendFormat("/Cs%d %d 0 R\r\n", resources + 3 + k + m, resources + 3 + k + m);
            dictionary += ">>\r\n";
        }
    }
    dictionary += ">>\r\nendobj\r\n";
    out.Object(dictionary);

    const char* const fonts[] = {"Helvetica", "Helvetica-Bold"};
    for (int f = 0; f < 2; ++f)
        out.Object(FormatString("%d 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F%d\r\n/BaseFont /%s\r\n"
                                "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n",
                                resources + 1 + f, f, fonts[f]));

    for (int j = 0; j < k; ++j) {
        PdfImage& image = images[size_t(j)];
        out.Object(FormatString("%d 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im%d\r\n/Width %d\r\n"
                                "/Height %d\r\n/ColorSpace %s\r\n/BitsPerComponent 8\r\n/Filter %s\r\n"
                                "/Length %lu\r\n>>\r\nstream\r\n",
                                resources + 3 + j, j + 1, image.width, image.height, image.colorSpace.GetString(),
                                image.filter, static_cast<unsigned long>(image.data.size())));
        out.Add(image.data);
        out.Add("\r\nendstream\r\nendobj\r\n");
        image.data = std::string();
    }

    int m = 0;
    for (const PdfImage& image : images)
        if (!image.indexedSpace.IsEmpty())
            out.Object(FormatString("%d 0 obj\r\n%s\r\nendobj\r\n", resources + 3 + k + m++,
                                    image.indexedSpace.GetString()));

    out.Finish();
    return TRUE;
}
