#pragma once
#include <QString>

#include <functional>

// Completes a CAF file of AAC packets that was cut short: its writer never wrote the packet
// table ("pakt"), because the disk filled, the app was killed or the power went. Without the
// table no reader can split the data into packets, so the whole recording would be lost.
//
// The packets are found again by decoding the data chunk: FFmpeg's AAC decoder takes one raw
// packet at a time out of a run of packets and reports, with each frame, how many bytes were
// left before it (AVFrame::pkt_size), so consecutive frames give each packet's size. Every size
// is checked to be one AAC packet's before anything is written. The completed file (the
// header with its data size, the whole packets without an incomplete last one, a packet table)
// is written beside the original as "<path>.completing", decoded back from start to end, and
// only then renamed over the original: a disk without room for the copy, or a copy that does
// not read back, leaves the original as it was for a later try. A file still open for writing
// (CafWriter holds an exclusive lock on it) is left alone.
//
// A process killed while it writes the copy leaves "<path>.completing" beside the untouched
// original; removeLeftoverCopies() clears such copies at the next start.
//
// Threads: repairIfCutShort() on any but the main thread (it blocks on the disk and decodes the
// whole file twice, seconds per hour of audio). Repairs of one file run one at a time; repairs of
// different files do not wait for each other. The other functions are cheap, for any thread.
namespace CafRepair {

enum class Outcome {
    NotNeeded,  ///< not a CAF, a complete CAF, or one being written now
    Repaired,   ///< the packet table was rebuilt and written
    Failed,     ///< cut short but not repairable (logged): unreadable data or the disk refused
};

/// Whether `path` is a CAF of AAC packets without a packet table (or being written now): reads
/// only its chunk headers, so it is cheap enough for any thread.
bool isCutShort(const QString& path);

/// Checks `path` and repairs it when it is a CAF of AAC packets without a packet table.
Outcome repairIfCutShort(const QString& path);

/// The completed copy's path while `path` is being completed: "<path>.completing".
QString completingCopyPath(const QString& path);

/// Removes every "<file>.completing" in `directory` that no repair of this process is writing:
/// the leftover of a process that ended during a completion. The originals stay as they are (a
/// copy only ever replaces its original by a rename once it reads back whole); a cut original is
/// completed again from the start. Answers how many copies were removed (each logged).
int removeLeftoverCopies(const QString& directory);

/// Called by repairIfCutShort() while it holds a cut file, before it reads the packets: tests
/// slow a completion down with it, or count the attempts. Empty by default.
void setRepairHookForTesting(std::function<void(const QString& path)> hook);

}  // namespace CafRepair
