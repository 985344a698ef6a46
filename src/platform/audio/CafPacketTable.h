#pragma once
#include <QString>

#include <cstdint>
#include <optional>

// The frame counts of a CAF file's packet table ("pakt" chunk): how many decoded frames are the
// encoder's lead-in (priming, e.g. 1024 for AAC), how many are real audio (valid) and how many
// pad the last packet (remainder). Decoding a compressed CAF gives priming + valid + remainder
// frames; only the valid ones, after the priming, are the recording.
//
// Threads: any (it reads the file on the calling thread).
struct CafPacketTable {
    int64_t validFrames = 0;
    int32_t primingFrames = 0;
    int32_t remainderFrames = 0;

    /// The packet table of the CAF file at `path`; none when the file is not a CAF, has no
    /// packet table, or the table is cut short.
    static std::optional<CafPacketTable> read(const QString& path);
};
