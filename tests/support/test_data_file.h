#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../resources/logo_stream_builder.h"
#include "quiet_machine.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"

namespace testing_support {

// The logo's pixel at (x, y): a row number, so that a copy that lands wrong shows.
inline uint8_t TestLogoPixel(uint32_t, uint32_t y) {
  return static_cast<uint8_t>(y);
}

// VRK.NFO with the synthetic font and a 400 x 200 logo of TestLogoPixel in grey; cut in the middle
// of the image data when the logo must not decode.
inline std::vector<uint8_t> TestDataFile(bool decodableLogo) {
  std::vector<uint8_t> bytes;
  for (const uint8_t byte : SyntheticFont()) bytes.push_back(byte ^ vrk::FontKey);
  vrk::test::CodePacker codes;
  for (uint32_t i = 0; i < vrk::LogoSize; ++i) {
    if (i % 250 == 0) codes.PutTracked(256);  // a clear long before the table fills
    codes.PutTracked(TestLogoPixel(i % vrk::LogoWidth, i / vrk::LogoWidth));
  }
  codes.PutTracked(257);
  const std::vector<uint8_t> stream = vrk::test::SimpleStream(codes);
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  if (!decodableLogo) bytes.resize(vrk::FontSize + stream.size() / 2);
  return bytes;
}

// A fresh temporary directory holding a VRK.NFO, current while the object lives.
class DataFileDirectory {
 public:
  explicit DataFileDirectory(bool decodableLogo = true) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-info-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    const std::vector<uint8_t> bytes = TestDataFile(decodableLogo);
    std::ofstream(directory / vrk::DataFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  ~DataFileDirectory() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
  }
  DataFileDirectory(const DataFileDirectory&) = delete;
  DataFileDirectory& operator=(const DataFileDirectory&) = delete;

  const std::filesystem::path& Path() const { return directory; }

 private:
  std::filesystem::path directory;
  std::filesystem::path previous;
};

}  // namespace testing_support
