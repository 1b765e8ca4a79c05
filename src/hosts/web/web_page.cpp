/*
 * Thin wrappers over the page script's functions. They turn optionals, bools and spans into the
 * numbers and pointers a C call carries. Each call goes straight to the browser side, and nothing
 * is kept here.
 */
#include "hosts/web/web_page.h"

#include <array>

// Implemented in web_page_library.js.
extern "C" {
void vrk_page_wait(double milliseconds, int untilAnimationFrame, int untilInput);
int vrk_page_take_key(char* code, int size);
int vrk_page_restart_requested();
void vrk_page_load_data_file();
void vrk_page_set_graphics(int graphics);
void vrk_page_present(const uint32_t* pixels, uint32_t bytes, uint32_t border);
void vrk_page_show_text(const char* json, double readMilliseconds);
void vrk_page_set_state(const char* state);
void vrk_page_show_end(int status, const char* console);
}

namespace vrk::hosts::web_page {

void Wait(std::optional<double> milliseconds, bool untilAnimationFrame, bool untilInput) {
  // No limit is passed as -1, and each flag as 1 or 0.
  vrk_page_wait(milliseconds.value_or(-1), untilAnimationFrame ? 1 : 0, untilInput ? 1 : 0);
}

std::optional<KeyChange> TakeKey() {
  // The script writes the key's code into this zeroed buffer. It returns 0 for no change, 1 for a
  // press and any other value for a release.
  std::array<char, 64> code{};
  const int change = vrk_page_take_key(code.data(), static_cast<int>(code.size()));
  if (change == 0) return std::nullopt;
  // The code is read as a C string up to its first NUL.
  return KeyChange{code.data(), change == 1};
}

bool RestartRequested() {
  return vrk_page_restart_requested() != 0;
}

void LoadDataFile() {
  vrk_page_load_data_file();
}

void SetGraphics(bool graphics) {
  vrk_page_set_graphics(graphics ? 1 : 0);
}

void Present(std::span<const uint32_t> pixels, uint32_t border) {
  // The size goes in bytes, not pixels: a 640 x 480 frame is 1,228,800.
  vrk_page_present(pixels.data(), static_cast<uint32_t>(pixels.size_bytes()), border);
}

void ShowText(const std::string& json, double readMilliseconds) {
  vrk_page_show_text(json.c_str(), readMilliseconds);
}

void SetState(const char* state) {
  vrk_page_set_state(state);
}

void ShowEnd(uint8_t status, const std::string& console) {
  vrk_page_show_end(status, console.c_str());
}

}  // namespace vrk::hosts::web_page
