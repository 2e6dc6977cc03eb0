// Text files as CUniStdioFile reads them (language files): the byte-order mark picks ANSI,
// UTF-8 or UTF-16LE, and every line comes out in the ANSI code page without its line feed.
// Lines written back as UTF-16 read back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/text/UniStdioFile.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzDataFolder("text-file") + "/lines.txt";
    return path;
}

void WriteBytes(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(ScratchFile().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

std::vector<CString> ReadLines(int* encoding)
{
    CUniStdioFile file;
    if (!file.Open(ScratchFile().c_str(), CFile::modeRead))
        std::abort();
    std::vector<CString> lines;
    for (CString line; file.ReadString(line);) {
        if (line.Find('\n') >= 0)
            std::abort();
        lines.push_back(line);
    }
    if (encoding)
        *encoding = file.GetReadEncoding();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteBytes(data, size);
    int encoding = -1;
    const std::vector<CString> lines = ReadLines(&encoding);
    const bool utf16 = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const bool utf8 = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    if (encoding != (utf16 ? CUniStdioFile::Utf16 : utf8 ? CUniStdioFile::Utf8 : CUniStdioFile::Ansi))
        std::abort();

    // A text written from a C string ends at a zero byte: only lines without one go back.
    std::vector<CString> kept;
    for (const CString& line : lines)
        if (line.str().find('\0') == std::string::npos)
            kept.push_back(line);
    {
        CUniStdioFile file;
        if (!file.Open(ScratchFile().c_str(), CFile::modeCreate | CFile::modeWrite))
            std::abort();
        file.SetWriteEncoding(CUniStdioFile::Utf16);
        for (const CString& line : kept)
            file.WriteString(line + "\n");
    }
    if (ReadLines(nullptr) != kept)
        std::abort();
    return 0;
}
