#pragma once
// The hand-over between two threads of the pipeline: at most a given number
// of items wait; the producer waits while it is full, the consumer while it is
// empty, each for a bounded time at once, so that neither misses an abort. The
// producer's Finish says that nothing more comes.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace platform {

template <class T>
class CBoundedQueue {
public:
    enum Result { Taken, Empty, Finished, Aborted };

    explicit CBoundedQueue(std::size_t nCapacity) : m_nCapacity(nCapacity) {}

    // False once aborted; waits at most nWait for room (then false, the item kept by the caller).
    bool Push(T& item, std::chrono::milliseconds nWait)
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, nWait, [this] { return m_bAborted || m_items.size() < m_nCapacity; })
            || m_bAborted)
            return false;
        m_items.push_back(std::move(item));
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

    // Taken with the item in out; Empty when nothing came within nWait.
    Result Pop(T& out, std::chrono::milliseconds nWait)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, nWait, [this] { return m_bAborted || m_bFinished || !m_items.empty(); });
        if (m_bAborted)
            return Aborted;
        if (m_items.empty())
            return m_bFinished ? Finished : Empty;
        out = std::move(m_items.front());
        m_items.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return Taken;
    }

    bool IsFull() const
    {
        const std::lock_guard lock(m_mutex);
        return m_items.size() >= m_nCapacity;
    }

    void Finish() { Set(m_bFinished); }
    void Abort() { Set(m_bAborted); }

private:
    void Set(bool& bFlag)
    {
        {
            const std::lock_guard lock(m_mutex);
            bFlag = true;
        }
        m_changed.notify_all();
    }

    const std::size_t m_nCapacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items;
    bool m_bFinished = false;
    bool m_bAborted = false;
};

} // namespace platform
