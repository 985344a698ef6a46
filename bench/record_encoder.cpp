// Cost of encoding one second of the record's audio, on a steady tone and on pink-ish noise:
// BM_StereoAtBitRate (a stereo encoding of two equal channels at 128 kbit/s, as a record of a
// mono input would be without pairing) against BM_MonoAsStereo (the record's encoder: the one
// channel coded once, at a constant quality, sent in both channels). Each iteration encodes
// 44100 frames; the counter "kbit/s" is the coded stream's rate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/AacEncoder.h"

namespace {

constexpr int kSampleRate = 44100;

enum Input { Tone, Noise };

std::vector<float> oneSecondOf(Input input)
{
    std::vector<float> samples(kSampleRate);
    std::mt19937 random(11);
    std::normal_distribution<float> gaussian(0.0f, 0.05f);
    float lowPassed = 0;
    for (size_t n = 0; n < samples.size(); ++n) {
        if (input == Tone) {
            samples[n] = float(0.5 * std::sin(2 * std::numbers::pi * 1000 * double(n) / kSampleRate));
        } else {
            lowPassed = 0.9f * lowPassed + gaussian(random);  // tilted towards the bass, as a room is
            samples[n] = lowPassed;
        }
    }
    return samples;
}

/// Encodes one second of `frames` (interleaved in the encoder's input channels) per iteration.
void encodeSeconds(benchmark::State& state, AacEncoder& encoder, const std::vector<float>& frames)
{
    int64_t bytes = 0;
    const AacEncoder::PacketSink count = [&](const uint8_t*, int size) {
        bytes += size;
        return true;
    };
    for (auto _ : state)
        encoder.encode(frames.data(), kSampleRate, count);
    state.counters["kbit/s"] = benchmark::Counter(double(bytes) * 8 / 1000 / double(state.iterations()));
}

void BM_StereoAtBitRate(benchmark::State& state)
{
    const std::vector<float> mono = oneSecondOf(Input(state.range(0)));
    std::vector<float> stereo(mono.size() * 2);
    for (size_t n = 0; n < mono.size(); ++n)
        stereo[2 * n] = stereo[2 * n + 1] = mono[n];
    const auto encoder = AacEncoder::create(kSampleRate, 2, 128000);
    encodeSeconds(state, *encoder, stereo);
}

void BM_MonoAsStereo(benchmark::State& state)
{
    const auto encoder = AacEncoder::createMonoAsStereo(kSampleRate);
    encodeSeconds(state, *encoder, oneSecondOf(Input(state.range(0))));
}

}  // namespace

BENCHMARK(BM_StereoAtBitRate)->ArgName("noise")->Arg(Tone)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonoAsStereo)->ArgName("noise")->Arg(Tone)->Arg(Noise)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
