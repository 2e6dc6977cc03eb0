/*
 * Runs one booking at a time on a worker thread; m_busy stays on the UI thread, while the atomic
 * m_booked brings the outcome back.
 */
#include "terminal/pages/FeeBookingJob.h"

#include "data/http/HttpAbort.h"
#include "devices/members/MemberDirectory.h"

// The thread's function uses this object, so it must have ended before the members go.
FeeBookingJob::~FeeBookingJob() { m_thread.Stop(INFINITE); }

bool FeeBookingJob::Start(const FeeBookingRequest& booking, HWND window, UINT message)
{
    // Refused until Finish has run, even if the thread has already posted.
    if (m_busy) return false;
    m_booked = false;
    const bool started = m_thread.Start([this, booking, window, message](platform::StoppableThread& self) {
        // Lets a stop request break off the HTTP call, so that the destructor's wait can end.
        const HttpAbortScope abort([&self] { return self.IsStopRequested(); });
        m_booked = SendFeeBooking(booking);
        ::PostMessage(window, message, 0, 0);
    });
    m_busy = started;
    return started;
}

bool FeeBookingJob::Finish()
{
    m_thread.Wait(INFINITE);  // it ends right after posting
    m_busy = false;
    return m_booked;
}
