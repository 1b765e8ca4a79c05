/*
 * In a build without FFmpeg, opening an FFmpeg encoder always fails, with an error naming the
 * requested extension.
 */
#include "hosts/video/ffmpeg_encoder.h"

namespace vrk::hosts {

Result<std::unique_ptr<VideoEncoder>> OpenFfmpegEncoder(VideoFormat format) {
  return Error{"this build cannot record " + VideoExtension(format) +
               ": it was made without FFmpeg's libraries (.gif it can)"};
}

}  // namespace vrk::hosts
