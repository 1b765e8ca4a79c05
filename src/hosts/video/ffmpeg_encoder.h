#pragma once

#include <memory>

#include "common/result.h"
#include "hosts/recording/video_encoder.h"
#include "hosts/recording/video_format.h"

namespace vrk::hosts {

// An encoder made with FFmpeg's libraries for a format other than GIF, the file built in memory
// (containers go back to fill in sizes and indexes). The error says why there is none: a build
// without FFmpeg has none at all.
Result<std::unique_ptr<VideoEncoder>> OpenFfmpegEncoder(VideoFormat format);

}  // namespace vrk::hosts
