#pragma once
// Signals, ticks and picture files for the drawing tests.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "engine/capture/SAudioController.h"
#include "engine/dsp/DspTestSignals.h"
#include "engine/fft/BufferManager.h"
#include "spectrumview/UISpectrumView.h"
#include "support/PinkNoise.h"

namespace DrawingTestSupport {

using TestSupport::pinkNoise;

/// Feeds the view's capture buffer window after window of `signal` (as the audio thread would)
/// and runs one display tick per window, `ticks` times, so the 15-frame average settles.
inline void tickWith(UISpectrumView& view, const std::vector<float>& signal, int ticks = 20)
{
    BufferManager* manager = view.audioController()->getBufferManagerInstance();
    ASSERT_NE(manager, nullptr);
    const size_t window = manager->mFFTInputBufferLen();
    ASSERT_GE(signal.size(), window);
    for (int t = 0; t < ticks; ++t) {
        const size_t start = (size_t(t) * window / 2) % (signal.size() - window + 1);
        manager->CopyAudioDataToFFTInputBuffer(signal.data() + start, uint32_t(window));
        view.invalidate();
    }
}

/// A 1 kHz sine of amplitude 0.5, long enough for any window.
inline std::vector<float> tone1kHz(double amplitude = 0.5)
{
    return DspTestSignals::sine(amplitude, 1000.0, 16384 * 2);
}

/// Saves a picture of `widget` to build/drawing-png/<name>.png (next to the test programs'
/// folder) for a person to look at, and answers it.
inline QImage savePicture(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../drawing-png");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    return image;
}

}  // namespace DrawingTestSupport
