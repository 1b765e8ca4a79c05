/*
 * Picks the host directory that the emulated DOS uses as current, either the user's --dir or
 * wherever the data file is found.
 */
#include "launcher/dos_directory.h"

#include "machine/dos.h"
#include "resources/data_file.h"

namespace vrk {

const char* const InstalledDataDirectory = VRK_DATA_DIR;

Result<std::filesystem::path> ChooseDosDirectory(const std::string& requested,
                                                 const std::filesystem::path& installed) {
  if (!requested.empty()) {
    std::error_code error;
    // With an error code, a failed status call yields a not-found or unknown status, so any path
    // that cannot be read is reported as nonexistent.
    const std::filesystem::file_status status = std::filesystem::status(requested, error);
    if (!std::filesystem::exists(status)) return Error{"--dir: '" + requested + "' does not exist"};
    if (!std::filesystem::is_directory(status)) {
      return Error{"--dir: '" + requested + "' is not a directory"};
    }
    return std::filesystem::path(requested);
  }
  const std::filesystem::path working = ".";
  if (!machine::FindDosName(working, DataFileName) &&
      machine::FindDosName(installed, DataFileName)) {
    return installed;
  }
  return working;
}

}  // namespace vrk
