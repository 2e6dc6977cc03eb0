/*
 * Saves a text under a path, choosing between a plain file and a compressed archive by the path's
 * last four characters. The archive is built in steps through libzip, and a step that fails shows
 * a message, releases what is held so far and gives false.
 */
#include "foundation/text/WriteTextFile.h"

#include <zip.h>

#include "foundation/text/PathParts.h"
#include "foundation/text/TextHelpers.h"
#include "platform/files/CStdioFile.h"
#include "platform/files/NativePath.h"
#include "platform/UiServices.h"

namespace {

void ShowZipError(const CString& text) { platform::UiMessageBox(text, MB_OK); }

bool WriteZipFile(const CString& path, const CString& text)
{
    const CString fileName = GetFileNamePart(path);
    // Drops the four characters of ".zip"; WriteTextFile has checked that the path ends in them.
    const CString entryName = fileName.Left(fileName.GetLength() - 4);
    int error = 0;
    zip_t* archive = zip_open(platform::ToNativePath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        ShowZipError(FormatString("Failed to create zipfile %s", path.GetString()));
        return false;
    }
    // The source refers to the text's bytes without copying them; they outlive the archive.
    zip_source_t* content = zip_source_buffer(archive, text.str().data(), text.str().size(), 0);
    if (!content) {
        ShowZipError(FormatString("Failed to append content for zip-entry %s", entryName.GetString()));
        zip_discard(archive);
        return false;
    }
    const zip_int64_t entry = zip_file_add(archive, AnsiToUtf8(entryName), content, ZIP_FL_ENC_UTF_8);
    // Until zip_file_add succeeds the source belongs to this function and must be freed here;
    // afterwards the archive owns it.
    if (entry < 0) {
        zip_source_free(content);
        ShowZipError(FormatString("Failed to append new entry %s to zip", entryName.GetString()));
        zip_discard(archive);
        return false;
    }
    zip_set_file_compression(archive, zip_uint64_t(entry), ZIP_CM_DEFLATE, 0);
    // zip_close does the actual writing. When it fails the archive stays open, so its error text
    // is read first and the handle is then discarded.
    if (zip_close(archive) != 0) {
        ShowZipError(zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace

bool WriteTextFile(const CString& path, const CString& text)
{
    if (path.Right(4).CompareNoCase(".zip") == 0)
        return WriteZipFile(path, text);
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;
    try {
        file.Write(text.str().data(), UINT(text.GetLength()));
        // Closed inside the try block, so that an error on closing also gives false.
        file.Close();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}
