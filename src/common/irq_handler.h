#pragma once

namespace vrk {

// A protected-mode interrupt handler: an entry point and the context it runs in (what a selector
// is to an offset). Calling it with the interrupt frame intact is what "jumping to it" means.
struct IrqHandler {
  void (*entry)(void* context) = nullptr;
  void* context = nullptr;

  void operator()() const { entry(context); }
  bool operator==(const IrqHandler&) const = default;
};

}  // namespace vrk
