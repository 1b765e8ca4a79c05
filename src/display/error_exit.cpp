#include "display/error_exit.h"

#include "display/video_mode.h"

namespace vrk {

void ErrorExit(Platform& platform, ErrorCode code) {
  SetTextMode(platform);
  platform.PrintString(ErrorPrefix);
  size_t position = 0;
  for (ErrorCode n = 0; n < code; ++n) position = ErrorMessages.find('$', position) + 1;
  platform.PrintString(ErrorMessages.substr(position));
  platform.PrintString(LineEnds);
  // DOS would see return code 0 here; a failed start must not look like success to the shell.
  platform.ExtenderExit(static_cast<uint8_t>(code));
}

}  // namespace vrk
