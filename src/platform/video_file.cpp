// video_file — writing the shown frames as a video (see video_file.h).
#include "platform/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/lap_board.h"
#include "platform/options.h"
#include "platform/replay.h"

namespace {

constexpr int FramesPerSecond = 50; // the engine's PAL rate

// The encoder of each extension and its settings: quality over size, fast.
struct Container {
    const char* Extension;
    const char* Encoder;
    const char* Options[3][2];
};
constexpr Container Containers[] = {
    {".mp4", "libx264", {{"preset", "veryfast"}, {"crf", "18"}, {nullptr, nullptr}}},
    {".webm", "libvpx-vp9", {{"deadline", "realtime"}, {"cpu-used", "8"}, {"crf", "30"}}},
};

struct Writer {
    const Container* Kind = nullptr;
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVStream* Stream = nullptr;
    SwsContext* Scale = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;
    LONG Width = 0, Height = 0;
    std::int64_t NextPts = 0;
    unsigned long Written = 0;
    bool Failed = false;
    bool Open = false;
    std::chrono::steady_clock::time_point Start;
    std::vector<UBYTE> Stamped; // the picture with the time trial's board
};
Writer writer;
bool recording = false;

bool EndsWith(const std::string& text, const char* end) {
    const std::string e = end;
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

void Fail(const char* why) {
    if (!writer.Failed)
        std::fprintf(stderr, "hamscape: --video %s: %s\n", Options().Video.c_str(), why);
    writer.Failed = true;
}

// Sends a frame (or, with null, the end) to the encoder and writes its packets.
bool Encode(AVFrame* frame) {
    if (avcodec_send_frame(writer.Codec, frame) < 0) return false;
    for (;;) {
        const int got = avcodec_receive_packet(writer.Codec, writer.Packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        av_packet_rescale_ts(writer.Packet, writer.Codec->time_base, writer.Stream->time_base);
        writer.Packet->stream_index = writer.Stream->index;
        if (av_interleaved_write_frame(writer.Format, writer.Packet) < 0) return false;
    }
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
    writer.Codec->width = static_cast<int>((width + 1) & ~1);
    writer.Codec->height = static_cast<int>((height + 1) & ~1);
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
    if (avio_open(&writer.Format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    writer.Open = true;
    if (avformat_write_header(writer.Format, nullptr) < 0) return false;
    writer.Frame = av_frame_alloc();
    writer.Packet = av_packet_alloc();
    if (!writer.Frame || !writer.Packet) return false;
    writer.Frame->format = writer.Codec->pix_fmt;
    writer.Frame->width = writer.Codec->width;
    writer.Frame->height = writer.Codec->height;
    if (av_frame_get_buffer(writer.Frame, 0) < 0) return false;
    writer.Scale = sws_getContext(static_cast<int>(width), static_cast<int>(height),
                                  AV_PIX_FMT_RGB24, writer.Codec->width, writer.Codec->height,
                                  AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    writer.Start = std::chrono::steady_clock::now();
    return writer.Scale != nullptr;
}

// The frame's time in 1/50 s: its number in a run on recorded or virtual
// time, the time since the first frame in a live window run.
std::int64_t FramePts() {
    if (Options().Headless || HostReplay_Playing()) return writer.NextPts;
    const auto since = std::chrono::steady_clock::now() - writer.Start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() * FramesPerSecond /
           1000;
}

void ReleaseWriter() {
    sws_freeContext(writer.Scale);
    av_frame_free(&writer.Frame);
    av_packet_free(&writer.Packet);
    avcodec_free_context(&writer.Codec);
    if (writer.Format) {
        if (writer.Open) avio_closep(&writer.Format->pb);
        avformat_free_context(writer.Format);
    }
    writer = Writer{};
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

bool HostVideoFile_Stop() {
    if (!recording) return true;
    recording = false;
    HostLapBoard_Close();
    if (writer.Format && !writer.Failed) {
        if (!Encode(nullptr) || av_write_trailer(writer.Format) < 0)
            Fail("cannot finish the video");
    }
    if (!writer.Format && !writer.Failed) Fail("no frame was shown");
    const bool kept = !writer.Failed;
    if (kept && Options().Headless)
        std::fprintf(stderr, "\rhamscape: --video %s: %lu frames written\n",
                     Options().Video.c_str(), writer.Written);
    ReleaseWriter();
    return kept;
}
