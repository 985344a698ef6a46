// Cost of drawing one frame of the spectrum plot on the main thread.
// BM_DrawFrame, per mode and drawable size (1024 x 400 and 2048 x 1536 pixels): rebuilding the
// vertex lists from the last analysis, building the graph frame and painting it with QPainter
// into an image like the widget's backing store (cleared first). The spectrogram frame renders
// one new column and paints every column. The analysis itself (one display tick without
// drawing) is measured in bench/spectrum.
// BM_ContainerFrame: one display tick (analysis included) and the whole container repainted
// at 1024 x 400 points: axes, labels, grid, frame and the plot.
// The spectrum is pink-ish noise at N = 4096 in the application's style: filled line, held
// maximum with its translucent fill, opaque bars with planks.
// Target: at most 4 ms per frame at 1024 x 400, so the 24 Hz tick stays well under a tenth of
// one core.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <vector>

#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/SpectrumPainter.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "../tests/support/PinkNoise.h"
#include "engine/spectrum/drawing/SpectrogramColumns.h"
#include "engine/spectrum/drawing/SpectrogramPalette.h"
#include "engine/spectrum/drawing/SpectrumGraphFrame.h"
#include "engine/spectrum/drawing/SpectrumPlotGeometry.h"

namespace {

constexpr uint32_t kFrameSize = 4096;

enum Mode { Line, Spline, OctaveBars, ThirdOctaveBars, SixthOctaveBars, Spectrogram };

int scaleTypeOf(Mode mode)
{
    switch (mode) {
    case OctaveBars:
        return SpectrumAnalysis::FullOctave;
    case ThirdOctaveBars:
        return SpectrumAnalysis::ThirdOctave;
    case SixthOctaveBars:
        return SpectrumAnalysis::SixthOctave;
    default:
        return SpectrumAnalysis::Logarithmic;
    }
}

/// The application's plot style (snmSpectrum): opaque bars and spectrum fill, a thin grey held
/// maximum over a translucent white fill.
SpectrumStyle applicationStyle()
{
    SpectrumStyle style;
    style.barsColor = style.maxBarColor = QColor(0xC9, 0x36, 0x42);
    style.planchesColor = QColor(0x92, 0x92, 0x95);
    style.mainFillColor = QColor(0xBD, 0x35, 0x41);
    style.mainChartColor = Qt::white;
    style.supportChartColor = QColor(0x96, 0x96, 0x99);
    style.supportFillColor = QColor(255, 255, 255, 51);
    style.mainChartWidth = 2;
    style.supportChartWidth = 1;
    return style;
}

/// An analysis that has seen a few ticks of pink noise.
void analyse(SpectrumAnalysis& analysis, BufferManager& manager)
{
    const std::vector<float> samples = TestSupport::pinkNoise(kFrameSize * 8);
    for (size_t start = 0; start + kFrameSize <= samples.size(); start += kFrameSize / 2) {
        manager.CopyAudioDataToFFTInputBuffer(samples.data() + start, kFrameSize);
        analysis.processTick(&manager, MathParams::Hann);
    }
}

void BM_DrawFrame(benchmark::State& state)
{
    const Mode mode = Mode(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));

    BufferManager manager(kFrameSize);
    SpectrumAnalysis analysis;
    analysis.setScaleType(scaleTypeOf(mode));
    analysis.setHoldMaximum(true);
    analyse(analysis, manager);

    SpectrumPlotGeometry geometry(analysis);
    geometry.setBackingSize(width, height);
    SpectrumGraphFrame frame;
    SpectrumPainter painter;
    SpectrogramPalette palette(std::vector<SpectrogramPalette::Stop>{{0, QColor(0, 0, 0, 0)},
                                                                     {0.333, QColor::fromRgbF(0.7, 0, 0)},
                                                                     {0.667, QColor::fromRgbF(0, 0, 1)},
                                                                     {1.0, QColor::fromRgbF(0, 1, 1)}});
    SpectrogramColumns columns;
    if (mode == Spectrogram && !columns.setUp(width, height, palette)) {
        state.SkipWithError("no memory for the spectrogram");
        return;
    }
    QImage backingStore(width, height, QImage::Format_ARGB32_Premultiplied);
    const SpectrumStyle style = applicationStyle();

    SpectrumGraphFrame::Input input;
    input.backingWidth = width;
    input.backingHeight = height;
    input.scaleType = analysis.scaleType();
    input.graphType = mode == Line || mode == Spline || mode == Spectrogram ? 0 : 1;
    input.needFill = true;
    input.holdMaximum = true;
    input.isMaxReady = true;
    input.mainData = &geometry.mainData();
    input.maxesData = &geometry.maxesData();
    input.minsData = &geometry.minsData();

    for (auto _ : state) {
        backingStore.fill(Qt::transparent);
        QPainter target(&backingStore);
        if (mode == Spectrogram) {
            const std::vector<float>& bins = analysis.sonogramData();
            columns.renderColumn(bins.data(), bins.size(), analysis.scaleType(), palette);
            SpectrumPainter::useDrawablePixels(target, 1.0);
            SpectrumPainter::paintSpectrogram(target, columns);
        } else {
            geometry.rebuildVertexLists(mode == Spline);
            frame.build(input, style);
            SpectrumPainter::useDrawableCoordinates(target, 1.0, height);
            painter.paintGraph(target, frame);
        }
        target.end();
        benchmark::DoNotOptimize(backingStore.constBits());
    }
}

/// The whole on-screen frame of the application's container at 1024 x 400 points (device pixel
/// ratio 1): its axes, grid and frame, then the plot over them, after one display tick.
void BM_ContainerFrame(benchmark::State& state)
{
    const Mode mode = Mode(state.range(0));
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.resize(1024, 400);
    spectrum.setMathParams({MathParams::Hann, int32_t(kFrameSize)});
    spectrum.setScaleType(scaleTypeOf(mode));
    spectrum.setGraphType(mode == OctaveBars || mode == ThirdOctaveBars || mode == SixthOctaveBars ? 1 : 0);
    spectrum.spectrumView()->setNeedSpline(mode == Spline);
    if (mode == Spectrogram)
        spectrum.setSonogramMode(QSizeF(0, 0));
    else
        spectrum.setGraphMode();

    UISpectrumView& plot = *spectrum.spectrumView();
    BufferManager& manager = *plot.audioController()->getBufferManagerInstance();
    const std::vector<float> samples = TestSupport::pinkNoise(kFrameSize * 2);
    QImage screen(spectrum.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        manager.CopyAudioDataToFFTInputBuffer(samples.data(), kFrameSize);
        plot.invalidate();
        screen.fill(Qt::black);
        spectrum.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void modesAndSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"mode", "width", "height"});
    for (int mode = Line; mode <= Spectrogram; ++mode) {
        benchmark->Args({mode, 1024, 400});
        benchmark->Args({mode, 2048, 1536});
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_DrawFrame)->Apply(modesAndSizes);
BENCHMARK(BM_ContainerFrame)->ArgName("mode")->DenseRange(Line, Spectrogram)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
