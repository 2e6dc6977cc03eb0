/*
 * Turns the bytes of a picture file into the pixel form the class serves. Loading clears the old
 * state, decodes to RGBA, then names the format from the leading bytes. A JPEG also keeps its file
 * bytes, with the component count taken from its frame header. Other formats go through the
 * palette step, which swaps the RGBA buffer for indices when the file has an 8-bit colour table
 * that covers every pixel. The pixel getters tell the two forms apart by whether the index vector
 * is empty.
 */
#include "document/Picture.h"

#include <unordered_map>

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/gui/gdi/DecodedImage.h"

namespace {

// The caller must have checked that four bytes exist at the offset. Each byte goes through BYTE
// first, as a signed char of 0x80 or more would smear its sign over the higher bits.
uint32_t BigEndian32(const std::string& b, size_t at)
{
    return uint32_t(BYTE(b[at])) << 24 | uint32_t(BYTE(b[at + 1])) << 16 |
           uint32_t(BYTE(b[at + 2])) << 8 | uint32_t(BYTE(b[at + 3]));
}

uint32_t LittleEndian(const std::string& b, size_t at, int count)
{
    uint32_t value = 0;
    // Runs from the last byte down, so the first byte ends up lowest: 28 00 gives 0x28, which is
    // 40.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | BYTE(b[at + size_t(i)]);
    return value;
}

bool StartsWith(const std::string& bytes, std::string_view magic)
{
    // compare clips the range to the text's length, so input shorter than the magic simply does
    // not match.
    return bytes.compare(0, magic.size(), magic) == 0;
}

PictureFormat FormatOf(const std::string& bytes)
{
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a"))
        return PictureFormat::Gif;
    if (StartsWith(bytes, "BM"))
        return PictureFormat::Bmp;
    return PictureFormat::Other;
}

struct JpegFrame {
    int components = 0;
    int width = 0;
    int height = 0;
};

// The first frame header of a JPEG stream; no components when there is none.
JpegFrame JpegFrameOf(const std::string& b)
{
    // Starts behind the two-byte start-of-image marker.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (BYTE(b[at]) != 0xFF)
            return {};
        const BYTE marker = BYTE(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker's, hence the step of 2 + length
        // below: a segment at 2 with length 16 is followed by one at 20.
        const size_t length = size_t(BYTE(b[at + 2])) << 8 | BYTE(b[at + 3]);
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            if (at + 9 >= b.size())
                return {};
            // length(2) precision(1) height(2) width(2) components(1)
            return {BYTE(b[at + 9]), int(BYTE(b[at + 7])) << 8 | BYTE(b[at + 8]),
                    int(BYTE(b[at + 5])) << 8 | BYTE(b[at + 6])};
        }
        // After the end of the image or the start of scan data no frame header can follow, and a
        // length below 2 could not even cover itself.
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return {};
        at += 2 + length;
    }
    return {};
}

// Colour table of an 8-bit palette PNG (PLTE chunk) or BMP file; empty for any other file.
std::vector<COLORREF> PaletteOf(const std::string& b, PictureFormat format)
{
    std::vector<COLORREF> table;
    // Behind the 8-byte signature and the 8 bytes of chunk length and type come width and height,
    // which puts bit depth at 24 and colour type at 25; type 3 means palette.
    if (format == PictureFormat::Png && b.size() >= 33 && b.compare(12, 4, "IHDR") == 0 &&
        BYTE(b[24]) == 8 && BYTE(b[25]) == 3) {
        // A chunk is length, type, data and checksum, so 12 bytes plus its data: IHDR at 8 with 13
        // data bytes leads to 33.
        for (size_t at = 8; at + 12 <= b.size();) {
            const size_t length = BigEndian32(b, at);
            // Written as a subtraction, which cannot wrap because the loop condition guarantees 12
            // bytes from this offset.
            if (length > b.size() - at - 12)
                break;
            if (b.compare(at + 4, 4, "PLTE") == 0) {
                for (size_t i = 0; i + 3 <= length && table.size() < 256; i += 3)
                    table.push_back(RGB(BYTE(b[at + 8 + i]), BYTE(b[at + 9 + i]), BYTE(b[at + 10 + i])));
                break;
            }
            at += 12 + length;
        }
    } else if (format == PictureFormat::Bmp && b.size() >= 54 && LittleEndian(b, 28, 2) == 8) {
        const size_t headerSize = LittleEndian(b, 14, 4);
        uint32_t used = LittleEndian(b, 46, 4);
        // Zero means the full table in a BMP header; larger counts are cut to what a byte can
        // index.
        if (used == 0 || used > 256)
            used = 256;
        const size_t first = 14 + headerSize;
        if (headerSize >= 40)
            for (size_t i = 0; i < used && first + 4 * i + 4 <= b.size(); ++i) {
                const size_t e = first + 4 * i;
                // BMP stores an entry as blue, green, red and a spare byte, so the order is turned
                // round here.
                table.push_back(RGB(BYTE(b[e + 2]), BYTE(b[e + 1]), BYTE(b[e])));
            }
    }
    return table;
}

} // namespace

