/*
 * Reads back PDF files and writes small pictures with known pixels for the document tests. The PDF
 * side goes through Run, which starts qpdf, pdftotext or pdfinfo and returns their output as text
 * to be searched; only the stream helpers use zlib directly. Paths are put between single quotes
 * in the command, so they must not contain one. Palette pictures are put together byte by byte, so
 * that indexes and palette order are fixed by the caller, while solid ones are left to gdk-pixbuf.
 */
#include "tests/document/PdfTestSupport.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace pdftest {

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so a tool started next sees the
    // complete file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Strict on purpose of comparison: the result is empty unless the stream ends properly and uses up
// the whole input, so a wrong length shows as missing content.
std::string Inflate(const std::string& deflated)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = uInt(deflated.size());
    std::string out;
    int status = Z_OK;
    // Input that breaks off does not loop for ever: once inflate can make no progress it returns
    // Z_BUF_ERROR, which ends the loop.
    while (status == Z_OK) {
        char buffer[16384];
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.avail_in == 0 ? out : std::string();
}

// Joins the streams whose dictionary consists of just a length and the plain deflate filter.
// Images and ASCII85 streams have other dictionaries and are passed over.
std::string FlateStreams(const std::string& pdf)
{
    std::string content;
    static const std::regex head("<< /Length ([0-9]+)\r\n/Filter /FlateDecode >>\r\nstream\r\n");
    for (std::sregex_iterator at(pdf.begin(), pdf.end(), head), end; at != end; ++at) {
        const size_t start = size_t(at->position() + at->length());
        content += Inflate(pdf.substr(start, std::stoul((*at)[1].str())));
    }
    return content;
}

