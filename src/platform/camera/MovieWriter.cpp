/*
 * Records a fragmented MOV movie with H.264 pictures and optional mono AAC sound. start() builds
 * the encoders, writes the header and launches a worker thread. Callers queue converted frames
 * under the mutex, and the audio thread pushes samples into a ring, placed by the timeline. The
 * worker encodes queued frames, then feeds sound only up to the newest picture. finish() makes the
 * worker wait a bounded time for late sound, pad with silence, drain the encoders and write the
 * trailer before the completion runs. cancel() stops the worker and drops the encoders.
 */
#include "platform/camera/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QLoggingCategory>

#include <chrono>
#include <limits>
#include <vector>

#include "platform/audio/AacEncoder.h"
#include "platform/audio/AudioSlice.h"
#include "platform/audio/FfmpegError.h"
#include "platform/camera/ExclusiveFileOutput.h"

Q_LOGGING_CATEGORY(lcMovieWriter, "sonarium.camera.writer")

namespace {
// 90 kHz time base: a frame 1/30 s after time zero (33,333,333 ns) rounds to pts 3000.
constexpr AVRational kMovieVideoTimeBase{1, 90000};
// At most 8 frames wait for the worker; further frames are only counted as dropped, so a slow
// encoder cannot grow the queue.
constexpr size_t kMovieFrameQueueLimit = 8;
// The ring holds four seconds of mono samples (176,400 at 44100 Hz); sound waits there until time
// zero is known.
constexpr int kMovieAudioRingSeconds = 4;
// Sound moves in chunks of up to 4096 samples, which also sizes the silence buffer.
constexpr size_t kMovieAudioChunk = 4096;
// The worker wakes at least every 10 ms even without frames, so sound keeps flowing between
// pictures.
constexpr auto kMovieWriterPoll = std::chrono::milliseconds(10);
}  // namespace

/// The FFmpeg state of one movie; used only by the thread that owns the writer's work.
struct MovieWriter::Encoders {
    ExclusiveFileOutput output;  // the muxer's pb while the file is open
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    std::unique_ptr<AacEncoder> audio;
    // Starts below any pts, so the first frame always passes the rising-pts check.
    int64_t lastVideoPts = std::numeric_limits<int64_t>::min();
    // The packet count from which each audio pts is derived.
    int64_t audioPacketsWritten = 0;
    int64_t audioSamplesToSkip = -1; // −1 until the first sound arrives
    uint64_t audioSamplesPopped = 0; // taken from the ring so far
    int64_t audioSamplesEncoded = 0; // on the movie's time line, silence included
    int64_t audioSilencePending = 0; // silence placed before the sound still in the ring
    std::vector<float> audioChunk = std::vector<float>(kMovieAudioChunk);
    const std::vector<float> audioSilence = std::vector<float>(kMovieAudioChunk, 0.0f);
    bool headerWritten = false;
    bool videoStarted = false;  // the first picture was written: time zero is final

    ~Encoders()
    {
        avformat_free_context(format);  // leaves the output alone: it is closed after this
        avcodec_free_context(&video);
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
    }
};

MovieWriter::MovieWriter(Settings settings)
    : settings_(std::move(settings)),
      audioRing_(size_t(settings_.audioSampleRate) * kMovieAudioRingSeconds),
      audioTimeline_(settings_.audioSampleRate)
{
}

MovieWriter::~MovieWriter()
{
    cancel();
}

