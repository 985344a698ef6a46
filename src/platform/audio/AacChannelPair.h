#pragma once
#include <QByteArray>

#include <cstdint>

// Turns a raw AAC-LC frame of one channel into a frame of two channels that both carry it.
//
// The input is what FFmpeg's AAC encoder gives out for mono: optional fill elements, one single
// channel element (SCE), the end element. The output puts the fill elements back unchanged and
// replaces the SCE with a channel pair element (CPE) with a common window and no mid/side
// coding, whose two channel streams are copies of the SCE's: every decoder gives out the same
// samples in both channels. Nothing is decoded or coded again; the channel stream's bits are
// copied as they are, and only the small ics_info header is read to find where they start.
//
// This is how a stereo record of a mono input costs one channel's encoding instead of two.
namespace AacChannelPair {

/// The frame as a channel pair, or an empty array when `frame` is not a one-channel AAC-LC frame
/// of the shape above.
QByteArray fromSingleChannelFrame(const uint8_t* frame, int size);

/// `audioSpecificConfig` with its channel configuration set to `channels` (1..7). Answers an
/// empty array when the config's audio object type or sampling frequency are escaped (never so
/// for AAC-LC at a standard rate), so the channel field's place is unknown.
QByteArray withChannelConfiguration(const QByteArray& audioSpecificConfig, int channels);

}  // namespace AacChannelPair
