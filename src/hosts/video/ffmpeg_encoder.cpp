/*
 * Encodes screen pictures with FFmpeg into an MKV, MP4, WebM or animated PNG file held in memory.
 * OpenFfmpegEncoder picks a Setup for the format and opens the encoder first, then the muxer,
 * which takes its stream parameters from the encoder. Each Add ends the previous picture, converts
 * the new one from palette indices into the frame and sends it. Packets are written at once when
 * every frame is kept, or held until the next picture's frame gives their duration. Finish ends
 * the last picture, drains the encoder, writes the trailer and hands back the bytes.
 */
#include "hosts/video/ffmpeg_encoder.h"

#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "common/screen_size.h"
#include "hosts/frames/dac_colour.h"
#include "hosts/video/memory_io.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vrk::hosts {
namespace {

// Codec and stream both count time in sixtieths of a second, so a picture's frame number is its
// timestamp and one frame is a duration of 1.
constexpr AVRational FrameTime{1, 60};  // the display's retrace

using Option = std::pair<const char*, const char*>;

// How a format is made. A lossless file keeps the frames the screen changed in, each lasting
// until the next (variable frame rate); a file for players has every frame, the unchanged ones
// repeated (a constant 60 frames a second, which every player and video site takes, and which
// the encoder makes nearly free).
struct Setup {
  const char* muxer;
  const char* codec;
  AVPixelFormat pixels;
  // When true, each packet lasts one frame and gaps are filled by resending the last picture; when
  // false, each packet waits in held until the next picture gives its duration.
  bool everyFrame;
  std::vector<Option> codecOptions;
  std::vector<Option> muxerOptions;
};

Setup SetupFor(VideoFormat format) {
  switch (format) {
    case VideoFormat::mkv:
      // RGB, as FFV1 has no palette; slices let both cores encode a frame.
      return {"matroska",
              "ffv1",
              AV_PIX_FMT_0RGB32,
              false,
              {{"level", "3"}, {"slices", "4"}, {"slicecrc", "0"}, {"threads", "2"}},
              {}};
    case VideoFormat::mp4:
      return {"mp4",
              "libx264",
              AV_PIX_FMT_YUV420P,
              true,
              {{"preset", "veryfast"}, {"crf", "18"}, {"tune", "animation"}},
              {}};
    // With crf, a bit rate b of 0 puts libvpx-vp9 in constant-quality mode.
    case VideoFormat::webm:
      return {
          "webm",
          "libvpx-vp9",
          AV_PIX_FMT_YUV420P,
          true,
          {{"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}, {"crf", "30"}, {"b", "0"}},
          {}};
    case VideoFormat::gif:  // giflib's (gif_encoder.h)
      break;
    // The apng muxer's plays option at 0 loops the animation without end.
    case VideoFormat::apng:
      // An animated PNG has one palette for all its frames, and the fade changes nothing else:
      // its frames are RGB.
      return {"apng", "apng", AV_PIX_FMT_RGB24, false, {}, {{"plays", "0"}}};
  }
  return {};
}

std::string Reason(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

Error Failure(const std::string& what, int error) {
  return {what + ": " + Reason(error)};
}

struct FormatDeleter {
  void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleDeleter {
  void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

// Flags of 0 make av_dict_set copy each name and value. The caller owns the returned dictionary
// and must free it, as OpenCodec and OpenMuxer do through AllTaken or av_dict_free.
AVDictionary* Dictionary(const std::vector<Option>& options) {
  AVDictionary* dictionary = nullptr;
  for (const auto& [name, value] : options) av_dict_set(&dictionary, name, value, 0);
  return dictionary;
}

// The options FFmpeg did not take: none when it took them all.
Status AllTaken(AVDictionary* left, const std::string& what) {
  // avcodec_open2 and avformat_write_header leave in the dictionary only the options they did not
  // use. An empty key with AV_DICT_IGNORE_SUFFIX matches any entry, so this finds the first one
  // left, and only that one is named.
  const AVDictionaryEntry* entry = av_dict_get(left, "", nullptr, AV_DICT_IGNORE_SUFFIX);
  const std::string name = entry != nullptr ? entry->key : "";
  av_dict_free(&left);
  if (!name.empty()) return Error{what + " does not take the option " + name};
  return {};
}

class FfmpegEncoder : public VideoEncoder {
 public:
  explicit FfmpegEncoder(Setup setup) : setup(std::move(setup)) {}
  Status Open();

  Status Add(const ScreenPicture& picture, uint64_t frame) override;
  Result<std::vector<uint8_t>> Finish(uint64_t end) override;

 private:
  Status OpenCodec();
  Status OpenMuxer();
  // Ends the last picture at `at`: where every frame is kept, by sending it again until then.
  Status RepeatUntil(uint64_t at);
  void Convert(const ScreenPicture& picture);
  // Sends the frame with the time `at` (none: the end) to the encoder, and takes its packets.
  Status Send(std::optional<uint64_t> at);
  // Writes the packets held back whose duration is known.
  Status WriteHeld();
  Status Write(Packet packet);

  Setup setup;
  // Declared before format, so it is destroyed after it; the muxer writes through io's context
  // until format is freed.
  std::unique_ptr<MemoryIo> io;
  std::unique_ptr<AVFormatContext, FormatDeleter> format;
  std::unique_ptr<AVCodecContext, CodecDeleter> codec;
  std::unique_ptr<AVFrame, FrameDeleter> frame;
  std::unique_ptr<SwsContext, ScaleDeleter> scale;
  AVStream* stream = nullptr;
  std::optional<uint64_t> last;  // the last picture's frame
  // Packets wait for the next picture's frame, which ends them; each frame maps to the next.
  std::deque<Packet> held;
  // Filled only when not every frame is kept. It maps a picture's frame to the frame of the
  // picture after it, or to the end frame passed to Finish.
  std::map<int64_t, int64_t> nextFrame;
};

Status FfmpegEncoder::Open() {
  // The codec opens first because OpenMuxer copies the stream's frame rate, aspect ratio and
  // parameters from the opened codec.
  if (Status opened = OpenCodec(); !opened.ok()) return opened;
  if (Status opened = OpenMuxer(); !opened.ok()) return opened;
  frame.reset(av_frame_alloc());
  if (!frame) return Error{"no memory for a frame"};
  frame->format = setup.pixels;
  frame->width = static_cast<int>(ScreenWidth);
  frame->height = static_cast<int>(ScreenHeight);
  if (const int got = av_frame_get_buffer(frame.get(), 0); got < 0) {
    return Failure("no frame", got);
  }
  // Only YUV goes through swscale; the RGB formats are filled by Convert itself from the palette.
  if (setup.pixels == AV_PIX_FMT_YUV420P) {
    scale.reset(sws_getContext(
        frame->width, frame->height, AV_PIX_FMT_PAL8, frame->width, frame->height, setup.pixels,
        SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr));
    if (!scale) return Error{"swscale cannot convert the screen to YUV"};
  }
  return {};
}

Status FfmpegEncoder::OpenCodec() {
  const AVCodec* const encoder = avcodec_find_encoder_by_name(setup.codec);
  if (encoder == nullptr) return Error{std::string("FFmpeg has no encoder ") + setup.codec};
  codec.reset(avcodec_alloc_context3(encoder));
  if (!codec) return Error{"no memory for the encoder"};
  codec->width = static_cast<int>(ScreenWidth);
  codec->height = static_cast<int>(ScreenHeight);
  codec->pix_fmt = setup.pixels;
  codec->time_base = FrameTime;
  codec->framerate = av_inv_q(FrameTime);
  codec->sample_aspect_ratio = {1, 1};
  // Bit-exact mode keeps encoder version strings and other build-dependent data out of the stream.
  codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (setup.pixels == AV_PIX_FMT_YUV420P) {
    codec->colorspace = AVCOL_SPC_SMPTE170M;  // swscale's matrix, which players take for SD video
    codec->color_range = AVCOL_RANGE_MPEG;
  }
  AVDictionary* options = Dictionary(setup.codecOptions);
  const std::string name = std::string("the encoder ") + setup.codec;
  if (const int opened = avcodec_open2(codec.get(), encoder, &options); opened < 0) {
    av_dict_free(&options);
    return Failure("cannot open " + name, opened);
  }
  return AllTaken(options, name);
}

Status FfmpegEncoder::OpenMuxer() {
  io = MemoryIo::Open();
  if (!io) return Error{"no memory for the file"};
  AVFormatContext* made = nullptr;
  if (const int got = avformat_alloc_output_context2(&made, nullptr, setup.muxer, nullptr);
      got < 0) {
    return Failure(std::string("FFmpeg cannot write ") + setup.muxer, got);
  }
  format.reset(made);
  format->pb = io->Context();
  // CUSTOM_IO tells avformat that pb belongs to the caller, so freeing the context does not close
  // it.
  format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
  stream = avformat_new_stream(format.get(), nullptr);
  if (stream == nullptr) return Error{"no memory for the stream"};
  stream->time_base = FrameTime;
  stream->avg_frame_rate = codec->framerate;
  stream->sample_aspect_ratio = codec->sample_aspect_ratio;
  if (const int copied = avcodec_parameters_from_context(stream->codecpar, codec.get());
      copied < 0) {
    return Failure("cannot describe the stream", copied);
  }
  AVDictionary* options = Dictionary(setup.muxerOptions);
  if (const int written = avformat_write_header(format.get(), &options); written < 0) {
    av_dict_free(&options);
    return Failure(std::string("cannot start the ") + setup.muxer + " file", written);
  }
  return AllTaken(options, setup.muxer);
}

Status FfmpegEncoder::Add(const ScreenPicture& picture, uint64_t at) {
  // The frame buffer still holds the previous picture here, so any repeats of it must be sent
  // before Convert overwrites it. On the first Add there is no picture to end.
  if (Status repeated = RepeatUntil(at); !repeated.ok()) return repeated;
  // The encoder may still hold a reference to the buffer it was last sent. If so, this gives the
  // frame a buffer of its own and leaves the encoder's copy untouched.
  if (const int writable = av_frame_make_writable(frame.get()); writable < 0) {
    return Failure("no frame", writable);
  }
  Convert(picture);
  last = at;
  if (Status sent = Send(at); !sent.ok()) return sent;
  return WriteHeld();
}

Result<std::vector<uint8_t>> FfmpegEncoder::Finish(uint64_t end) {
  // Ends the last picture at `end`. A null frame then drains the encoder, so its remaining
  // packets, and in variable rate the last held one, are written before the trailer.
  Status finished = RepeatUntil(end);
  if (finished.ok()) finished = Send(std::nullopt);
  if (finished.ok()) finished = WriteHeld();
  if (!finished.ok()) return finished.Failure();
  if (const int written = av_write_trailer(format.get()); written < 0) {
    return Failure(std::string("cannot end the ") + setup.muxer + " file", written);
  }
  return io->Take();
}

Status FfmpegEncoder::RepeatUntil(uint64_t at) {
  if (!last) return {};
  if (!setup.everyFrame) {
    // Example: a picture at frame 10 followed by one at 25 maps 10 to 25, so WriteHeld gives the
    // packet with pts 10 a duration of 15 frames, a quarter second.
    nextFrame[static_cast<int64_t>(*last)] = static_cast<int64_t>(at);
    return {};
  }
  // Example: with the last picture at 10 and the next at 13, the frame is resent with pts 11 and
  // 12, each becoming a one-frame packet.
  for (uint64_t repeated = *last + 1; repeated < at; ++repeated) {
    if (Status sent = Send(repeated); !sent.ok()) return sent;
  }
  return {};
}

void FfmpegEncoder::Convert(const ScreenPicture& picture) {
  std::array<uint32_t, DacEntries> argb{};  // as FFmpeg keeps a palette
  for (size_t i = 0; i < DacEntries; ++i) {
    const Rgb& colour = picture.palette[i];
    // Alpha is opaque in the top byte, with red, green and blue below it, as FFmpeg lays out its
    // 32-bit palette entries.
    argb[i] = 0xFF000000u | uint32_t{colour[0]} << 16 | uint32_t{colour[1]} << 8 | colour[2];
  }
  const uint8_t* const pixels = picture.pixels.data();
  if (scale) {
    // For PAL8 input, swscale takes the indices as plane 0 and the 256-entry palette as plane 1.
    const std::array<const uint8_t*, 4> source = {pixels,
                                                  reinterpret_cast<const uint8_t*>(argb.data())};
    const std::array<int, 4> pitch = {static_cast<int>(ScreenWidth), 0};
    sws_scale(scale.get(), source.data(), pitch.data(), 0, static_cast<int>(ScreenHeight),
              frame->data, frame->linesize);
    return;
  }
  for (uint32_t y = 0; y < ScreenHeight; ++y) {
    const uint8_t* const in = pixels + size_t{y} * ScreenWidth;
    uint8_t* const out = frame->data[0] + ptrdiff_t{frame->linesize[0]} * y;
    for (uint32_t x = 0; x < ScreenWidth; ++x) {
      switch (setup.pixels) {
        case AV_PIX_FMT_PAL8:
          out[x] = in[x];
          break;
        case AV_PIX_FMT_RGB24:
          std::memcpy(out + x * 3, picture.palette[in[x]].data(), 3);
          break;
        // AV_PIX_FMT_0RGB32 is defined in native byte order, so the word copied as it lies in
        // memory matches it on either endianness; its top byte is ignored.
        default:  // 0RGB32: each pixel one native word
          std::memcpy(out + x * 4, &argb[in[x]], 4);
          break;
      }
    }
  }
  if (setup.pixels == AV_PIX_FMT_PAL8) std::memcpy(frame->data[1], argb.data(), sizeof argb);
}

Status FfmpegEncoder::Send(std::optional<uint64_t> at) {
  if (at) frame->pts = static_cast<int64_t>(*at);
  // A null frame starts draining: afterwards the encoder returns all it still holds and then
  // AVERROR_EOF.
  if (const int sent = avcodec_send_frame(codec.get(), at ? frame.get() : nullptr); sent < 0) {
    return Failure(std::string("the encoder ") + setup.codec + " fails", sent);
  }
  for (;;) {
    Packet packet(av_packet_alloc());
    if (!packet) return Error{"no memory for a packet"};
    const int got = avcodec_receive_packet(codec.get(), packet.get());
    // EAGAIN means the encoder wants more input, and EOF means it is drained; both end this round
    // without error.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return {};
    if (got < 0) return Failure(std::string("the encoder ") + setup.codec + " fails", got);
    if (setup.everyFrame) {
      packet->duration = 1;
      if (Status written = Write(std::move(packet)); !written.ok()) return written;
    } else {
      held.push_back(std::move(packet));
    }
  }
}

Status FfmpegEncoder::WriteHeld() {
  while (!held.empty()) {
    // Only the front packet is looked at, so a packet whose next frame is still unknown holds back
    // the ones behind it as well.
    const auto next = nextFrame.find(held.front()->pts);
    if (next == nextFrame.end()) return {};
    held.front()->duration = next->second - next->first;
    nextFrame.erase(next);
    Packet packet = std::move(held.front());
    held.pop_front();
    if (Status written = Write(std::move(packet)); !written.ok()) return written;
  }
  return {};
}

Status FfmpegEncoder::Write(Packet packet) {
  packet->stream_index = stream->index;
  // avformat_write_header may replace the stream's time base with the container's own, so
  // timestamps and durations are converted from frames to it.
  av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
  if (const int written = av_interleaved_write_frame(format.get(), packet.get()); written < 0) {
    return Failure(std::string("cannot write the ") + setup.muxer + " file", written);
  }
  return {};
}

}  // namespace

Result<std::unique_ptr<VideoEncoder>> OpenFfmpegEncoder(VideoFormat format) {
  // The level is process-wide, so it applies to every FFmpeg user in the program.
  av_log_set_level(AV_LOG_ERROR);  // our own messages say what failed; FFmpeg's chatter stays out
  auto encoder = std::make_unique<FfmpegEncoder>(SetupFor(format));
  if (Status opened = encoder->Open(); !opened.ok()) return opened.Failure();
  return std::unique_ptr<VideoEncoder>(std::move(encoder));
}

}  // namespace vrk::hosts
