/*
 * Ties a folder's life to an object and reads and writes whole files as byte strings.
 */
#pragma once
// A fresh folder below /tmp for one test, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/vek-test-XXXXXX";
        // On failure the path stays empty, which callers can test through Path().
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    static std::string ReadBytes(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        // Replaces earlier content; the temporary stream closes at the end of the statement, so
        // the bytes can be read back at once.
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::string m_path;
};
