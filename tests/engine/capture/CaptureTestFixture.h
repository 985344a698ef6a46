#pragma once
// A capture controller listening to a null sink of the test's own that plays a 1 kHz sine.
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "platform/audio/AudioSession.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"
#include "support/TestSupport.h"

class CaptureTest : public testing::Test {
protected:
    /// Plays the sine into the sink (returning once its monitor gives it out), makes capture
    /// listen to that monitor, and makes the controller.
    void makeController(double amplitude = 0.5, double dcOffset = 0.0)
    {
        ASSERT_TRUE(TestSupport::useSineAsInput(sink_, amplitude, dcOffset));
        controller_ = std::make_unique<SAudioController>();
    }

    /// Waits until the FFT window reports new data.
    bool waitForAnalysedAudio()
    {
        return TestSupport::waitUntil([&] {
            BufferManager* manager = controller_->getBufferManagerInstance();
            return manager && manager->mNewFFTDataCount() > 0;
        });
    }

    /// The averaged spectrum of the window (N/2 levels in dB).
    std::vector<float> readSpectrum()
    {
        BufferManager* manager = controller_->getBufferManagerInstance();
        std::vector<float> levels(manager->mFFTInputBufferLen() / 2);
        manager->ReadSpectrum(levels.data(), controller_->mathParams());
        return levels;
    }

    /// Frequency of the loudest bin of a spectrum, in Hz.
    static double peakFrequency(const std::vector<float>& levels)
    {
        const auto peak = std::max_element(levels.begin() + 1, levels.end());
        return double(peak - levels.begin()) * 22050.0 / double(levels.size());
    }

    static QString tempPath(const QString& name) { return QDir::tempPath() + QLatin1Char('/') + name; }

    // Destroyed before the sink, so the capture stream goes before its source.
    PulseTestSink sink_{QStringLiteral("controller")};
    std::unique_ptr<SAudioController> controller_;

    void TearDown() override { controller_.reset(); }
};
