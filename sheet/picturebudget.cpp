/*
 * Counts bytes against one total under a mutex: reserve blocks until its sum fits, and the
 * Reservation it returns hands the sum back through release when destroyed, which wakes the
 * waiters.
 */
#include "sheet/picturebudget.h"

#include <algorithm>
#include <chrono>

PictureBudget &PictureBudget::shared()
{
    static PictureBudget budget(SharedBytes);
    return budget;
}

PictureBudget::Reservation::~Reservation()
{
    if (m_budget)
        m_budget->release(m_bytes);
}

std::optional<PictureBudget::Reservation> PictureBudget::reserve(qint64 bytes, const std::atomic_bool *cancel)
{
    // Without the upper limit an oversized request would wait forever: with a total of 100, asking
    // for 150 becomes 100.
    bytes = std::clamp<qint64>(bytes, 0, m_total);
    std::unique_lock<std::mutex> lock(m_mutex);
    // A stop is looked at now and then: nothing else wakes a waiting decode.
    while (m_used + bytes > m_total) {
        if (cancel && *cancel)
            return std::nullopt;
        m_freed.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (cancel && *cancel)
        return std::nullopt;
    m_used += bytes;
    m_peak = std::max(m_peak, m_used);
    return Reservation(this, bytes);
}

void PictureBudget::release(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= bytes;
    }
    // Waiters ask for different sums, so one woken alone might not fit where another would.
    m_freed.notify_all();
}

qint64 PictureBudget::inUse() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_used;
}

qint64 PictureBudget::peak() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}
