#pragma once
// A fee booking on a thread of its own, so that the terminal page keeps painting and counting
// down its tiles while the member service answers (up to the HTTP time-outs). Start sends a
// prepared booking (SendFeeBooking, devices/members/MemberDirectory.h) and posts the message to
// the window once its outcome is known; the window then calls Finish. A job destroyed while its
// booking is under way ends the request (the staff's list then keeps the booking as one whose
// outcome is unknown) and waits for the thread. UI thread; the booking runs on the job's thread.
#include <atomic>

#include "devices/members/UncertainBookings.h"
#include "platform/StoppableThread.h"
#include "platform/gui/WinUser.h"

class FeeBookingJob {
public:
    FeeBookingJob() = default;
    ~FeeBookingJob();
    FeeBookingJob(const FeeBookingJob&) = delete;
    FeeBookingJob& operator=(const FeeBookingJob&) = delete;

    // False when a booking is still under way or no thread could be started (nothing is sent).
    bool Start(const FeeBookingRequest& booking, HWND window, UINT message);
    // From Start until Finish.
    bool IsBusy() const { return m_busy; }
    // After the message: whether the member service accepted the booking.
    bool Finish();

private:
    platform::StoppableThread m_thread;
    std::atomic<bool> m_booked{false};
    bool m_busy = false;
};
