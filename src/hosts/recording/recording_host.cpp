/*
 * Wraps another host and records its display while it is in the 640x480 graphics mode. Every call
 * that lets time pass goes through Record, which times the call with the wrapped host's clock and
 * passes that interval to the Recording. Leaving graphics mode finishes the recording once and
 * keeps its status. OutputWritten then joins that status with the wrapped host's own.
 */
#include "hosts/recording/recording_host.h"

#include "machine/pc.h"

namespace vrk::hosts {

RecordingHost::RecordingHost(std::unique_ptr<machine::Host> shown,
                             std::unique_ptr<Recording> recording)
    : shown(std::move(shown)), recording(std::move(recording)) {}

template <typename Pass>
void RecordingHost::Record(machine::Pc& pc, Pass pass) {
  // The interval runs from just before to just after the wrapped host's own wait, in that host's
  // time.
  const machine::Nanoseconds from = Now();
  pass();
  if (graphics && recording) recording->Passed(pc.vga(), from, Now());
}

void RecordingHost::WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) {
  Record(pc, [&] { shown->WaitUntil(pc, deadline); });
}

void RecordingHost::KeyboardIdle(machine::Pc& pc) {
  Record(pc, [&] { shown->KeyboardIdle(pc); });
}

void RecordingHost::VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) {
  const bool nowGraphics = mode == machine::VideoMode::graphics640x480;
  // Only a switch out of graphics ends the clip. The recording is then dropped, so a later return
  // to graphics records nothing more.
  if (graphics && !nowGraphics && recording) {
    written = recording->Finish(pc.vga(), Now());
    recording.reset();
  }
  graphics = nowGraphics;
  shown->VideoModeChanged(pc, mode);
}

// Gives whichever status failed, or both messages joined by "; " when both did.
Status RecordingHost::OutputWritten() const {
  const Status own = shown->OutputWritten();
  if (own.ok()) return written;
  if (written.ok()) return own;
  return Error{own.error() + "; " + written.error()};
}

}  // namespace vrk::hosts
