#pragma once

#include <memory>

#include "hosts/recording/recording.h"
#include "machine/host.h"

namespace vrk::hosts {

// A host that records what another host shows (--record): the clip runs from the first picture
// in graphics mode to the last one before the display leaves it, in the other host's time.
class RecordingHost : public machine::Host {
 public:
  RecordingHost(std::unique_ptr<machine::Host> shown, std::unique_ptr<Recording> recording);

  void PoweredOn(machine::Pc& pc) override { shown->PoweredOn(pc); }
  machine::Nanoseconds Now() override { return shown->Now(); }
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) override;
  // The other host's outputs, and the recording.
  Status OutputWritten() const override;

 private:
  // Records what the display showed while `pass` let the time pass.
  template <typename Pass>
  void Record(machine::Pc& pc, Pass pass);

  std::unique_ptr<machine::Host> shown;
  std::unique_ptr<Recording> recording;  // none once finished
  bool graphics = false;
  Status written;
};

}  // namespace vrk::hosts
