/*
 * Captures a font from a file the program reads through DOS. A hook on DOS calls follows the first
 * file opened successfully and gathers what is read from it. Once FontSize bytes have come, it
 * stores them XORed with FontKey as font.
 */
#include "hosts/font_watch.h"

#include <algorithm>

#include "machine/pc.h"

namespace vrk::hosts {
namespace {

constexpr uint8_t DosInterrupt = 0x21;
constexpr uint8_t OpenFile = 0x3D;
constexpr uint8_t CloseFile = 0x3E;
constexpr uint8_t ReadFile = 0x3F;

}  // namespace

void FontWatch::Watch(machine::Pc& pc) {
  pc.HookInterrupt(
      DosInterrupt, [this, &pc](const vrk::RegisterBlock& in, vrk::RegisterBlock& out) {
        // Nothing more is followed once a font is held, and a failed call (carry set) is ignored.
        if (font || (out.flags & vrk::CarryFlag) != 0) return;
        if (in.Ah() == OpenFile && !handle) {
          handle = out.Ax();
          bytes.clear();
        } else if (in.Ah() == CloseFile && handle == in.Bx()) {
          handle.reset();  // closed before the font was read: not the data file
        } else if (in.Ah() == ReadFile && handle == in.Bx()) {
          // Only the bytes still missing are kept, so with 200 to go a read of 512 takes 200.
          const uint32_t wanted = std::min<uint32_t>(out.Ax(), FontSize - bytes.size());
          const std::span<const uint8_t> read =
              pc.memory().Bytes(uint32_t{in.ds} * 16 + in.Dx(), wanted);
          bytes.insert(bytes.end(), read.begin(), read.end());
          if (bytes.size() < FontSize) return;
          font.emplace();
          std::transform(bytes.begin(), bytes.end(), font->begin(),
                         [](uint8_t byte) { return static_cast<uint8_t>(byte ^ FontKey); });
        }
      });
}

}  // namespace vrk::hosts
