/*
 * Runs the viewer on the platform: interrupts and a bounce buffer first, then Initialise, whose
 * steps each return an error code and stop at the first nonzero one, which is passed to ErrorExit.
 * After that the info screen is built over the font in the data file and two extended-memory
 * buffers, set up and driven by the main loop, then faded out, and the keyboard filter and text
 * mode are restored before the extender exits.
 */
#include "app/program.h"

#include "display/error_exit.h"
#include "infoscreen/info_screen.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/topic_pages.h"
#include "input/keyboard.h"

namespace vrk {

void Program::Run() {
  platform.EnableInterrupts();
  // A failure here leaves too little conventional memory for the memory test, which reports it.
  platform.AllocBounceBuffer();
  if (const ErrorCode code = Initialise()) ErrorExit(platform, code);

  const Font font(platform.Linear(dataFile.fontAddress, FontSize).first<FontSize>());
  info.emplace(InfoScreen{
      platform, screen, palette, font, platform.Linear(logoBuffer, LogoSize).first<LogoSize>(),
      TextPanel(platform.Linear(textPanel, PanelSize).first<PanelSize>(), font)});
  SetupScreen(*info, logoDecoder, dataFile.handle);
  MainLoop(*info);
  FadeOut(platform, palette);
  RemoveKeyboardFilter(platform);
  SetTextMode(platform);
  platform.ExtenderExit(0);
}

ErrorCode Program::Initialise() {
  if (const ErrorCode code = TestFreeMemory()) return code;
  if (const ErrorCode code = SetupVideoMode(platform, video)) return code;
  if (const ErrorCode code = OpenDataFile(platform, dataFile)) return code;
  if (const ErrorCode code = LoadFont(platform, dataFile)) return code;
  if (const ErrorCode code = AllocateBuffers()) return code;
  // Installed only after every step that can fail, so no failure leaves the filter in place.
  InstallKeyboardFilter(platform);
  return Success;
}

ErrorCode Program::TestFreeMemory() {
  // Both limits are compared with <, so exactly 66047 and 131071 bytes free still pass.
  if (platform.ConventionalFreeSize() < MinConventionalFree) return NotEnoughMemory;
  if (platform.ExtendedFreeSize() < MinExtendedFree) return NotEnoughMemory;
  return Success;
}

ErrorCode Program::AllocateBuffers() {
  const std::optional<uint32_t> logo = platform.AllocExtended(LogoSize);
  if (!logo) return AllocationError;
  logoBuffer = *logo;
  const std::optional<uint32_t> panel = platform.AllocExtended(PanelSize);
  if (!panel) return AllocationError;
  textPanel = *panel;
  return Success;
}

}  // namespace vrk
