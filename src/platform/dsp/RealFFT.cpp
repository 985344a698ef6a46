#include "platform/dsp/RealFFT.h"

#include <fftw3.h>

#include <map>
#include <mutex>
#include <new>

namespace {

// Plans live for the whole process: one per size, made on first use.
std::mutex plannerMutex;
std::map<size_t, fftwf_plan>& planCache()
{
    static std::map<size_t, fftwf_plan> cache;
    return cache;
}

fftwf_plan planForSize(size_t size)
{
    std::lock_guard lock(plannerMutex);
    auto& cache = planCache();
    if (auto it = cache.find(size); it != cache.end())
        return it->second;
    // The plan is made on scratch arrays of the same (SIMD) alignment that fftwf_malloc gives
    // every RealFFT, so it applies to all of them.
    float* in = fftwf_alloc_real(size);
    fftwf_complex* out = fftwf_alloc_complex(size / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(int(size), in, out, FFTW_ESTIMATE);
    fftwf_free(in);
    fftwf_free(out);
    if (!plan)
        throw std::bad_alloc();
    cache.emplace(size, plan);
    return plan;
}

}  // namespace

RealFFT::RealFFT(size_t size)
    : size_(size)
    , input_(fftwf_alloc_real(size))
    , output_(reinterpret_cast<std::complex<float>*>(fftwf_alloc_complex(size / 2 + 1)))
    , plan_(planForSize(size))
{
    std::fill(input_, input_ + size_, 0.0f);
    std::fill(output_, output_ + size_ / 2 + 1, std::complex<float>{});
}

RealFFT::~RealFFT()
{
    fftwf_free(input_);
    fftwf_free(output_);
}

void RealFFT::execute()
{
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(plan_), input_,
                          reinterpret_cast<fftwf_complex*>(output_));
}
