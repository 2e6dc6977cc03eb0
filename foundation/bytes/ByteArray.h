#pragma once
// ByteArray: the framework's growable byte buffer (web-socket payloads, cache files, Base64
// texts, record identifiers). The bytes are kept in order, without a terminator.
#include <cstddef>

#include "foundation/containers/UniArray.h"
#include "platform/files/CFile.h"
#include "platform/CString.h"

class ByteArray : public Uni::ArrayT<unsigned char> {
public:
    // Base64 with the standard alphabet and "=" padding, no line breaks; empty for no bytes.
    CString ToBase64() const { return EncodeBase64(); }
    // As ToBase64; also empty when memory runs out.
    CString EncodeBase64() const;
    // Replaces the bytes by the decoded text. Reads the standard and the URL-safe alphabet,
    // with or without padding; every other character is skipped, a zero byte ends the text.
    // False only when memory runs out (the buffer is then empty).
    bool FromBase64Url(const CString& text);
    // Two upper-case hexadecimal digits per byte, no separators.
    CString ToHex() const;
    // Appends the bytes in reverse order, the last one first.
    void AppendReversed(const void* bytes, int count);
    // The text's bytes, without conversion, and back.
    void SetFromString(const CString& text);
    CString ToString() const;

    // Replaces the bytes by the whole file, read from its start in chunks of 60000 bytes.
    // A read error is raised as CFileException.
    bool ReadFromFile(CFile& file);
    // Writes every byte at the file's position; false on a file error.
    bool WriteToFile(CFile& file) const;
    // Replaces the file at the path by the bytes; a crash leaves the old or the new file.
    // False when the file cannot be written (the old file then stays).
    bool SaveToFile(const char* path) const;
};
