#pragma once

#include <cstdint>
#include <functional>

#include "common/register_block.h"
#include "machine/memory.h"
#include "machine/settings.h"
#include "machine/vga.h"

namespace vrk::machine {

// INT 10h as the card's BIOS answers it: display combination (1A00h), the VESA BIOS Extensions
// 1.2 functions 4F00h, 4F01h, 4F02h and 4F05h, and the mode set AH = 00h for text mode 3.
class VideoBios {
 public:
  // ROM address of the VBE mode list; below 1 MB so that real-mode code reaches it.
  static constexpr uint32_t ModeListAddress = 0xC0100;

  using ModeChanged = std::function<void(VideoMode)>;
  VideoBios(VideoCard card, Memory& memory, Vga& vga, ModeChanged modeChanged);

  void Call(RegisterBlock& registers);

 private:
  bool HasVesa() const { return card == VideoCard::svga || card == VideoCard::svgaNo101; }
  bool Offers(uint16_t mode) const;
  void DisplayCombination(RegisterBlock& registers);
  void ControllerInfo(RegisterBlock& registers);
  void ModeInfo(RegisterBlock& registers);
  void SetVesaMode(RegisterBlock& registers);
  void WindowControl(RegisterBlock& registers);
  void SetMode(RegisterBlock& registers);

  VideoCard card;
  Memory& memory;
  Vga& vga;
  ModeChanged modeChanged;
};

}  // namespace vrk::machine
