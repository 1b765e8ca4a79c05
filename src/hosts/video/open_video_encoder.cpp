/*
 * Routes GIF to the giflib encoder and every other format to the FFmpeg one, whose result, error
 * or encoder, is passed on unchanged.
 */
#include "hosts/video/open_video_encoder.h"

#include "hosts/video/ffmpeg_encoder.h"
#include "hosts/video/gif_encoder.h"

namespace vrk::hosts {

Result<std::unique_ptr<VideoEncoder>> OpenVideoEncoder(VideoFormat format) {
  if (format == VideoFormat::gif) return MakeGifEncoder();
  return OpenFfmpegEncoder(format);
}

}  // namespace vrk::hosts
