#pragma once
// A hearing-test clock moved by hand: advance() fires every due repeating timer in time order
// (a timer made or destroyed by a tick takes effect at once), so tests run minutes of test time
// without waiting.
#include <QDateTime>

#include <map>
#include <memory>

#include "hearing/HearingTestClock.h"

class FakeHearingClock : public HearingTestClock::Source, public std::enable_shared_from_this<FakeHearingClock> {
public:
    /// Installs a new clock at `start` as the hearing test's clock until the test ends.
    static std::shared_ptr<FakeHearingClock> install(const QDateTime& start = QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
    {
        auto clock = std::make_shared<FakeHearingClock>();
        clock->now_ = start;
        HearingTestClock::setSourceForTesting(clock);
        return clock;
    }

    QDateTime now() override { return now_; }

    std::unique_ptr<HearingTestTimer> scheduleRepeating(int intervalMs, std::function<void()> tick) override
    {
        const int id = nextId_++;
        timers_[id] = Entry{intervalMs, now_.addMSecs(intervalMs), std::move(tick)};
        return std::make_unique<Handle>(weak_from_this(), id);
    }

    /// Moves time forward by `ms`, firing due timers on the way.
    void advance(qint64 ms)
    {
        const QDateTime end = now_.addMSecs(ms);
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.next <= end && (due == timers_.end() || it->second.next < due->second.next))
                    due = it;
            if (due == timers_.end())
                break;
            now_ = due->second.next;
            due->second.next = now_.addMSecs(due->second.intervalMs);
            const std::function<void()> tick = due->second.tick;  // the tick may destroy its timer
            tick();
        }
        now_ = end;
    }

    int activeTimers() const { return int(timers_.size()); }

private:
    struct Entry {
        int intervalMs;
        QDateTime next;
        std::function<void()> tick;
    };
    class Handle : public HearingTestTimer {
    public:
        Handle(std::weak_ptr<FakeHearingClock> clock, int id) : clock_(std::move(clock)), id_(id) {}
        ~Handle() override
        {
            if (auto clock = clock_.lock())
                clock->timers_.erase(id_);
        }

    private:
        std::weak_ptr<FakeHearingClock> clock_;
        int id_;
    };

    QDateTime now_;
    int nextId_ = 0;
    std::map<int, Entry> timers_;
};
