/*
 * Writes FFmpeg output through a file descriptor of its own. create() opens the file and wraps it
 * in an AVIOContext whose write and seek callbacks reach the descriptor through the opaque `this`.
 * close() flushes, frees the context and closes the descriptor, and the destructor calls close().
 */
#include "platform/camera/ExclusiveFileOutput.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kExclusiveOutputBufferBytes = 64 * 1024;
}  // namespace

ExclusiveFileOutput::~ExclusiveFileOutput()
{
    close();
}

int ExclusiveFileOutput::create(const QByteArray& path)
{
    // A second create() without a close() is refused, and the open file is left as it is.
    if (fd_ >= 0)
        return AVERROR(EBUSY);
    fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return AVERROR(errno);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kExclusiveOutputBufferBytes));
    // Write flag 1 makes the context an output, and no read callback is given.
    io_ = buffer ? avio_alloc_context(buffer, kExclusiveOutputBufferBytes, 1, this, nullptr, &writePacket, &seek) : nullptr;
    if (!io_) {
        av_free(buffer);
        ::close(fd_);
        fd_ = -1;
        return AVERROR(ENOMEM);
    }
    return 0;
}

int ExclusiveFileOutput::close()
{
    int status = 0;
    if (io_) {
        avio_flush(io_);
        // The flush's error is read before the context is freed; a failing ::close() replaces only
        // a success.
        status = io_->error;
        // avio_context_free() leaves the buffer to the caller, so it is freed here first.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && status >= 0)
            status = AVERROR(errno);
        fd_ = -1;
    }
    return status;
}

int ExclusiveFileOutput::writePacket(void* opaque, uint8_t* buffer, int size)
{
    const int fd = static_cast<ExclusiveFileOutput*>(opaque)->fd_;
    int written = 0;
    // Loops until the whole buffer is written: a short write continues, EINTR retries, and a
    // zero-byte write becomes EIO so the loop cannot spin.
    while (written < size) {
        const ssize_t n = ::write(fd, buffer + written, size_t(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? AVERROR(errno) : AVERROR(EIO);
        written += int(n);
    }
    return written;
}

int64_t ExclusiveFileOutput::seek(void* opaque, int64_t offset, int whence)
{
    const int fd = static_cast<ExclusiveFileOutput*>(opaque)->fd_;
    // AVSEEK_SIZE asks for the file's size, answered by fstat without moving the position; the
    // AVSEEK_FORCE bit is masked off before lseek.
    if (whence & AVSEEK_SIZE) {
        struct stat status{};
        return ::fstat(fd, &status) == 0 ? int64_t(status.st_size) : AVERROR(errno);
    }
    const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : int64_t(position);
}
