#pragma once

#include <cstdint>
#include <stdexcept>

namespace vrk::machine {

// DOS function 4Ch ended the process; carries the return code up to main().
struct ProcessExit {
  uint8_t status = 0;
};

// The program did something that no PC would survive, such as touching memory that does not
// exist. Never part of a correct run.
struct MachineFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace vrk::machine