std::string Run(const std::string& command, int* exitCode)
{
    std::string output;
    // Error output is mixed into the result, so a tool's complaint appears in the failed
    // comparison. In a pipeline the redirection applies to the last command only.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t n;
    // Read by count and not by line, since the output may be binary and contain zero bytes.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

bool QpdfCheck(const std::string& path, std::string* report)
{
    // Stays -1 if the command cannot be started, because Run then returns without setting it.
    int code = -1;
    const std::string output = Run("qpdf --check '" + path + "'", &code);
    if (report)
        *report = output;
    // Both are required: the exit code must be 0 and the report must contain the sentence about
    // clean syntax and streams.
    return code == 0 && output.find("No syntax or stream encoding errors") != std::string::npos;
}

std::string PdfText(const std::string& path)
{
    return Run("pdftotext -raw -enc UTF-8 '" + path + "' -");
}

std::string PdfPageSize(const std::string& path)
{
    const std::string info = Run("pdfinfo '" + path + "'");
    std::smatch match;
    static const std::regex line("Page size: *([^\n]*)");
    return std::regex_search(info, match, line) ? match[1].str() : std::string();
}

// Gives -1 when pdfinfo prints no count, a value that no real page count equals.
int PdfPageCount(const std::string& path)
{
    const std::string info = Run("pdfinfo '" + path + "'");
    std::smatch match;
    static const std::regex line("Pages: *([0-9]+)");
    return std::regex_search(info, match, line) ? std::stoi(match[1].str()) : -1;
}

namespace {

// PNG wants the high byte first, BMP the low one: 0x01020304 becomes 01 02 03 04 or 04 03 02 01.
// The conversion to char keeps the low 8 bits of each shift.
void Put32(std::string& b, uint32_t v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        b += char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
}

void Put16(std::string& b, uint16_t v)
{
    b += char(v);
    b += char(v >> 8);
}

uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (const char ch : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be widened
        // with ones and upset the upper bits.
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

void PngChunk(std::string& png, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum also covers the four letters of the
    // type.
    Put32(png, uint32_t(data.size()), true);
    const std::string body = type + data;
    png += body;
    Put32(png, Crc32(body), true);
}

} // namespace

void WritePaletteBmp(const std::string& path, int width, int height, const std::vector<COLORREF>& palette,
                     const std::vector<uint8_t>& indices)
{
    // BMP rows are filled up to a multiple of 4 bytes: width 2 takes 4, width 5 takes 8.
    const int stride = (width + 3) / 4 * 4;
    // File header, info header and 4 bytes per colour come before the pixels; with two colours
    // they start at 62.
    const uint32_t offset = 14 + 40 + 4 * uint32_t(palette.size());
    std::string b = "BM";
    Put32(b, offset + uint32_t(stride * height), false);
    Put32(b, 0, false);
    Put32(b, offset, false);
    Put32(b, 40, false);
    Put32(b, uint32_t(width), false);
    Put32(b, uint32_t(height), false);
    Put16(b, 1);
    Put16(b, 8);
    // The number of colours has to be given, since 0 would stand for the full 256 at 8 bits per
    // pixel.
    for (int i = 0; i < 6; ++i)  // compression, image size, resolution, colours used, important
        Put32(b, i == 4 ? uint32_t(palette.size()) : 0, false);
    for (const COLORREF c : palette) {
        b += char(GetBValue(c));
        b += char(GetGValue(c));
        b += char(GetRValue(c));
        b += char(0);
    }
    // A positive height means that the bottom row comes first, while the indexes are passed from
    // the top.
    for (int y = height - 1; y >= 0; --y) {  // rows from the bottom
        for (int x = 0; x < width; ++x)
            b += char(indices[size_t(y * width + x)]);
        b.append(size_t(stride - width), '\0');
    }
    WriteFile(path, b);
}

void WritePalettePng(const std::string& path, int width, int height, const std::vector<COLORREF>& palette,
                     const std::vector<uint8_t>& indices)
{
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    Put32(header, uint32_t(width), true);
    Put32(header, uint32_t(height), true);
    // The length is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette
    PngChunk(png, "IHDR", header);
    std::string plte;
    for (const COLORREF c : palette) {
        plte += char(GetRValue(c));
        plte += char(GetGValue(c));
        plte += char(GetBValue(c));
    }
    PngChunk(png, "PLTE", plte);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x)
            raw += char(indices[size_t(y * width + x)]);
    }
    // zlib stream of one stored deflate block
    std::string z = "\x78\x01";
    // Marks the block as the last one and as stored, so no compressor is needed.
    z += '\x01';
    // The length is followed by its complement: 3 bytes give 3 and 0xFFFC. With 16 bits, raw can
    // hold at most 65535 bytes.
    Put16(z, uint16_t(raw.size()));
    Put16(z, uint16_t(~raw.size()));
    z += raw;
    // Adler-32 over the uncompressed bytes, as zlib requires at the end of the stream; the second
    // sum goes into the upper half.
    uint32_t a = 1, bsum = 0;
    for (const char ch : raw) {
        a = (a + uint8_t(ch)) % 65521;
        bsum = (bsum + a) % 65521;
    }
    Put32(z, bsum << 16 | a, true);
    PngChunk(png, "IDAT", z);
    PngChunk(png, "IEND", "");
    WriteFile(path, png);
}

void WriteSolidPicture(const std::string& path, const char* type, int width, int height, COLORREF color, int alpha)
{
    // Opaque pictures get no alpha channel, so they are saved as plain RGB.
    const bool withAlpha = alpha != 255;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, withAlpha, 8, width, height);
    const guint32 pixel = guint32(GetRValue(color)) << 24 | guint32(GetGValue(color)) << 16 |
                          guint32(GetBValue(color)) << 8 | guint32(alpha);
    gdk_pixbuf_fill(pixbuf, pixel);
    GError* error = nullptr;
    gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, nullptr);
    if (error) {
        // The text is copied first because g_error_free releases it. Throwing stops the test here
        // and not later at a picture that was never written.
        const std::string message = error->message;
        g_error_free(error);
        g_object_unref(pixbuf);
        throw std::runtime_error(message);
    }
    g_object_unref(pixbuf);
}

} // namespace pdftest
