// Cost of the spectrum road on the main thread, next to a bare FFTW transform of the same size:
// BM_BareFFT (fftwf r2c alone), BM_ReadSpectrum (window, FFT, dB, 15-frame average) and
// BM_DisplayTick (one whole display tick without drawing: ReadSpectrum plus calibration,
// weighted levels, full-octave levels, holds, peaks and the peak dictionaries the delegate
// receives, on the logarithmic scale) and BM_DisplayTickSixthOctave (the same tick on the
// one-sixth-octave scale, which also sums the bins' power into the 60 bars). Each tick iteration
// also appends one 220-frame slice, as the audio thread would, so that the tick has new data to
// read.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/calibration/LinearCalibration.h"
#include "engine/fft/BufferManager.h"
#include "engine/spectrum/SpectrumAnalysis.h"

namespace {

std::vector<float> noise(size_t frames)
{
    std::mt19937 random(7);
    std::normal_distribution<float> gaussian(0.0f, 0.1f);
    std::vector<float> samples(frames);
    for (float& s : samples)
        s = gaussian(random);
    return samples;
}

QVariantList profileCurve()
{
    QVariantList points;
    int volume = -3;
    for (double frequency : {30.0, 60.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0, 20000.0})
        points.append(QVariantMap{{QStringLiteral("frequency"), frequency}, {QStringLiteral("volume"), volume++}});
    return points;
}

void BM_BareFFT(benchmark::State& state)
{
    const int n = int(state.range(0));
    float* in = fftwf_alloc_real(size_t(n));
    fftwf_complex* out = fftwf_alloc_complex(size_t(n / 2 + 1));
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    const std::vector<float> samples = noise(size_t(n));
    std::copy(samples.begin(), samples.end(), in);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}

void BM_ReadSpectrum(benchmark::State& state)
{
    const uint32_t n = uint32_t(state.range(0));
    BufferManager manager(n);
    const std::vector<float> samples = noise(n);
    manager.CopyAudioDataToFFTInputBuffer(samples.data(), n);
    std::vector<float> out(n / 2);
    for (auto _ : state) {
        manager.ReadSpectrum(out.data(), MathParams{MathParams::Hann, int32_t(n)});
        benchmark::DoNotOptimize(out.data());
    }
}

void displayTicks(benchmark::State& state, int scaleType)
{
    const uint32_t n = uint32_t(state.range(0));
    BufferManager manager(n);
    const std::vector<float> samples = noise(n);
    manager.CopyAudioDataToFFTInputBuffer(samples.data(), n);
    SpectrumAnalysis analysis;
    analysis.setScaleType(scaleType);
    analysis.setHoldMaximum(true);
    analysis.setCurrentCalibration(std::make_shared<LinearCalibration>(profileCurve()));
    for (auto _ : state) {
        manager.CopyAudioDataToFFTInputBuffer(samples.data(), 220);
        analysis.processTick(&manager, MathParams::Hann);
        benchmark::DoNotOptimize(analysis.peakDictionaries());
        benchmark::DoNotOptimize(analysis.weightedLevels());
    }
}

void BM_DisplayTick(benchmark::State& state)
{
    displayTicks(state, SpectrumAnalysis::Logarithmic);
}

void BM_DisplayTickSixthOctave(benchmark::State& state)
{
    displayTicks(state, SpectrumAnalysis::SixthOctave);
}

constexpr int64_t kSizes[] = {512, 2048, 4096, 16384};

/// The sizes, and the fastest repetition as a statistic: on a shared machine the minimum is
/// the least disturbed measurement (run with --benchmark_repetitions=10).
void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int64_t n : kSizes)
        benchmark->Arg(n);
    benchmark->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });
}

}  // namespace

BENCHMARK(BM_BareFFT)->Apply(sizes);
BENCHMARK(BM_ReadSpectrum)->Apply(sizes);
BENCHMARK(BM_DisplayTick)->Apply(sizes);
BENCHMARK(BM_DisplayTickSixthOctave)->Apply(sizes);

BENCHMARK_MAIN();
