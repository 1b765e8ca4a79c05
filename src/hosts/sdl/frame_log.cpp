/*
 * Opens the file named by VRK_SDL_FRAME_LOG once, at construction; Record then appends a line, and
 * does nothing when the variable was unset or empty, or the file would not open.
 */
#include "hosts/sdl/frame_log.h"

#include <cinttypes>
#include <cstdlib>

namespace vrk::hosts {

FrameLog::FrameLog() {
  const char* const path = std::getenv("VRK_SDL_FRAME_LOG");
  if (path == nullptr || *path == '\0') return;
  file.reset(std::fopen(path, "w"));
  if (!file) std::fprintf(stderr, "vrk-info: cannot write the frame log to '%s'\n", path);
}

void FrameLog::Record(machine::Nanoseconds now, const char* event) {
  if (!file) return;
  // Dividing the nanoseconds by 1000 gives the microseconds the line carries.
  std::fprintf(file.get(), "%" PRIu64 " %s\n", now / 1000, event);
  // Flushed at once, so a reader outside sees each line as the event happens.
  std::fflush(file.get());
}

}  // namespace vrk::hosts
