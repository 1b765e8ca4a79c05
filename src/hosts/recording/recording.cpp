/*
 * Records the emulated display into a video clip in emulated time. Passed and Finish choose which
 * frame's picture to take, and Record queues a picture when the screen has changed. A thread of
 * its own runs Encode, which takes the queued pictures through Next and hands them to the encoder.
 * The lock and the condition variable guard the queue, the stop flag and the encoder's first
 * failure. StopEncoding drains the queue and joins the thread before Finish writes the file.
 */
#include "hosts/recording/recording.h"

#include <algorithm>

namespace vrk::hosts {
namespace {

using machine::Nanoseconds;
using machine::Vga;

// Pictures waiting for the encoder before the host waits for it: about two seconds of frames
// that all changed, some 600 KB each.
constexpr size_t MaxPending = 120;

// The frame whose picture is scanned out first after `after`: scanning starts as its retrace ends.
uint64_t NextScanOut(Nanoseconds after) {
  // Scan-out of a frame begins when its retrace ends. A time still inside the retrace therefore
  // waits for this frame's picture, and any later time waits for the next frame's.
  const uint64_t frame = Vga::FrameAt(after);
  return after < Vga::FrameStart(frame) + Vga::RetraceLength ? frame : frame + 1;
}

Nanoseconds ScanOutStart(uint64_t frame) {
  return Vga::FrameStart(frame) + Vga::RetraceLength;
}

}  // namespace

Result<std::unique_ptr<Recording>> Recording::Open(const std::string& path,
                                                   std::unique_ptr<VideoEncoder> encoder,
                                                   Nanoseconds start) {
  Result<OutputFile> file = OutputFile::Open(path);
  if (!file.ok()) return file.ErrorIn("cannot write the recording " + OutputName(path));
  return std::make_unique<Recording>(std::move(*file), path, std::move(encoder), start);
}

// `encoding` is the last member, so the thread starts only once the queue, lock and flags it uses
// are constructed.
Recording::Recording(OutputFile file, std::string path, std::unique_ptr<VideoEncoder> encoder,
                     Nanoseconds start)
    : file(std::move(file)),
      path(std::move(path)),
      encoder(std::move(encoder)),
      start(start),
      encoding([this] { Encode(); }) {}

// Stops and joins the thread before the members it uses are destroyed. A std::thread still
// joinable when destroyed would call std::terminate.
Recording::~Recording() {
  (void)StopEncoding();
}

void Recording::Passed(const Vga& vga, Nanoseconds from, Nanoseconds to) {
  // Nothing before `start` is recorded. Only the first scan-out that begins no later than `to` is
  // taken, so an interval shorter than a frame that holds no scan-out start records nothing.
  const uint64_t frame = NextScanOut(std::max(from, start));
  if (ScanOutStart(frame) <= to) Record(vga, frame);
}

Status Recording::Finish(const Vga& vga, Nanoseconds at) {
  // Finish takes the picture of the next scan-out even though it may lie after `at`, and it runs
  // Record first so that firstFrame is set even for an empty clip.
  const uint64_t last = NextScanOut(std::max(at, start));
  Record(vga, last);
  const std::string failure = "cannot write the recording " + OutputName(path) + ": ";
  if (Status stopped = StopEncoding(); !stopped.ok()) return Error{failure + stopped.error()};
  // The clip ends after its last frame, counted from the first. With a first frame of 100 and a
  // last of 160, the end is 61.
  const Result<std::vector<uint8_t>> video = encoder->Finish(last + 1 - *firstFrame);
  if (!video.ok()) return Error{failure + video.error()};
  Status written = file.Write(*video);
  if (written.ok()) written = file.Commit();
  if (!written.ok()) return Error{failure + written.error()};
  return {};
}

void Recording::Record(const Vga& vga, uint64_t frame) {
  // The clip's frame 0 is the first frame offered, whether or not its picture gets queued.
  if (!firstFrame) firstFrame = frame;
  // A frame whose picture has not changed is not queued: the encoder shows the previous picture
  // until the next frame it gets.
  if (!recorded.Changes(vga)) return;
  recorded.Shown(vga);
  Picture picture{TakeScreen(vga), frame - *firstFrame};
  std::unique_lock<std::mutex> held(lock);
  // Waits while the queue is full, holding the host back until the encoder catches up, unless the
  // encoder has already failed.
  changed.wait(held, [this] { return pending.size() < MaxPending || !encoded.ok(); });
  if (!encoded.ok()) return;  // the clip is lost already
  pending.push_back(std::move(picture));
  changed.notify_all();
}

void Recording::Encode() {
  while (std::optional<Picture> picture = Next()) {
    // The encoder runs outside the lock, so Record can queue pictures meanwhile. Only the first
    // failure is kept, because Next stops the loop once `encoded` holds an error.
    Status added = encoder->Add(picture->screen, picture->frame);
    const std::lock_guard<std::mutex> held(lock);
    if (!added.ok()) encoded = std::move(added);
  }
}

std::optional<Recording::Picture> Recording::Next() {
  std::unique_lock<std::mutex> held(lock);
  changed.wait(held, [this] { return over || !pending.empty() || !encoded.ok(); });
  // Once stopped, the queue is still drained picture by picture: this returns none only when it is
  // empty or the encoder has failed. Clearing the queue and notifying wakes a Record that is
  // waiting for room.
  if (pending.empty() || !encoded.ok()) {
    pending.clear();
    changed.notify_all();
    return std::nullopt;
  }
  Picture picture = std::move(pending.front());
  pending.pop_front();
  changed.notify_all();
  return picture;
}

// Can be called twice, from Finish and then the destructor. The second call finds the thread
// joined and only returns the saved status.
Status Recording::StopEncoding() {
  {
    const std::lock_guard<std::mutex> held(lock);
    over = true;
  }
  changed.notify_all();
  if (encoding.joinable()) encoding.join();
  return encoded;
}

}  // namespace vrk::hosts
