/*
 * Writes a string's bytes through WriteOutputFile and, when that fails, wraps the error with a
 * message naming the output.
 */
#include "hosts/files/text_output.h"

#include <cstdint>
#include <span>

#include "hosts/files/output_file.h"

namespace vrk::hosts {

Status WriteText(const std::string& text, const std::string& path) {
  const Status written =
      WriteOutputFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!written.ok()) return written.ErrorIn("cannot write the text " + OutputName(path));
  return {};
}

}  // namespace vrk::hosts
