#pragma once
// The 1024-byte receive ring of a serial port: one producer (the port's reader thread) appends,
// any one consumer at a time reads. The ring holds at most 1023 unread bytes; bytes that arrive
// while it is full are dropped (the newest are lost, the unread ones stay intact).
//
// Threads: Append only from the producer; ReadByte/Discard from the consumer; Count/Contains from
// either. Clear only while no producer runs (the port is closed).
#include <atomic>
#include <cstddef>
#include <cstdint>

class ReceiveRing {
public:
    static constexpr int Size = 1024;

    int Count() const
    {
        const int write = m_write.load(std::memory_order_acquire);
        const int read = m_read.load(std::memory_order_acquire);
        return write >= read ? write - read : write - read + Size;
    }
    bool IsEmpty() const { return Count() == 0; }

    // The next unread byte (0..255), or -1 when the ring is empty.
    int ReadByte()
    {
        const int read = m_read.load(std::memory_order_relaxed);
        if (read == m_write.load(std::memory_order_acquire))
            return -1;
        const int value = m_bytes[read];
        m_read.store(Next(read), std::memory_order_release);
        return value;
    }

    // Whether the byte value is among the unread bytes; nothing is consumed.
    bool Contains(uint8_t value) const
    {
        const int write = m_write.load(std::memory_order_acquire);
        for (int i = m_read.load(std::memory_order_acquire); i != write; i = Next(i))
            if (m_bytes[i] == value)
                return true;
        return false;
    }

    // Copies what fits and publishes the new write index once all copied bytes are in place.
    // Returns the number of bytes taken.
    size_t Append(const uint8_t* data, size_t length)
    {
        int write = m_write.load(std::memory_order_relaxed);
        const int read = m_read.load(std::memory_order_acquire);
        size_t taken = 0;
        while (taken < length && Next(write) != read) {
            m_bytes[write] = data[taken++];
            write = Next(write);
        }
        m_write.store(write, std::memory_order_release);
        return taken;
    }

    // Drops every unread byte (consumer side).
    void Discard() { m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release); }

    void Clear()
    {
        m_read.store(0, std::memory_order_relaxed);
        m_write.store(0, std::memory_order_release);
    }

private:
    static int Next(int index) { return (index + 1) % Size; }

    uint8_t m_bytes[Size] = {};
    std::atomic<int> m_read{0};
    std::atomic<int> m_write{0};
};
