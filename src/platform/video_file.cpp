// video_file — writing the shown frames as a video (see video_file.h).
#include "platform/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/lap_board.h"
#include "platform/options.h"
#include "platform/replay.h"
#include "platform/sound_mix.h"

namespace {

// Also the unit of time: the encoder's time base is 1/50 s, so a frame's pts is a count of
// fiftieths, and the key-frame interval of twice this value is 100 frames, or 2 seconds.
constexpr int FramesPerSecond = 50; // the engine's PAL rate

// The encoder of each extension and its settings: quality over size, fast;
// and the sound's encoder.
struct Container {
    const char* Extension;
    const char* Encoder;
    const char* Options[3][2];
    const char* SoundEncoder;
};
constexpr Container Containers[] = {
    {".mp4", "libx264", {{"preset", "veryfast"}, {"crf", "18"}, {nullptr, nullptr}}, "aac"},
    {".webm",
     "libvpx-vp9",
     {{"deadline", "realtime"}, {"cpu-used", "8"}, {"crf", "30"}},
     "libopus"},
};
constexpr std::int64_t SoundBitRate = 96000;

struct Writer {
    const Container* Kind = nullptr;
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVStream* Stream = nullptr;
    SwsContext* Scale = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;
    LONG Width = 0, Height = 0;
    // The sound's stream: its encoder, a frame of its size, the samples not
    // yet encoded, and the next frame's time in samples.
    AVCodecContext* Sound = nullptr;
    AVStream* SoundStream = nullptr;
    AVFrame* SoundFrame = nullptr;
    std::vector<float> SoundPending;
    std::int64_t SoundPts = 0;
    std::int64_t NextPts = 0;
    unsigned long Written = 0;
    bool Failed = false;
    bool Open = false;
    int CloseStatus = 0; // avio_closep's: a full disk may show only there
    std::chrono::steady_clock::time_point Start;
    std::vector<UBYTE> Stamped; // the picture with the time trial's board
};
Writer writer;
bool recording = false;

bool EndsWith(const std::string& text, const char* end) {
    const std::string e = end;
    // The size test must come first: with a text shorter than the ending, the unsigned subtraction
    // would wrap to a huge position.
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

// Prints just the first reason, then marks the writer as failed.
void Fail(const char* why) {
    if (!writer.Failed)
        std::fprintf(stderr, "hamscape: --video %s: %s\n", Options().Video.c_str(), why);
    writer.Failed = true;
}

// The video is written to FILE.part and renamed to FILE once finished, so
// that a full disk or a killed run leaves no file that cannot be played.
std::string Temporary() {
    return Options().Video + ".part";
}

// A write that failed (an FFmpeg status): the line names the folder and why.
void FailWriting(int status) {
    char why[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(status, why, sizeof why);
    std::error_code error;
    const std::string folder =
        std::filesystem::absolute(Options().Video, error).parent_path().string();
    Fail(("cannot write the video in " + folder + ": " + why).c_str());
}

// Sends a frame (or, with null, the end) to a stream's encoder and writes
// its packets.
bool EncodeInto(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(codec, writer.Packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        av_packet_rescale_ts(writer.Packet, codec->time_base, stream->time_base);
        writer.Packet->stream_index = stream->index;
        if (const int status = av_interleaved_write_frame(writer.Format, writer.Packet);
            status < 0) {
            FailWriting(status);
            return false;
        }
    }
}
bool Encode(AVFrame* frame) {
    return EncodeInto(writer.Codec, writer.Stream, frame);
}

// The sound's sample format: the first of ours the encoder takes.
AVSampleFormat SoundFormat(const AVCodec* codec) {
    for (AVSampleFormat wanted : {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_S16})
        for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; f++)
            if (*f == wanted) return wanted;
    return AV_SAMPLE_FMT_NONE;
}

// The sound's stream beside the picture's, before the file's header: mono at
// the mix's rate.
bool OpenSound() {
    const AVCodec* codec = avcodec_find_encoder_by_name(writer.Kind->SoundEncoder);
    writer.SoundStream = avformat_new_stream(writer.Format, nullptr);
    writer.Sound = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!writer.SoundStream || !writer.Sound) return false;
    writer.Sound->sample_fmt = SoundFormat(codec);
    if (writer.Sound->sample_fmt == AV_SAMPLE_FMT_NONE) return false;
    writer.Sound->sample_rate = HostSound_SampleRate;
    av_channel_layout_default(&writer.Sound->ch_layout, 1);
    writer.Sound->bit_rate = SoundBitRate;
    writer.Sound->time_base = AVRational{1, HostSound_SampleRate};
    if (writer.Format->oformat->flags & AVFMT_GLOBALHEADER)
        writer.Sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(writer.Sound, codec, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(writer.SoundStream->codecpar, writer.Sound) < 0)
        return false;
    writer.SoundStream->time_base = writer.Sound->time_base;
    writer.SoundFrame = av_frame_alloc();
    if (!writer.SoundFrame) return false;
    writer.SoundFrame->format = writer.Sound->sample_fmt;
    writer.SoundFrame->sample_rate = HostSound_SampleRate;
    writer.SoundFrame->nb_samples =
        writer.Sound->frame_size > 0 ? writer.Sound->frame_size : HostSound_SampleRate / 50;
    if (av_channel_layout_copy(&writer.SoundFrame->ch_layout, &writer.Sound->ch_layout) < 0)
        return false;
    return av_frame_get_buffer(writer.SoundFrame, 0) >= 0;
}

// Encodes the waiting samples a whole sound frame at a time; at the end
// (last) the rest too, filled up with silence.
bool EncodeSound(bool last) {
    if (!writer.Sound) return true;
    const std::size_t size = static_cast<std::size_t>(writer.SoundFrame->nb_samples);
    std::size_t used = 0;
    while (writer.SoundPending.size() - used >= size ||
           (last && used < writer.SoundPending.size())) {
        if (av_frame_make_writable(writer.SoundFrame) < 0) return false;
        const std::size_t take = std::min(size, writer.SoundPending.size() - used);
        const float* from = writer.SoundPending.data() + used;
        for (std::size_t i = 0; i < size; i++) {
            const float v = i < take ? from[i] : 0.0f;
            if (writer.Sound->sample_fmt == AV_SAMPLE_FMT_S16)
                reinterpret_cast<std::int16_t*>(writer.SoundFrame->data[0])[i] =
                    static_cast<std::int16_t>(v * 32767.0f);
            else
                reinterpret_cast<float*>(writer.SoundFrame->data[0])[i] = v;
        }
        used += take;
        writer.SoundFrame->pts = writer.SoundPts;
        writer.SoundPts += static_cast<std::int64_t>(size);
        if (!EncodeInto(writer.Sound, writer.SoundStream, writer.SoundFrame)) return false;
    }
    writer.SoundPending.erase(writer.SoundPending.begin(),
                              writer.SoundPending.begin() + static_cast<std::ptrdiff_t>(used));
    return !last || EncodeInto(writer.Sound, writer.SoundStream, nullptr);
}

constexpr int VideoRows = 1080; // the rows of a common screen, which the default scale fits

// --video-scale, or by default the largest whole scale of the designed
// picture that fits VideoRows (4: 1280 x 1024); the enhanced mode's picture
// already has the size asked for.
LONG VideoScale(LONG height) {
    if (Options().VideoScale > 0) return Options().VideoScale;
    if (Options().Enhanced || height <= 0) return 1;
    return height >= VideoRows ? 1 : VideoRows / height;
}

// Opens the file once the first frame gives the size.
bool OpenFile(LONG width, LONG height) {
    const std::string& path = Options().Video;
    if (avformat_alloc_output_context2(&writer.Format, nullptr, nullptr, path.c_str()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder_by_name(writer.Kind->Encoder);
    writer.Stream = avformat_new_stream(writer.Format, nullptr);
    writer.Codec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!writer.Stream || !writer.Codec) return false;
    writer.Width = width;
    writer.Height = height;
    const LONG scale = VideoScale(height);
    writer.Codec->width = static_cast<int>((width * scale + 1) & ~1);
    writer.Codec->height = static_cast<int>((height * scale + 1) & ~1);
    writer.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    writer.Codec->time_base = AVRational{1, FramesPerSecond};
    writer.Codec->framerate = AVRational{FramesPerSecond, 1};
    writer.Codec->gop_size = FramesPerSecond * 2;
    if (writer.Format->oformat->flags & AVFMT_GLOBALHEADER)
        writer.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    for (const auto& option : writer.Kind->Options)
        if (option[0]) av_opt_set(writer.Codec->priv_data, option[0], option[1], 0);
    if (avcodec_open2(writer.Codec, codec, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(writer.Stream->codecpar, writer.Codec) < 0) return false;
    writer.Stream->time_base = writer.Codec->time_base;
    writer.Stream->avg_frame_rate = writer.Codec->framerate;
    if (!OpenSound()) return false;
    if (const int status = avio_open(&writer.Format->pb, Temporary().c_str(), AVIO_FLAG_WRITE);
        status < 0) {
        FailWriting(status);
        return false;
    }
    writer.Open = true;
    if (const int status = avformat_write_header(writer.Format, nullptr); status < 0) {
        FailWriting(status);
        return false;
    }
    writer.Frame = av_frame_alloc();
    writer.Packet = av_packet_alloc();
    if (!writer.Frame || !writer.Packet) return false;
    writer.Frame->format = writer.Codec->pix_fmt;
    writer.Frame->width = writer.Codec->width;
    writer.Frame->height = writer.Codec->height;
    if (av_frame_get_buffer(writer.Frame, 0) < 0) return false;
    writer.Scale =
        sws_getContext(static_cast<int>(width), static_cast<int>(height), AV_PIX_FMT_RGB24,
                       writer.Codec->width, writer.Codec->height, AV_PIX_FMT_YUV420P,
                       scale > 1 ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr, nullptr);
    writer.Start = std::chrono::steady_clock::now();
    return writer.Scale != nullptr;
}

// The frame's time in 1/50 s: its number in a run on recorded or virtual
// time, the time since the first frame in a live window run.
std::int64_t FramePts() {
    // Gives 0, 1, 2 and so on, one step per encoded frame, however long the run takes to compute
    // them.
    if (Options().Headless || HostReplay_Playing()) return writer.NextPts;
    const auto since = std::chrono::steady_clock::now() - writer.Start;
    // Multiplies before dividing to keep the precision: 130 ms gives 6500 / 1000 = 6.
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() * FramesPerSecond /
           1000;
}

void ReleaseWriter() {
    sws_freeContext(writer.Scale);
    av_frame_free(&writer.Frame);
    av_packet_free(&writer.Packet);
    avcodec_free_context(&writer.Codec);
    av_frame_free(&writer.SoundFrame);
    avcodec_free_context(&writer.Sound);
    if (writer.Format) {
        if (writer.Open) writer.CloseStatus = avio_closep(&writer.Format->pb);
        avformat_free_context(writer.Format);
    }
    writer.Format = nullptr;
    writer.Codec = nullptr;
    writer.Stream = nullptr;
    writer.SoundStream = nullptr;
    writer.Scale = nullptr;
}

} // namespace

bool HostVideoFile_Start() {
    recording = false;
    const std::string& path = Options().Video;
    if (path.empty()) return true;
    writer = Writer{};
    for (const Container& c : Containers)
        if (EndsWith(path, c.Extension)) writer.Kind = &c;
    if (!writer.Kind) {
        std::fprintf(stderr, "hamscape: --video %s: the file must end in .mp4 or .webm\n",
                     path.c_str());
        return false;
    }
    if (!avcodec_find_encoder_by_name(writer.Kind->Encoder)) {
        std::fprintf(stderr, "hamscape: --video %s: this FFmpeg has no %s encoder\n", path.c_str(),
                     writer.Kind->Encoder);
        return false;
    }
    if (!avcodec_find_encoder_by_name(writer.Kind->SoundEncoder)) {
        std::fprintf(stderr, "hamscape: --video %s: this FFmpeg has no %s encoder\n", path.c_str(),
                     writer.Kind->SoundEncoder);
        return false;
    }
    av_log_set_level(AV_LOG_ERROR); // the encoders' chatter stays out of the run's output
    recording = true;
    return true;
}

bool HostVideoFile_Recording() {
    return recording;
}

void HostVideoFile_Frame(const UBYTE* rgb, LONG width, LONG height) {
    if (!recording || writer.Failed) return;
    if (!writer.Format && !OpenFile(width, height)) return Fail("cannot write the video");
    if (width != writer.Width || height != writer.Height) return; // the first screen's size only
    const std::int64_t pts = FramePts();
    if (writer.Written > 0 && pts < writer.NextPts) return; // faster than 50 a second
    if (av_frame_make_writable(writer.Frame) < 0) return Fail("cannot write the video");
    // The time trial's board, stamped into a copy of the picture.
    if (!HostLapBoard_Lines().empty()) {
        writer.Stamped.assign(rgb, rgb + std::size_t(width) * std::size_t(height) * 3);
        HostLapBoard_Stamp(writer.Stamped.data(), width, height);
        rgb = writer.Stamped.data();
    }
    const uint8_t* source[1] = {rgb};
    const int stride[1] = {static_cast<int>(width * 3)};
    sws_scale(writer.Scale, source, stride, 0, static_cast<int>(height), writer.Frame->data,
              writer.Frame->linesize);
    writer.Frame->pts = pts;
    if (!Encode(writer.Frame)) return Fail("cannot encode the video");
    writer.NextPts = pts + 1;
    writer.Written++;
    if (Options().Headless && writer.Written % FramesPerSecond == 0)
        std::fprintf(stderr, "\rhamscape: --video %s: %lu frames", Options().Video.c_str(),
                     writer.Written);
}

void HostVideoFile_Sound(const float* samples, long count) {
    if (!recording || writer.Failed) return;
    writer.SoundPending.insert(writer.SoundPending.end(), samples, samples + count);
    if (writer.Format && !EncodeSound(false)) Fail("cannot encode the sound");
}

bool HostVideoFile_Stop() {
    if (!recording) return true;
    recording = false;
    HostLapBoard_Close();
    if (writer.Format && !writer.Failed) {
        if (!EncodeSound(true)) Fail("cannot encode the sound");
        if (!Encode(nullptr)) {
            Fail("cannot finish the video");
        } else if (const int status = av_write_trailer(writer.Format); status < 0) {
            FailWriting(status);
        }
    }
    if (!writer.Format && !writer.Failed) Fail("no frame was shown");
    const bool opened = writer.Open;
    ReleaseWriter();
    // The file is complete only once closed: a full disk may show there.
    if (opened && !writer.Failed && writer.CloseStatus < 0) FailWriting(writer.CloseStatus);
    if (opened && !writer.Failed && std::rename(Temporary().c_str(), Options().Video.c_str()) != 0)
        FailWriting(AVERROR(errno));
    const bool kept = !writer.Failed;
    if (opened && !kept) std::remove(Temporary().c_str());
    if (kept && Options().Headless)
        std::fprintf(stderr, "\rhamscape: --video %s: %lu frames written\n",
                     Options().Video.c_str(), writer.Written);
    writer = Writer{};
    return kept;
}
