#pragma once
// A picture file decoded into pixels. The file format is recognised by the file's content,
// never by its name. Pictures whose pixels are 8-bit indices into a colour table (palette PNG
// and BMP files) keep that form, every other picture is held as RGBA.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class PictureFormat { None, Jpeg, Png, Gif, Bmp, Other };

class Picture {
public:
    // Reads and decodes the file (path in the ANSI code page); false when it cannot be read or
    // decoded, leaving the picture empty.
    bool Load(const CString& path);
    // Decodes bytes already read.
    bool LoadFromMemory(std::string bytes);
    void Destroy();

    bool IsNull() const { return m_width == 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // 8 for a palette picture, else 32.
    int GetBPP() const { return m_indices.empty() ? 32 : 8; }
    PictureFormat GetFormat() const { return m_format; }

    // Colour of a pixel (no alpha); 0 outside the picture.
    COLORREF GetPixel(int x, int y) const;
    // Alpha of a pixel, 255 for opaque; palette pictures are opaque.
    BYTE GetAlpha(int x, int y) const;

    // Palette pictures: the 256 colour-table entries and one index per pixel, rows from the top.
    const std::vector<COLORREF>& GetColorTable() const { return m_colorTable; }
    const std::vector<BYTE>& GetIndices() const { return m_indices; }

    // JPEG files: the file's bytes and the number of colour components of its frame (0 when the
    // pixels were scaled down from the frame's size, so the bytes do not stand for them).
    const std::string& GetJpegBytes() const { return m_jpegBytes; }
    int GetJpegComponents() const { return m_jpegComponents; }

private:
    bool TakePalette(const std::string& bytes);

    int m_width = 0;
    int m_height = 0;
    PictureFormat m_format = PictureFormat::None;
    std::vector<BYTE> m_rgba;  // 4 bytes per pixel, rows from the top
    std::vector<COLORREF> m_colorTable;
    std::vector<BYTE> m_indices;
    std::string m_jpegBytes;
    int m_jpegComponents = 0;
};
