#pragma once
// A file's bytes copied once into an anonymous in-memory file (memfd) that is then sealed: from
// then on nobody, this process included, can write, grow or shrink it, so what is checked in it
// is what is later read or run from it. The copy is mapped read-only for reading, after a few
// bytes of the caller's own if it asks for them (the first line of a signed message).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/CString.h"

class SealedFile {
public:
    SealedFile() = default;
    ~SealedFile();
    SealedFile(const SealedFile&) = delete;
    SealedFile& operator=(const SealedFile&) = delete;

    // Reads the regular file at path (not through a final link) into a new sealed copy; false
    // when the file is empty, larger than maxBytes or cannot be read whole, or the copy cannot be
    // made and sealed. lead is laid in memory right before the copy's bytes (not into the copy),
    // so that WithLead gives both as one piece without a second copy of the file.
    bool CopyFrom(const CString& path, size_t maxBytes = SIZE_MAX, std::string_view lead = {});

    // The descriptor of the copy (close-on-exec), -1 before a successful CopyFrom.
    int Fd() const { return m_fd; }
    // The copy's bytes; valid while the object lives.
    std::string_view Bytes() const { return {m_bytes, m_size}; }
    // The lead followed by the copy's bytes; valid while the object lives.
    std::string_view WithLead() const { return {m_bytes - m_leadSize, m_leadSize + m_size}; }

private:
    void Reset();

    int m_fd = -1;
    void* m_map = nullptr;     // the lead's pages, then the copy mapped read-only
    size_t m_mapSize = 0;
    const char* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_leadSize = 0;
};
