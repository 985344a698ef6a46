#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

// Single-producer single-consumer ring of floats. The producer and the consumer each run on
// one thread of their own; neither ever waits, locks or allocates after construction. What
// does not fit is dropped and counted, never overwritten.
//
// Threads: construct, reset() and destroy while neither side runs; push()/droppedValues() on the
// producer thread; pop() on the consumer thread; the size accessors on either.
class SpscRing {
public:
    explicit SpscRing(size_t capacity) : buffer_(capacity + 1) {}

    size_t capacity() const { return buffer_.size() - 1; }

    /// Producer: copies as many of `count` values as fit, in whole groups of `unit` values (the
    /// channels of one frame); answers how many were stored and counts the rest as dropped.
    size_t push(const float* values, size_t count, size_t unit = 1)
    {
        const size_t write = write_.load(std::memory_order_relaxed);
        const size_t read = read_.load(std::memory_order_acquire);
        const size_t fits = std::min(count, freeSpace(read, write));
        const size_t stored = unit > 1 ? fits - fits % unit : fits;
        copyIn(values, stored, write);
        write_.store((write + stored) % buffer_.size(), std::memory_order_release);
        if (stored < count)
            dropped_.fetch_add(count - stored, std::memory_order_relaxed);
        return stored;
    }

    /// Consumer: moves up to `count` values into `out`; answers how many.
    size_t pop(float* out, size_t count)
    {
        const size_t read = read_.load(std::memory_order_relaxed);
        const size_t write = write_.load(std::memory_order_acquire);
        const size_t taken = std::min(count, usedSpace(read, write));
        copyOut(out, taken, read);
        read_.store((read + taken) % buffer_.size(), std::memory_order_release);
        return taken;
    }

    /// Values waiting to be popped (exact on the consumer thread, a lower bound elsewhere).
    size_t available() const
    {
        return usedSpace(read_.load(std::memory_order_acquire), write_.load(std::memory_order_acquire));
    }
    /// Room for values (exact on the producer thread, a lower bound elsewhere).
    size_t space() const
    {
        return freeSpace(read_.load(std::memory_order_acquire), write_.load(std::memory_order_acquire));
    }

    /// Values dropped because the ring was full, since construction or the last reset().
    uint64_t droppedValues() const { return dropped_.load(std::memory_order_relaxed); }

    /// Empties the ring; only while neither side runs.
    void reset()
    {
        read_.store(0);
        write_.store(0);
        dropped_.store(0);
    }

private:
    size_t usedSpace(size_t read, size_t write) const { return (write + buffer_.size() - read) % buffer_.size(); }
    size_t freeSpace(size_t read, size_t write) const { return capacity() - usedSpace(read, write); }

    void copyIn(const float* values, size_t count, size_t at)
    {
        const size_t first = std::min(count, buffer_.size() - at);
        std::memcpy(buffer_.data() + at, values, first * sizeof(float));
        std::memcpy(buffer_.data(), values + first, (count - first) * sizeof(float));
    }
    void copyOut(float* out, size_t count, size_t at) const
    {
        const size_t first = std::min(count, buffer_.size() - at);
        std::memcpy(out, buffer_.data() + at, first * sizeof(float));
        std::memcpy(out + first, buffer_.data(), (count - first) * sizeof(float));
    }

    std::vector<float> buffer_;  // one slot stays free to tell full from empty
    alignas(64) std::atomic<size_t> write_{0};
    alignas(64) std::atomic<size_t> read_{0};
    std::atomic<uint64_t> dropped_{0};
};
