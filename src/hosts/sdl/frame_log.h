#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "machine/vga.h"

namespace vrk::hosts {

// For measuring the window from outside: when the environment names a file in
// VRK_SDL_FRAME_LOG, each key press, each presented frame and each request to leave (a window
// close or a signal) is written to it as one line, "<microseconds since start> key|frame|leave".
class FrameLog {
 public:
  FrameLog();
  void Record(machine::Nanoseconds now, const char* event);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file;
};

}  // namespace vrk::hosts
