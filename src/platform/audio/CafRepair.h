#pragma once
#include <QString>

// Completes a CAF file of AAC packets that was cut short: its writer never wrote the packet
// table ("pakt"), because the disk filled, the app was killed or the power went. Without the
// table no reader can split the data into packets, so the whole recording would be lost.
//
// The packets are found again by decoding the data chunk: FFmpeg's AAC decoder takes one raw
// packet at a time out of a run of packets and reports, with each frame, how many bytes were
// left before it (AVFrame::pkt_size), so consecutive frames give each packet's size. The file
// then gets its data size and a packet table, and an incomplete last packet is cut off: the
// audio up to the cut plays again. A file still open for writing (CafWriter holds an exclusive
// lock on it) is left alone.
//
// Threads: any; repairs run one at a time. Blocks on the disk and decodes the whole file.
namespace CafRepair {

enum class Outcome {
    NotNeeded,  ///< not a CAF, a complete CAF, or one being written now
    Repaired,   ///< the packet table was rebuilt and written
    Failed,     ///< cut short but not repairable (logged): unreadable data or the disk refused
};

/// Checks `path` and repairs it when it is a CAF of AAC packets without a packet table.
Outcome repairIfCutShort(const QString& path);

}  // namespace CafRepair