bool MovieWriter::start(int64_t startNs, QString* error)
{
    // Each refusal logs, reports through `error` when one is given and drops the half-built
    // encoders. state_ stays Idle, so start() may be tried again.
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = reason;
        qCWarning(lcMovieWriter).noquote() << "Cannot start the movie" << settings_.path << ":" << reason;
        encoders_.reset();
        return false;
    };
    if (state_ != State::Idle)
        return refuse(QStringLiteral("the writer was started before"));
    routeFfmpegLogging();
    startNs_ = startNs;
    encoders_ = std::make_unique<Encoders>();
    Encoders& e = *encoders_;
    const QByteArray path = QFile::encodeName(settings_.path);
    // The "mov" muxer is named explicitly, so the path's extension does not choose the container.
    int status = avformat_alloc_output_context2(&e.format, nullptr, "mov", path.constData());
    if (status < 0)
        return refuse(ffmpegErrorText(status));

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264)
        return refuse(QStringLiteral("FFmpeg has no libx264 encoder"));
    e.video = avcodec_alloc_context3(h264);
    e.video->width = settings_.size.width();
    e.video->height = settings_.size.height();
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    e.video->time_base = kMovieVideoTimeBase;
    e.video->framerate = AVRational{settings_.framesPerSecond, 1};
    // One key frame per second of frames; with frag_keyframe, fragments can start at each of them.
    e.video->gop_size = settings_.framesPerSecond;
    // Without B-frames, packets come out in presentation order and pts equals dts.
    e.video->max_b_frames = 0;
    // The MOV muxer takes the H.264 parameter sets as extradata, which the global-header flag
    // makes the encoder produce.
    e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(e.video->priv_data, "preset", "veryfast", 0);
    av_opt_set(e.video->priv_data, "tune", "zerolatency", 0);
    av_opt_set(e.video->priv_data, "crf", "23", 0);
    if ((status = avcodec_open2(e.video, h264, nullptr)) < 0)
        return refuse(QStringLiteral("H.264: ") + ffmpegErrorText(status));
    e.videoStream = avformat_new_stream(e.format, nullptr);
    e.videoStream->time_base = kMovieVideoTimeBase;
    avcodec_parameters_from_context(e.videoStream->codecpar, e.video);

    if (settings_.withAudio) {
        // The AAC encoder's packet size and priming frames go into the stream parameters. The
        // priming count becomes initial padding, matching the negative pts that writeAudioPacket()
        // gives the first packets.
        e.audio = AacEncoder::create(settings_.audioSampleRate, 1, settings_.audioBitRate);
        if (!e.audio)
            return refuse(QStringLiteral("FFmpeg cannot encode AAC"));
        e.audioStream = avformat_new_stream(e.format, nullptr);
        e.audioStream->time_base = AVRational{1, settings_.audioSampleRate};
        AVCodecParameters* audio = e.audioStream->codecpar;
        audio->codec_type = AVMEDIA_TYPE_AUDIO;
        audio->codec_id = AV_CODEC_ID_AAC;
        audio->sample_rate = settings_.audioSampleRate;
        audio->bit_rate = e.audio->bitRate();
        audio->frame_size = e.audio->framesPerPacket();
        audio->initial_padding = e.audio->primingFrames();
        av_channel_layout_default(&audio->ch_layout, 1);
        const QByteArray config = e.audio->audioSpecificConfig();
        // FFmpeg requires extradata to be followed by AV_INPUT_BUFFER_PADDING_SIZE zero bytes;
        // av_mallocz provides them.
        audio->extradata = static_cast<uint8_t*>(av_mallocz(size_t(config.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
        memcpy(audio->extradata, config.constData(), size_t(config.size()));
        audio->extradata_size = int(config.size());
    }

    // Converts from BGRA, the byte layout of the 32-bit formats appendVideoFrame() admits.
    e.scaler = sws_getContext(settings_.size.width(), settings_.size.height(), AV_PIX_FMT_BGRA, settings_.size.width(),
                              settings_.size.height(), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    e.picture = av_frame_alloc();
    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = settings_.size.width();
    e.picture->height = settings_.size.height();
    e.packet = av_packet_alloc();
    if (!e.scaler || av_frame_get_buffer(e.picture, 0) < 0)
        return refuse(QStringLiteral("cannot prepare the picture conversion"));

    // The file is created only after every encoder is ready, so a refusal before this point leaves
    // nothing on disk.
    if ((status = e.output.create(path)) < 0)
        return refuse(ffmpegErrorText(status));
    e.format->pb = e.output.context();
    e.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Interleave at most a second ahead, so fragments are written while the movie runs.
    e.format->max_interleave_delta = 1000000;
    AVDictionary* options = nullptr;
    // empty_moov writes a header without samples, and fragments are cut at key frames and at least
    // every second. A movie stopped early therefore keeps the fragments already written.
    av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", "1000000", 0);
    status = avformat_write_header(e.format, &options);
    av_dict_free(&options);
    if (status < 0)
        return refuse(ffmpegErrorText(status));
    e.headerWritten = true;

    state_ = State::Running;
    // The worker is started only once state_ is Running. From here, the worker alone touches
    // encoders_ until it is joined.
    thread_ = std::thread([this] { run(); });
    return true;
}

void MovieWriter::appendVideoFrame(const QImage& frame, int64_t timeNs)
{
    // Scaling and format conversion run on the caller's thread, outside the lock, so the worker
    // receives images of the movie's size in a 32-bit layout.
    QImage image = frame.size() == settings_.size ? frame : frame.scaled(settings_.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    {
        std::lock_guard lock(mutex_);
        // Frames that come before start() or after finish(), cancel() or a failure are dropped
        // without counting.
        if (state_ != State::Running)
            return;
        if (frames_.size() >= kMovieFrameQueueLimit) {
            droppedFrames_.fetch_add(1);
            return;
        }
        frames_.push_back({std::move(image), timeNs});
    }
    wake_.notify_one();
}

void MovieWriter::appendAudio(const float* samples, uint32_t count, uint64_t sampleTime, int64_t firstSampleHostNs)
{
    if (!settings_.withAudio)
        return;
    // Audio thread, without the lock. place() answers how many leading samples overlap sound
    // already placed, and only the rest is pushed. keep() records what the ring actually took.
    const uint32_t overlapping = audioTimeline_.place(sampleTime, firstSampleHostNs, count);
    if (overlapping < count)
        audioTimeline_.keep(uint32_t(audioRing_.push(samples + overlapping, count - overlapping)));
}

void MovieWriter::finish(Completion completion, bool soundMayStillCome)
{
    {
        std::lock_guard lock(mutex_);
        // A second finish(), or one after cancel or failure, is ignored, and its completion never
        // runs.
        if (state_ != State::Running) {
            return;
        }
        state_ = State::Finishing;
        // With hurry_ set, lateSoundMayCome() stops waiting for sound at once.
        hurry_ = !soundMayStillCome;
        completion_ = std::move(completion);
    }
    wake_.notify_one();
}

void MovieWriter::cancel()
{
    {
        std::lock_guard lock(mutex_);
        // Only a Running writer becomes Cancelled. A Finishing one keeps finishing with hurry_
        // set, and joinThread() waits for it.
        if (state_ == State::Running)
            state_ = State::Cancelled;
        hurry_ = true;
    }
    wake_.notify_one();
    joinThread();
    encoders_.reset();  // closes the file as far as it was written
}

void MovieWriter::joinThread()
{
    // Joining from the worker itself would throw std::system_error, so a call made on the worker
    // skips the join.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void MovieWriter::run()
{
    for (;;) {
        std::deque<QueuedFrame> frames;
        State state;
        {
            std::unique_lock lock(mutex_);
            // Waits up to 10 ms for frames or a state change. It then takes the whole queue at
            // once, so encoding runs without the lock.
            wake_.wait_for(lock, kMovieWriterPoll, [&] { return !frames_.empty() || state_ != State::Running; });
            frames.swap(frames_);
            state = state_;
        }
        // Cancelled stops at once, leaving queued frames and ringed sound unwritten.
        if (state == State::Cancelled)
            return;
        bool ok = true;
        for (const QueuedFrame& frame : frames)
            ok = ok && writeFrame(frame);
        ok = ok && writeAudio();
        if (!ok)
            return;
        // Finishing is acted on only after this pass's frames and sound are written, so frames
        // queued before finish() are kept.
        if (state == State::Finishing) {
            if (!endSoundTrack() || !finishFile())
                return;
            Completion completion;
            {
                std::lock_guard lock(mutex_);
                state_ = State::Done;
                // The completion is taken out under the lock but called outside it, on the worker
                // thread.
                completion.swap(completion_);
            }
            if (completion)
                completion();
            return;
        }
    }
}

bool MovieWriter::writeFrame(const QueuedFrame& frame)
{
    Encoders& e = *encoders_;
    // Frames stamped before the requested start are dropped; the first later frame becomes time
    // zero.
    if (frame.timeNs < startNs_)
        return true;
    if (!e.videoStarted) {
        // A fragmented movie has no edit list to delay its first picture, so time zero moves
        // to that picture and the sound is placed against it.
        startNs_ = frame.timeNs;
        e.videoStarted = true;
    }
    // Example: a frame 0.5 s after time zero (500,000,000 ns) gets pts 45000.
    const int64_t pts = av_rescale_q(frame.timeNs - startNs_, AVRational{1, 1000000000}, kMovieVideoTimeBase);
    // A frame whose pts does not rise, such as two stamps within one 1/90000 s, is dropped,
    // because the encoder needs rising pts.
    if (pts <= e.lastVideoPts)
        return true;
    // If the encoder still references the picture's buffers, they are replaced by writable ones
    // before being overwritten.
    int status = av_frame_make_writable(e.picture);
    if (status < 0) {
        fail(ffmpegErrorText(status));
        return false;
    }
    const uint8_t* source[1] = {frame.image.constBits()};
    const int sourceStride[1] = {int(frame.image.bytesPerLine())};
    sws_scale(e.scaler, source, sourceStride, 0, frame.image.height(), e.picture->data, e.picture->linesize);
    e.picture->pts = pts;
    e.lastVideoPts = pts;
    if ((status = avcodec_send_frame(e.video, e.picture)) < 0) {
        fail(QStringLiteral("H.264: ") + ffmpegErrorText(status));
        return false;
    }
    // How far the pictures reach: writeAudio() feeds sound only up to this point, which is counted
    // once the frame is sent, before its packets come out.
    recordedNs_.store(frame.timeNs - startNs_);
    while ((status = avcodec_receive_packet(e.video, e.packet)) >= 0) {
        // Writing the header may change the stream's time base, so packet times are converted from
        // the encoder's 1/90000.
        av_packet_rescale_ts(e.packet, e.video->time_base, e.videoStream->time_base);
        e.packet->stream_index = e.videoStream->index;
        status = av_interleaved_write_frame(e.format, e.packet);
        // An error recorded on the output context counts as a failure even when the write call
        // itself succeeded.
        if (status < 0 || e.format->pb->error < 0) {
            fail(ffmpegErrorText(status < 0 ? status : e.format->pb->error));
            return false;
        }
    }
    return true;
}

bool MovieWriter::writeAudio()
{
    Encoders& e = *encoders_;
    if (!e.audio)
        return true;
    const int64_t firstHostNs = audioTimeline_.origin();
    if (firstHostNs == MovieAudioTimeline::kNoOrigin || !e.videoStarted)
        return true;  // the sound waits in the ring until time zero is known
    if (e.audioSamplesToSkip < 0) {
        // Place the first sound on the movie's time line; sound from before time zero is cut.
        const int64_t offset = av_rescale(firstHostNs - startNs_, settings_.audioSampleRate, 1000000000);
        e.audioSamplesToSkip = std::max<int64_t>(0, -offset);
        // Sound that starts after time zero is preceded by silence: a fragmented movie's header
        // is written before any sound, so a track cannot start later than zero, and a later
        // first time stamp would be moved to zero, the sound leading the pictures.
        e.audioSilencePending = std::max<int64_t>(0, offset);
    }
    // Read once per call, so this pass feeds sound only up to where the pictures stood on entry.
    const int64_t picturesEnd = picturesEndSamples();
    for (;;) {
        // Sound after the newest picture waits; samples still to be cut before time zero take
        // no room on the time line.
        const int64_t room = picturesEnd - e.audioSamplesEncoded + e.audioSamplesToSkip;
        // Example: pictures reaching 1000 samples, with 900 encoded and 50 still to cut, give room
        // 150. Popping 150 cuts 50 and places 100, which brings the encoded count to 1000.
        if (room <= 0)
            break;
        if (e.audioSilencePending > 0) {
            // Pending silence fills the room before any ringed sound is taken.
            const int64_t part = std::min(e.audioSilencePending, room);
            if (!encodeSilence(part))
                return false;
            e.audioSilencePending -= part;
            continue;
        }
        // The ring's count first: samples within it never pass a gap noted after it was read.
        size_t wanted = std::min(audioRing_.available(), e.audioChunk.size());
        MovieAudioTimeline::Gap gap;
        if (audioTimeline_.nextGap(&gap)) {
            // A gap due exactly at the samples popped so far becomes pending silence. Otherwise,
            // popping stops at the gap's position, so no sound crosses it.
            if (gap.afterKeptSamples == e.audioSamplesPopped) {
                e.audioSilencePending = gap.silenceSamples;
                audioTimeline_.takeGap();
                continue;
            }
            wanted = std::min<size_t>(wanted, size_t(gap.afterKeptSamples - e.audioSamplesPopped));
        }
        wanted = std::min<size_t>(wanted, size_t(room));
        // Nothing available, or no room before the next gap, ends this pass; the rest waits for
        // the next wake.
        if (wanted == 0)
            break;
        const size_t taken = audioRing_.pop(e.audioChunk.data(), wanted);
        e.audioSamplesPopped += taken;
        if (!encodeAudio(e.audioChunk.data(), uint32_t(taken)))
            return false;
    }
    return true;
}

bool MovieWriter::writeAudioPacket(const uint8_t* data, int size)
{
    Encoders& e = *encoders_;
    AVPacket* packet = e.packet;
    av_packet_unref(packet);
    if (av_new_packet(packet, size) < 0)
        return false;
    memcpy(packet->data, data, size_t(size));
    // Packet n starts at n × packet size minus priming. With 1024-sample packets and 2048 priming
    // frames, packets 0 and 1 get pts -2048 and -1024, so the first real sample lands at 0.
    const int64_t pts = e.audioPacketsWritten * e.audio->framesPerPacket() - e.audio->primingFrames();
    ++e.audioPacketsWritten;
    packet->pts = packet->dts = pts;
    packet->duration = e.audio->framesPerPacket();
    // Every AAC packet is marked as a key frame.
    packet->flags |= AV_PKT_FLAG_KEY;
    packet->stream_index = e.audioStream->index;
    // Converts from sample units, because writing the header may have changed the stream's time
    // base.
    av_packet_rescale_ts(packet, AVRational{1, settings_.audioSampleRate}, e.audioStream->time_base);
    const int status = av_interleaved_write_frame(e.format, packet);
    return status >= 0 && e.format->pb->error >= 0;
}

bool MovieWriter::encodeAudio(const float* samples, uint32_t count)
{
    Encoders& e = *encoders_;
    // The cut before time zero applies to silence too, because encodeSilence() goes through here.
    if (e.audioSamplesToSkip > 0) {
        const uint32_t skipped = uint32_t(std::min<int64_t>(e.audioSamplesToSkip, count));
        e.audioSamplesToSkip -= skipped;
        samples += skipped;
        count -= skipped;
    }
    // Advances the time-line position only by what reaches the encoder, after any cut.
    e.audioSamplesEncoded += count;
    if (count > 0 && !e.audio->encode(samples, count, [&](const uint8_t* data, int size) { return writeAudioPacket(data, size); })) {
        fail(QStringLiteral("the sound could not be written"));
        return false;
    }
    return true;
}

int64_t MovieWriter::picturesEndSamples() const
{
    // Example: pictures reaching 2 s at 44100 Hz give 88200 samples.
    return av_rescale(recordedNs_.load(), settings_.audioSampleRate, 1000000000);
}

bool MovieWriter::lateSoundMayCome(int64_t finishAskedNs)
{
    const Encoders& e = *encoders_;
    // No waiting when no sound ever came, or when the sound already reaches the last picture.
    if (audioTimeline_.origin() == MovieAudioTimeline::kNoOrigin || e.audioSamplesEncoded >= picturesEndSamples())
        return false;
    // Stops waiting once lateSoundWaitMs have passed since finishing began.
    if (monotonicNowNs() - finishAskedNs >= int64_t(settings_.lateSoundWaitMs) * 1000000)
        return false;
    std::unique_lock lock(mutex_);
    // Sleeps one poll interval; a set hurry_ (from cancel, or from a finish without more sound
    // coming) ends the wait at once.
    return !wake_.wait_for(lock, kMovieWriterPoll, [&] { return hurry_; });
}

bool MovieWriter::endSoundTrack()
{
    Encoders& e = *encoders_;
    if (!e.audio)
        return true;
    // The sound of the last pictures was captured before the recording stopped, but a busy
    // machine's audio thread hands it over later: it is waited for, within bounds.
    const int64_t finishAskedNs = monotonicNowNs();
    // Each round writes whatever sound arrived during the last wait.
    while (lateSoundMayCome(finishAskedNs)) {
        if (!writeAudio())
            return false;
    }
    // What has not come becomes silence up to the last picture (with the sound still to be cut
    // from before time zero, and a silence not yet reached: both were to come before it).
    if (audioTimeline_.origin() != MovieAudioTimeline::kNoOrigin && e.videoStarted) {
        e.audioSamplesToSkip = 0;
        e.audioSilencePending = 0;
        // Example: pictures end at 88200 samples and 87000 are encoded, so 1200 samples of silence
        // close the track.
        if (!encodeSilence(std::max<int64_t>(0, picturesEndSamples() - e.audioSamplesEncoded)))
            return false;
    }
    // Drains the samples the AAC encoder still holds into the last packets.
    if (!e.audio->flush([&](const uint8_t* data, int size) { return writeAudioPacket(data, size); })) {
        fail(QStringLiteral("the sound could not be written"));
        return false;
    }
    return true;
}

bool MovieWriter::encodeSilence(int64_t count)
{
    const std::vector<float>& silence = encoders_->audioSilence;
    for (int64_t left = count; left > 0;) {
        const uint32_t part = uint32_t(std::min<int64_t>(left, int64_t(silence.size())));
        if (!encodeAudio(silence.data(), part))
            return false;
        left -= part;
    }
    return true;
}

bool MovieWriter::finishFile()
{
    Encoders& e = *encoders_;
    // A null frame drains the H.264 encoder. The loop ends on EOF, or on EAGAIN, both counted as
    // success, or on a failed write.
    int status = avcodec_send_frame(e.video, nullptr);
    while (status >= 0 && (status = avcodec_receive_packet(e.video, e.packet)) >= 0) {
        av_packet_rescale_ts(e.packet, e.video->time_base, e.videoStream->time_base);
        e.packet->stream_index = e.videoStream->index;
        status = av_interleaved_write_frame(e.format, e.packet);
    }
    if (status != AVERROR_EOF && status != AVERROR(EAGAIN) && status < 0) {
        fail(ffmpegErrorText(status));
        return false;
    }
    status = av_write_trailer(e.format);
    // Pushes the trailer's buffered bytes to the file, so their write error is seen in the check
    // below.
    if (status >= 0)
        avio_flush(e.format->pb);
    if (status < 0 || e.format->pb->error < 0) {
        fail(ffmpegErrorText(status < 0 ? status : e.format->pb->error));
        return false;
    }
    // The pb is detached before close() frees it, so the format context freed later by ~Encoders()
    // holds no pointer to it.
    e.format->pb = nullptr;
    status = e.output.close();
    if (status < 0) {
        fail(ffmpegErrorText(status));
        return false;
    }
    // Lost gaps mean some sound was placed without its silence, so it is only logged.
    if (const uint64_t lost = audioTimeline_.lostGaps())
        qCWarning(lcMovieWriter).noquote() << "The movie" << settings_.path << "has" << lost
                                           << "audio gaps not filled with silence: its sound may lead its pictures";
    return true;
}

void MovieWriter::fail(const QString& reason)
{
    qCWarning(lcMovieWriter).noquote() << "Writing the movie" << settings_.path << "failed:" << reason;
    failed_.store(true);
    {
        std::lock_guard lock(mutex_);
        // Setting Done drops the completion, so a finish()'s completion never runs after a
        // failure; the failure handler is told instead, on the worker thread.
        state_ = State::Done;
        completion_ = {};
    }
    if (failureHandler_)
        failureHandler_(reason);
}
