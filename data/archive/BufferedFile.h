#pragma once
// A buffered reader and writer over an open CFile (not owned) for cache files: pieces of up to
// 300000 bytes, so that a cache of thousands of rows costs a handful of file calls. File errors
// and a missing buffer are reported by false; no file exception leaves it. Bytes still waiting
// when it is destroyed are not written: callers Flush first. One thread at a time.
#include <memory>

#include "platform/files/CFile.h"
#include "platform/WinTypes.h"

class BufferedFile {
public:
    static constexpr UINT kCapacity = 300000;

    explicit BufferedFile(CFile& file) : BufferedFile(file, kCapacity) {}
    // With another buffer size; 0 stands for a buffer that could not be allocated.
    BufferedFile(CFile& file, UINT capacity);
    ~BufferedFile() = default;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // True when the bytes are buffered or written; a piece larger than the buffer goes straight
    // to the file.
    bool Write(const void* data, UINT length);
    // True when the waiting bytes were written (or none waited); after a file error they are dropped.
    bool Flush();
    // True when length bytes were delivered. A read takes what is buffered and at most one
    // refill, so a piece larger than the buffer fails.
    bool Read(void* destination, UINT length);
    // Refills the buffer from the file; true when at least one byte came.
    bool Fill();

private:
    CFile* m_file;
    std::unique_ptr<BYTE[]> m_buffer;
    UINT m_capacity = 0;
    UINT m_position = 0;  // writing: bytes waiting; reading: the next byte to hand out
    UINT m_filled = 0;    // reading: bytes the last refill delivered
};
