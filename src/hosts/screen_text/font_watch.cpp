/*
 * Hooks the DOS interrupt to catch the font while the program reads it. The hook skips failed
 * calls (carry set) and does nothing more once the font is known. It follows the handle of the
 * first file opened and gathers what is read through it until FontSize bytes have come. It then
 * stores them decoded with FontKey.
 */
#include "hosts/screen_text/font_watch.h"

#include <algorithm>

#include "common/pc_services.h"
#include "machine/pc.h"

namespace vrk::hosts {
void FontWatch::Watch(machine::Pc& pc) {
  pc.HookInterrupt(
      dos::Interrupt, [this, &pc](const vrk::RegisterBlock& in, vrk::RegisterBlock& out) {
        // `out` holds the service's results: a carry flag means the call failed, and a failed call
        // changes nothing here.
        if (font || (out.flags & vrk::CarryFlag) != 0) return;
        // A second file opened while one is followed is ignored. Each newly followed file starts
        // from no bytes.
        if (in.Ah() == dos::OpenFile && !handle) {
          handle = out.Ax();
          bytes.clear();
        } else if (in.Ah() == dos::CloseFile && handle == in.Bx()) {
          handle.reset();  // closed before the font was read: not the data file
        } else if (in.Ah() == dos::ReadFile && handle == in.Bx()) {
          // AX on return is the count actually read, capped so that the font never takes more than
          // FontSize bytes.
          const uint32_t wanted = std::min<uint32_t>(out.Ax(), FontSize - bytes.size());
          // DS:DX is a real-mode address, segment times 16 plus offset: DS 0x1234 with DX 0x0010
          // is 0x12350.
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
