/*
 * Gathers small writes in one heap buffer and serves small reads out of it, so that the CFile sees
 * few, large calls. Write calls Flush when a piece no longer fits, and Read calls Fill when the
 * buffered bytes run short. Both directions share m_position, so one object serves one direction:
 * a Flush after reading would write the consumed bytes to the file.
 */
#include "data/archive/BufferedFile.h"

#include <cstring>
#include <new>

BufferedFile::BufferedFile(CFile& file, UINT capacity) : m_file(&file)
{
    if (capacity > 0)
        m_buffer.reset(new (std::nothrow) BYTE[capacity]);
    m_capacity = m_buffer ? capacity : 0;
}

bool BufferedFile::Write(const void* data, UINT length)
{
    if (!m_buffer)
        return false;
    // Summed in 64 bits, because a large length would wrap a UINT and seem to fit.
    if (uint64_t(m_position) + length > m_capacity && !Flush())
        return false;
    if (uint64_t(m_position) + length <= m_capacity) {
        std::memcpy(m_buffer.get() + m_position, data, length);
        m_position += length;
        return true;
    }
    try {
        m_file->Write(data, length);
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool BufferedFile::Flush()
{
    if (m_position == 0)
        return true;
    const UINT waiting = m_position;
    // Cleared before the write, so bytes whose write failed are not sent again by a later Flush.
    m_position = 0;
    try {
        m_file->Write(m_buffer.get(), waiting);
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool BufferedFile::Read(void* destination, UINT length)
{
    BYTE* out = static_cast<BYTE*>(destination);
    // A piece may straddle a refill: with 10 bytes left and 25 wanted, 10 are copied here and 15
    // come from the start of the refilled buffer.
    if (uint64_t(m_position) + length > m_filled) {
        const UINT waiting = m_filled - m_position;
        if (waiting > 0)
            std::memcpy(out, m_buffer.get() + m_position, waiting);
        out += waiting;
        length -= waiting;
        m_position = m_filled;
        if (!Fill())
            return false;
    }
    if (length == 0)
        return true;
    if (m_filled - m_position < length)
        return false;
    std::memcpy(out, m_buffer.get() + m_position, length);
    m_position += length;
    return true;
}

bool BufferedFile::Fill()
{
    m_position = 0;
    m_filled = 0;
    if (!m_buffer)
        return false;
    try {
        m_filled = m_file->Read(m_buffer.get(), m_capacity);
    } catch (const CException&) {
        m_filled = 0;
    }
    return m_filled != 0;
}
