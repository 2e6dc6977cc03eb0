#pragma once
// A file's bytes copied once into an anonymous in-memory file (memfd) that is then sealed: from
// then on nobody, this process included, can write, grow or shrink it, so what is checked in it
// is what is later read or run from it. The copy is mapped read-only for reading.
#include <string_view>

#include "platform/CString.h"

class SealedFile {
public:
    SealedFile() = default;
    ~SealedFile();
    SealedFile(const SealedFile&) = delete;
    SealedFile& operator=(const SealedFile&) = delete;

    // Reads the regular file at path (not through a final link) into a new sealed copy; false
    // when the file is empty or cannot be read whole, or the copy cannot be made and sealed.
    bool CopyFrom(const CString& path);

    // The descriptor of the copy (close-on-exec), -1 before a successful CopyFrom.
    int Fd() const { return m_fd; }
    // The copy's bytes; valid while the object lives.
    std::string_view Bytes() const { return {static_cast<const char*>(m_map), m_size}; }

private:
    void Reset();

    int m_fd = -1;
    void* m_map = nullptr;
    size_t m_size = 0;
};
