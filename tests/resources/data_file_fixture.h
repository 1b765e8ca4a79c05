#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace vrk::test {

// An emulated PC whose current directory is a fresh temporary one, for writing VRK.NFO into.
class DataFileFixture : public ::testing::Test {
 protected:
  DataFileFixture() { MakePc(); }

  // A fresh PC of these settings, its bounce buffer taken as the program takes it.
  void MakePc(const machine::Settings& settings = {}) {
    machine.emplace(TestPcOptions{.settings = settings});
    platform = &machine->platform;
    platform->AllocBounceBuffer();
  }
  void WriteDataFile(std::span<const uint8_t> bytes) const { directory.Write(DataFileName, bytes); }
  // A data file of a font whose every byte is fontByte (scrambled) followed by the stream.
  void WriteDataFile(std::span<const uint8_t> stream, uint8_t fontByte) const {
    std::vector<uint8_t> bytes(FontSize, fontByte ^ FontKey);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    WriteDataFile(bytes);
  }

  // OpenDataFile, LoadFont and DecodeLogo as the program runs them; the result of DecodeLogo.
  bool Decode() {
    EXPECT_EQ(OpenDataFile(*platform, dataFile), Success);
    EXPECT_EQ(LoadFont(*platform, dataFile), Success);
    // A guard after the logo shows any write past its end.
    logoAddress = *platform->AllocExtended(LogoSize + 16);
    std::span<uint8_t> logoAndGuard = platform->Linear(logoAddress, LogoSize + 16);
    std::fill(logoAndGuard.begin(), logoAndGuard.end(), 0xEE);
    const bool decoded =
        decoder.DecodeLogo(*platform, dataFile.handle, Logo().first<LogoSize>(), palette);
    for (const uint8_t guard : logoAndGuard.subspan(LogoSize)) EXPECT_EQ(guard, 0xEE);
    return decoded;
  }
  std::span<uint8_t> Logo() { return platform->Linear(logoAddress, LogoSize); }

  TemporaryDirectory directory;
  std::optional<TestPc> machine;
  Platform* platform = nullptr;
  DataFile dataFile;
  LogoDecoder decoder;
  Palette palette{};
  uint32_t logoAddress = 0;
};

}  // namespace vrk::test
