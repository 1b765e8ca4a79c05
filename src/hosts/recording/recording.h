#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/result.h"
#include "hosts/files/output_file.h"
#include "hosts/files/screenshot.h"
#include "hosts/frames/frame_tracker.h"
#include "hosts/recording/video_encoder.h"
#include "machine/vga.h"

namespace vrk::hosts {

// A clip of what the emulated display shows, in emulated time, from its start until Finish. The
// display scans a picture out after each retrace: the clip holds the picture of each frame in
// which the screen, the DAC or the border changed, and a frame without a change extends the one
// before it. Pictures are encoded on a thread of their own, so that a host showing frames in real
// time is not held up by it. The file is written whole or not at all: it is opened at the start
// (as OutputFile opens it) and put in place by Finish.
class Recording {
 public:
  // A recording to `path` that starts at the emulated time `start`. The error says why the file
  // cannot be written.
  static Result<std::unique_ptr<Recording>> Open(const std::string& path,
                                                 std::unique_ptr<VideoEncoder> encoder,
                                                 machine::Nanoseconds start);
  Recording(OutputFile file, std::string path, std::unique_ptr<VideoEncoder> encoder,
            machine::Nanoseconds start);
  // A recording that was not finished leaves no file.
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // The display held what `vga` holds from `from` to `to` (the program did not run between): the
  // first picture scanned out in that time is recorded.
  void Passed(const machine::Vga& vga, machine::Nanoseconds from, machine::Nanoseconds to);
  // Ends the clip with the next picture scanned out after `at`, and writes the file. The error
  // names the file.
  Status Finish(const machine::Vga& vga, machine::Nanoseconds at);

  const std::string& Path() const { return path; }

 private:
  struct Picture {
    ScreenPicture screen;
    uint64_t frame;
  };

  // The picture of frame `frame` (since power-on), taken from `vga`.
  void Record(const machine::Vga& vga, uint64_t frame);
  void Encode();
  // The picture the encoder takes next; none when the recording is over.
  std::optional<Picture> Next();
  Status StopEncoding();

  OutputFile file;
  std::string path;
  std::unique_ptr<VideoEncoder> encoder;
  machine::Nanoseconds start;
  std::optional<uint64_t> firstFrame;
  FrameTracker recorded;

  std::mutex lock;
  std::condition_variable changed;
  std::deque<Picture> pending;  // for the encoder, in order
  bool over = false;
  Status encoded;  // the encoder's first failure; it takes no picture after it
  std::thread encoding;
};

}  // namespace vrk::hosts
