#pragma once

#include <memory>

#include "common/result.h"
#include "hosts/video_encoder.h"
#include "hosts/video_format.h"

namespace vrk::hosts {

// An encoder for files of `format`; the error says why there is none (a build without FFmpeg
// cannot record).
Result<std::unique_ptr<VideoEncoder>> OpenVideoEncoder(VideoFormat format);

}  // namespace vrk::hosts
