#include "devices/members/UncertainBookings.h"

#include <fcntl.h>
#include <unistd.h>

#include "foundation/time/CDateTime.h"
#include "foundation/system/Folders.h"
#include "platform/files/NativePath.h"

bool LogUncertainBooking(const FeeBookingRequest& booking, const CString& reason)
{
    CDateTime now;
    now.SetNow();
    CString line = FormatString("%s\tmember=%lu\tarticle=%d\tprice=%d\tust=%d\tstandort=%d\t", now.FormatSql().GetString(),
                                static_cast<unsigned long>(booking.memberId), booking.article, booking.price,
                                booking.vatRate, booking.location);
    line += reason;
    line += "\n";
    // O_APPEND: the line lands whole at the end even while another terminal appends.
    const std::string path = platform::ToNativePath(GetDataPath(kUncertainBookingsFileName));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, line.GetString(), size_t(line.GetLength()));
    const bool synced = fsync(fd) == 0;
    ::close(fd);
    return written == line.GetLength() && synced;
}
