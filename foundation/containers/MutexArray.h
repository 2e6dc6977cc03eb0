#pragma once
// MutexArrayT<T>: a value list shared between threads (the web-socket send queue). It does
// not lock itself: every user holds GetMutex() around each access, with the wait its own
// code allows (CSingleLock lock(&queue.GetMutex()); if (lock.Lock(500)) ...).
#include "foundation/containers/UniArray.h"
#include "platform/SyncObjects.h"

template <typename T>
class MutexArrayT : public Uni::ArrayT<T> {
public:
    CMutex& GetMutex() const { return m_mutex; }

private:
    mutable CMutex m_mutex;
};
