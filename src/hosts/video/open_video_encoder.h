#pragma once

#include <memory>

#include "common/result.h"
#include "hosts/recording/video_encoder.h"
#include "hosts/recording/video_format.h"

namespace vrk::hosts {

// An encoder for files of `format`: GIF with giflib, the others with FFmpeg's libraries. The
// error says why there is none (a build without FFmpeg records only GIF).
Result<std::unique_ptr<VideoEncoder>> OpenVideoEncoder(VideoFormat format);

}  // namespace vrk::hosts