bool Picture::Load(const CString& path)
{
    // Needed here as well as in LoadFromMemory, which is not reached when reading fails.
    Destroy();
    std::string bytes;
    if (platform::ReadWholeFile(platform::ToNativePath(path), bytes) != platform::ReadResult::Ok)
        return false;
    return LoadFromMemory(std::move(bytes));
}

bool Picture::LoadFromMemory(std::string bytes)
{
    Destroy();
    platform::gui::RgbaPixels pixels;
    if (!platform::gui::DecodeRgba(bytes.data(), bytes.size(), pixels))
        return false;
    m_rgba = std::move(pixels.rgba);
    m_width = pixels.width;
    m_height = pixels.height;
    // Must come before the bytes are moved away below.
    m_format = FormatOf(bytes);
    if (m_format == PictureFormat::Jpeg) {
        // The file's bytes stand for the pixels only when the decoder kept the frame's size
        // (it scales very large pictures down).
        const JpegFrame frame = JpegFrameOf(bytes);
        if (frame.width == m_width && frame.height == m_height)
            m_jpegComponents = frame.components;
        m_jpegBytes = std::move(bytes);
    } else {
        // The result may be ignored: on failure the RGBA pixels are still in place and serve as
        // the picture.
        TakePalette(bytes);
    }
    return true;
}

// Turns the RGBA pixels into indices of the file's colour table, which every pixel of a
// palette file is one of.
bool Picture::TakePalette(const std::string& bytes)
{
    std::vector<COLORREF> table = PaletteOf(bytes, m_format);
    if (table.empty())
        return false;
    std::unordered_map<COLORREF, BYTE> indexOf;
    // Goes backwards so that the lowest index wins for a repeated colour: with the same colour at
    // 7 and 3, 3 is written last and stays.
    for (size_t i = table.size(); i-- > 0;)
        indexOf[table[i]] = BYTE(i);
    std::vector<BYTE> indices(size_t(m_width) * size_t(m_height));
    for (size_t p = 0; p < indices.size(); ++p) {
        const BYTE* px = &m_rgba[p * 4];
        const auto found = indexOf.find(RGB(px[0], px[1], px[2]));
        // One colour outside the table gives up the palette form; no member has been changed yet.
        if (found == indexOf.end())
            return false;
        indices[p] = found->second;
    }
    // Padded to 256 entries so that any index byte is a valid position. The padding comes after
    // the map was built, so no pixel is matched to it.
    table.resize(256, 0);
    m_colorTable = std::move(table);
    m_indices = std::move(indices);
    m_rgba.clear();
    m_rgba.shrink_to_fit();
    return true;
}

void Picture::Destroy()
{
    m_width = m_height = 0;
    m_format = PictureFormat::None;
    m_rgba.clear();
    m_colorTable.clear();
    m_indices.clear();
    m_jpegBytes.clear();
    m_jpegComponents = 0;
}

COLORREF Picture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const size_t p = size_t(y) * size_t(m_width) + size_t(x);
    // Exactly one of the two buffers is filled for a loaded picture, and both use this row-by-row
    // position.
    if (!m_indices.empty())
        return m_colorTable[m_indices[p]];
    return RGB(m_rgba[p * 4], m_rgba[p * 4 + 1], m_rgba[p * 4 + 2]);
}

BYTE Picture::GetAlpha(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    if (!m_indices.empty())
        return 255;
    return m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4 + 3];
}
