/*
 * Appends one line to a text file with a single write and reports success only if the whole line
 * was written and synced.
 */
#include "devices/members/StaffList.h"

#include <fcntl.h>
#include <unistd.h>

#include "foundation/system/Folders.h"
#include "platform/files/NativePath.h"

bool AppendToStaffList(const char* fileName, const CString& line)
{
    const CString whole = line + "\n";
    // O_APPEND: the line lands whole at the end even while another terminal appends.
    const std::string path = platform::ToNativePath(GetDataPath(fileName));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, whole.GetString(), size_t(whole.GetLength()));
    const bool synced = fsync(fd) == 0;
    ::close(fd);
    // A short write counts as failure; writing the rest separately could land behind another
    // terminal's line.
    return written == whole.GetLength() && synced;
}
