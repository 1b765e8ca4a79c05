#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/register_block.h"

namespace vrk::machine {

// One line per platform event, for checking a run call by call. Off unless given a file.
class Trace {
 public:
  Trace() = default;
  explicit Trace(std::FILE* file) : file(file) {}

  bool On() const { return file != nullptr; }
  void Interrupt(std::string_view direction, uint8_t number, const RegisterBlock& registers);
  void PortRead(uint16_t port, uint8_t value);
  void PortWrite(uint16_t port, uint8_t value);
  void Irq(uint8_t irq, uint8_t data);
  void Allocation(std::string_view pool, uint32_t size, bool ok, uint32_t address);
  void Event(std::string_view text);

 private:
  std::FILE* file = nullptr;
};

}  // namespace vrk::machine
