#pragma once

#include <memory>

#include "hosts/recording/video_encoder.h"

namespace vrk::hosts {

// An animated GIF, made with giflib: each picture with the screen's palette as its own colour
// table, so every pixel keeps its colour; each holds only the rectangle around the pixels whose
// colour changed, the others in it transparent where an index is free for that. GIF counts time in
// hundredths of a second, and players show a picture of less than two of them for a tenth: a
// picture that would be shown for less than that gives way to the next, which is shown from its
// time on. It loops forever.
std::unique_ptr<VideoEncoder> MakeGifEncoder();

}  // namespace vrk::hosts
