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
// A stereo stream of a mono input (createMonoAsStereo()) encodes the one channel once and sends
// it in both channels of each packet (AacChannelPair): what a stereo encoding of two equal
// channels gives, for half the encoder's work. It is coded at a constant quality (FFmpeg's
// default quantiser quality) rather than a bit rate: at a bit rate the encoder codes a packet
// again, up to six times, while it falls short of the rate, which audio that needs few bits
// (a steady tone) always does; at a constant quality each packet is coded once. On noise-like
// input both give about 65-70 kbit/s per channel.
//
// Threads: one thread at a time (it allocates); never the audio thread.
class AacEncoder {
public:
    /// Answers false to stop encoding (the sink could not store the packet).
    using PacketSink = std::function<bool(const uint8_t* data, int size)>;

    /// Answers null (logged) when FFmpeg has no AAC encoder or refuses the format.
    static std::unique_ptr<AacEncoder> create(int sampleRate, int channels, int bitRate);
    /// A two-channel stream, at a constant quality, whose channels both carry the mono input
    /// given to encode().
    static std::unique_ptr<AacEncoder> createMonoAsStereo(int sampleRate);
    ~AacEncoder();
    AacEncoder(const AacEncoder&) = delete;
    AacEncoder& operator=(const AacEncoder&) = delete;

    /// The MPEG-4 AudioSpecificConfig that decoders need before the first packet.
    QByteArray audioSpecificConfig() const;
    int framesPerPacket() const;
    int primingFrames() const;
    /// The stream's bit rate, all channels together; 0 for a constant quality (a variable rate).
    int bitRate() const;
    /// Frames given to encode() so far.
    uint64_t inputFrames() const { return inputFrames_; }

    /// Encodes `frames` frames of the input's channels (one for createMonoAsStereo()). Answers false (logged) when encoding or the sink failed.
    bool encode(const float* interleaved, uint32_t frames, const PacketSink& sink);
    /// Encodes the last partial packet and drains the encoder.
    bool flush(const PacketSink& sink);

private:
    AacEncoder() = default;
    /// `bitRate` 0: a constant quality.
    static std::unique_ptr<AacEncoder> open(int sampleRate, int channels, int bitRate, bool noiseSubstitution);
    bool send(const AVFrame* frame, const PacketSink& sink);

    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int channels_ = 0;      // of the input
    bool pairMono_ = false;  // each mono packet goes out as a channel pair
    bool constantQuality_ = false;
    int filled_ = 0;  // frames gathered in frame_
    int64_t nextPts_ = 0;
    uint64_t inputFrames_ = 0;
};
