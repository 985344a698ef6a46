#include "platform/audio/AacChannelPair.h"

#include <optional>

namespace {
// Syntactic element ids of a raw data block (ISO/IEC 14496-3, 4.4.2.1).
constexpr uint32_t kSingleChannelElement = 0;
constexpr uint32_t kChannelPairElement = 1;
constexpr uint32_t kFillElement = 6;
constexpr uint32_t kEndElement = 7;
constexpr uint32_t kEightShortSequence = 2;

/// Reads a byte buffer most significant bit first; reading past the end fails.
class BitReader {
public:
    BitReader(const uint8_t* data, int size)
        : data_(data)
        , bits_(int64_t(size) * 8)
    {
    }
    std::optional<uint32_t> read(int count)
    {
        if (position_ + count > bits_)
            return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++position_)
            value = (value << 1) | bitAt(position_);
        return value;
    }
    bool skip(int64_t count)
    {
        position_ += count;
        return position_ <= bits_;
    }
    uint32_t bitAt(int64_t position) const { return (data_[position / 8] >> (7 - position % 8)) & 1u; }
    int64_t position() const { return position_; }
    int64_t size() const { return bits_; }

private:
    const uint8_t* data_;
    int64_t bits_;
    int64_t position_ = 0;
};

/// Appends bits most significant first; the last byte is padded with zeros.
class BitWriter {
public:
    void write(int count, uint32_t value)
    {
        for (int i = count - 1; i >= 0; --i)
            writeBit((value >> i) & 1u);
    }
    void copy(const BitReader& source, int64_t from, int64_t to)
    {
        for (int64_t at = from; at < to; ++at)
            writeBit(source.bitAt(at));
    }
    QByteArray bytes() const { return bytes_; }

private:
    void writeBit(uint32_t bit)
    {
        if (used_ % 8 == 0)
            bytes_.append('\0');
        if (bit)
            bytes_.back() = char(uint8_t(bytes_.back()) | (0x80u >> (used_ % 8)));
        ++used_;
    }
    QByteArray bytes_;
    int64_t used_ = 0;
};

/// The bit position just after the last element (the end element followed by zero padding), or
/// −1 when the frame does not end with an end element.
int64_t endElementStart(const BitReader& frame)
{
    int64_t last = frame.size() - 1;
    while (last >= 0 && frame.bitAt(last) == 0)
        --last;
    if (last < 2)
        return -1;
    for (int64_t at = last - 2; at <= last; ++at) {
        if (frame.bitAt(at) == 0)
            return -1;
    }
    return last - 2;
}
}  // namespace

QByteArray AacChannelPair::fromSingleChannelFrame(const uint8_t* frame, int size)
{
    BitReader in(frame, size);
    BitWriter out;
    const int64_t end = endElementStart(in);
    if (end < 0)
        return {};

    // Fill elements before the channel (FFmpeg's encoder names itself in one now and then).
    std::optional<uint32_t> id;
    for (;;) {
        const int64_t elementStart = in.position();
        id = in.read(3);
        if (!id || *id != kFillElement)
            break;
        std::optional<uint32_t> count = in.read(4);
        if (count && *count == 15) {
            const std::optional<uint32_t> escape = in.read(8);
            count = escape ? std::optional<uint32_t>(*count + *escape - 1) : std::nullopt;
        }
        if (!count || !in.skip(int64_t(*count) * 8) || in.position() > end)
            return {};
        out.copy(in, elementStart, in.position());
    }
    if (!id || *id != kSingleChannelElement)
        return {};

    const std::optional<uint32_t> tag = in.read(4);
    const std::optional<uint32_t> globalGain = in.read(8);
    // ics_info: reserved bit, window sequence, window shape, then for eight short windows the
    // last band (4 bits) and the grouping (7), else the last band (6) and the predictor flag,
    // which AAC-LC never sets.
    const int64_t icsInfoStart = in.position();
    const std::optional<uint32_t> reserved = in.read(1);
    const std::optional<uint32_t> windowSequence = in.read(2);
    if (!tag || !globalGain || !reserved || !windowSequence || !in.skip(1))
        return {};
    if (*windowSequence == kEightShortSequence) {
        if (!in.skip(4 + 7))
            return {};
    } else {
        const bool sizeRead = in.skip(6);
        const std::optional<uint32_t> predictor = in.read(1);
        if (!sizeRead || !predictor || *predictor != 0)
            return {};
    }
    const int64_t icsInfoEnd = in.position();
    if (icsInfoEnd > end)
        return {};

    out.write(3, kChannelPairElement);
    out.write(4, *tag);
    out.write(1, 1);  // common window
    out.copy(in, icsInfoStart, icsInfoEnd);
    out.write(2, 0);  // no mid/side coding: each channel is the channel as coded
    for (int channel = 0; channel < 2; ++channel) {
        out.write(8, *globalGain);
        out.copy(in, icsInfoEnd, end);
    }
    out.write(3, kEndElement);
    return out.bytes();
}

QByteArray AacChannelPair::withChannelConfiguration(const QByteArray& audioSpecificConfig, int channels)
{
    // audioObjectType (5 bits; 31 escapes), samplingFrequencyIndex (4 bits; 15 escapes to 24
    // more), channelConfiguration (4 bits).
    const auto* bytes = reinterpret_cast<const uint8_t*>(audioSpecificConfig.constData());
    BitReader in(bytes, int(audioSpecificConfig.size()));
    const std::optional<uint32_t> objectType = in.read(5);
    const std::optional<uint32_t> frequencyIndex = in.read(4);
    if (!objectType || *objectType == 31 || !frequencyIndex || *frequencyIndex == 15 || !in.skip(4) || channels < 1 || channels > 7)
        return {};
    BitWriter out;
    out.copy(in, 0, 9);
    out.write(4, uint32_t(channels));
    out.copy(in, 13, in.size());
    return out.bytes();
}
