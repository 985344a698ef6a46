#pragma once
#include <complex>
#include <cstddef>

// Forward real-to-complex FFT of one fixed size over FFTW3 single precision.
//
// Plans are made once per size for the life of the process and shared by every RealFFT of that
// size; making a plan is serialised under a process-wide mutex because the FFTW planner is not
// thread-safe. Plans are estimated (FFTW_ESTIMATE), never timed: timing candidate algorithms
// (FFTW_MEASURE) would stall the calling thread, the main thread, for hundreds of milliseconds
// on the first use of each size, for a gain of microseconds per transform at these sizes. The
// result is the same transform within float rounding. Construct on any thread but the audio
// thread (planning allocates).
//
// One RealFFT instance owns its aligned input and output arrays; use it from one thread at a time.
class RealFFT {
public:
    /// `size`: a power of two >= 2.
    explicit RealFFT(size_t size);
    ~RealFFT();

    RealFFT(const RealFFT&) = delete;
    RealFFT& operator=(const RealFFT&) = delete;

    size_t size() const { return size_; }

    /// The `size` real input samples; execute() leaves them unchanged.
    float* input() { return input_; }
    const float* input() const { return input_; }

    /// The size/2 + 1 complex outputs of the last execute(): X[k] = sum_n x[n] e^(-2 pi i k n / size),
    /// unnormalised (DC at 0, Nyquist at size/2).
    const std::complex<float>* output() const { return output_; }

    /// Transforms input() into output(). Allocates nothing.
    void execute();

private:
    size_t size_;
    float* input_;
    std::complex<float>* output_;
    void* plan_;  // fftwf_plan, owned by the process-wide plan cache
};
