/*
 * Draws a numbered test pattern at a fixed rate on a thread of its own, stamps each picture with
 * the monotonic clock and passes it to the handler. running_ lets only one start() launch a thread
 * and is what the loop checks. stop() clears it and joins, so once it returns no further handler
 * call begins. frames_ both numbers the pictures and counts those handed out. It is not reset, so
 * numbering continues across a restart.
 */
#include "platform/camera/SyntheticFrameSource.h"

#include <QFont>
#include <QPainter>

#include <chrono>

#include "platform/audio/AudioSlice.h"

// A rate below 1 becomes 1, which keeps the period division in run() defined.
SyntheticFrameSource::SyntheticFrameSource(QSize size, int framesPerSecond)
    : size_(size), framesPerSecond_(std::max(1, framesPerSecond))
{
}

SyntheticFrameSource::~SyntheticFrameSource()
{
    stop();
}

bool SyntheticFrameSource::start(FrameHandler handler)
{
    // A start() while running returns true without a second thread; the new handler is ignored.
    if (running_.exchange(true))
        return true;
    thread_ = std::thread([this, handler = std::move(handler)] { run(handler); });
    return true;
}

void SyntheticFrameSource::stop()
{
    running_.store(false);
    if (thread_.joinable())
        thread_.join();
}

void SyntheticFrameSource::run(FrameHandler handler)
{
    using Clock = std::chrono::steady_clock;
    // Integer nanoseconds: 30 fps gives 33333333 ns.
    const auto period = std::chrono::nanoseconds(1000000000LL / framesPerSecond_);
    auto next = Clock::now();
    while (running_.load()) {
        const uint64_t number = frames_.load();
        const QImage frame = pattern(size_, number);
        handler(frame, monotonicNowNs());
        // Counted only after the handler returns, so frameNumber() lags by one during a call.
        frames_.fetch_add(1);
        next += period;
        // After a late frame the schedule restarts from now: with a 33 ms period and a handler
        // that took 50 ms, the next frame follows at once, with no extra frames to make up.
        if (next < Clock::now())
            next = Clock::now();  // a slow machine: keep the rate, never race to catch up
        std::this_thread::sleep_until(next);
    }
}

QImage SyntheticFrameSource::pattern(QSize size, uint64_t number)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::black};
    const int count = int(std::size(bars));
    for (int i = 0; i < count; ++i)
        painter.fillRect(QRect(i * size.width() / count, 0, size.width() / count + 1, size.height()), bars[i]);
    // A marker that crosses the picture once every two seconds at 30 frames per second.
    const int markerX = int((number % 60) * uint64_t(size.width()) / 60);
    // Frame 30 on a 720-wide picture puts the marker at x = 360. It is width/30 wide and height/8
    // tall, at three quarters of the height.
    painter.fillRect(QRect(markerX, size.height() * 3 / 4, size.width() / 30, size.height() / 8), QColor(40, 40, 40));
    QFont font;
    font.setPixelSize(size.height() / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect numberBox(0, size.height() / 3, size.width(), size.height() / 3);
    // The translucent backing covers the middle half of the width in the middle third of the
    // height, behind the number.
    painter.fillRect(numberBox.adjusted(size.width() / 4, 0, -size.width() / 4, 0), QColor(255, 255, 255, 220));
    painter.drawText(numberBox, Qt::AlignCenter, QString::number(number));
    return image;
}
