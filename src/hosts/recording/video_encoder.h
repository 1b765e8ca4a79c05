#pragma once

#include <cstdint>
#include <vector>

#include "common/result.h"
#include "hosts/files/screenshot.h"

namespace vrk::hosts {

// Makes a video file from pictures of the screen. Time is counted in frames of the display's
// 60 Hz retrace from the clip's first frame, 0.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // `picture` is shown from `frame` until the next picture's frame: each call's frame is later
  // than the one before.
  virtual Status Add(const ScreenPicture& picture, uint64_t frame) = 0;
  // The clip ends as frame `end` begins, after the last picture's frame: the whole file.
  virtual Result<std::vector<uint8_t>> Finish(uint64_t end) = 0;
};

}  // namespace vrk::hosts
