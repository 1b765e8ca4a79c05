#pragma once

#include "common/result.h"
#include "machine/vga.h"

namespace vrk::machine {

class Pc;

// What the emulated PC needs from the world around it: time, someone to show the display and
// someone to type. The PC calls the host; the program never does.
class Host {
 public:
  virtual ~Host() = default;

  // The PC is switched on: the host may hook its interrupts, as a resident program would.
  virtual void PoweredOn(Pc&) {}

  // The emulated clock.
  virtual Nanoseconds Now() = 0;
  // The program cannot go on before `deadline` (it waits for the retrace): let the time pass,
  // showing the frames that fall due on the way.
  virtual void WaitUntil(Pc& pc, Nanoseconds deadline) = 0;
  // The program asks for a key and none is on its way: the host may wait for the user, show
  // frames, or type the next key into pc.keyboard().
  virtual void KeyboardIdle(Pc& pc) = 0;
  // The display has switched to another mode.
  virtual void VideoModeChanged(Pc& pc, VideoMode mode) = 0;
  // After the run: whether the files the host was asked to write (a screenshot, a text) are
  // there, and why not. The run itself is not affected by it.
  virtual Status OutputWritten() const { return {}; }
};

}  // namespace vrk::machine
