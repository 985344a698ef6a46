#pragma once
#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// FFmpeg's AAC-LC encoder fed with interleaved 32-bit float frames, clipped to full scale
// (non-finite samples become silence, which the encoder would refuse). Input is gathered into
// packets of framesPerPacket() frames; each encoded packet goes to the caller's sink as soon as
// the encoder gives it out. The first primingFrames() decoded frames are the encoder's delay.
//
// Threads: one thread at a time (it allocates); never the audio thread.
class AacEncoder {
public:
    /// Answers false to stop encoding (the sink could not store the packet).
    using PacketSink = std::function<bool(const uint8_t* data, int size)>;

    /// Answers null (logged) when FFmpeg has no AAC encoder or refuses the format.
    static std::unique_ptr<AacEncoder> create(int sampleRate, int channels, int bitRate);
    ~AacEncoder();
    AacEncoder(const AacEncoder&) = delete;
    AacEncoder& operator=(const AacEncoder&) = delete;

    /// The MPEG-4 AudioSpecificConfig that decoders need before the first packet.
    QByteArray audioSpecificConfig() const;
    int framesPerPacket() const;
    int primingFrames() const;
    int bitRate() const;
    /// Frames given to encode() so far.
    uint64_t inputFrames() const { return inputFrames_; }

    /// Encodes `frames` frames. Answers false (logged) when encoding or the sink failed.
    bool encode(const float* interleaved, uint32_t frames, const PacketSink& sink);
    /// Encodes the last partial packet and drains the encoder.
    bool flush(const PacketSink& sink);

private:
    AacEncoder() = default;
    bool send(const AVFrame* frame, const PacketSink& sink);

    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int channels_ = 0;
    int filled_ = 0;  // frames gathered in frame_
    int64_t nextPts_ = 0;
    uint64_t inputFrames_ = 0;
};
