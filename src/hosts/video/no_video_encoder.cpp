/*
 * Opening an encoder here fails for every format, GIF included, with one fixed error.
 */
#include "hosts/video/open_video_encoder.h"

namespace vrk::hosts {

Result<std::unique_ptr<VideoEncoder>> OpenVideoEncoder(VideoFormat) {
  return Error{"this build cannot record: it was made without FFmpeg's libraries"};
}

}  // namespace vrk::hosts
