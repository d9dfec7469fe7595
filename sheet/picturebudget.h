#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

// The memory that decoding pictures may take at once, for the whole program.
// A decode reserves what it can cost before it begins and gives it back when
// it ends; while the rest is taken it waits. The collection's workers decode
// their albums' covers at the same time: this keeps them together within one
// sum, where each alone is within its own limits.
class PictureBudget
{
public:
    // Room for the largest picture there is (50 megapixels at 8 bytes a
    // pixel, turned once) with a little to spare.
    static constexpr qint64 SharedBytes = qint64(1) << 30;

    explicit PictureBudget(qint64 bytes) : m_total(bytes) {}
    PictureBudget(const PictureBudget &) = delete;
    PictureBudget &operator=(const PictureBudget &) = delete;

    // The program's one budget.
    static PictureBudget &shared();

    // What a decode holds; given back when it goes.
    class [[nodiscard]] Reservation
    {
    public:
        Reservation(Reservation &&other) noexcept : m_budget(other.m_budget), m_bytes(other.m_bytes)
        {
            other.m_budget = nullptr;
        }
        Reservation(const Reservation &) = delete;
        Reservation &operator=(const Reservation &) = delete;
        Reservation &operator=(Reservation &&) = delete;
        ~Reservation();
        qint64 bytes() const { return m_bytes; }

    private:
        friend class PictureBudget;
        Reservation(PictureBudget *budget, qint64 bytes) : m_budget(budget), m_bytes(bytes) {}
        PictureBudget *m_budget;
        qint64 m_bytes;
    };

    // Waits until `bytes` are free (a cost above the whole budget waits for
    // all of it) and takes them. Nothing when `cancel` is set while waiting.
    std::optional<Reservation> reserve(qint64 bytes, const std::atomic_bool *cancel = nullptr);

    qint64 total() const { return m_total; }
    qint64 inUse() const;
    // The most that was ever taken at once.
    qint64 peak() const;

private:
    void release(qint64 bytes);

    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_used = 0;
    qint64 m_peak = 0;
};
