#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "machine/pc.h"
#include "platform/platform.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"

namespace vrk::test {

// An emulated PC whose current directory is a fresh temporary one, for writing VRK.NFO into.
class DataFileFixture : public ::testing::Test {
 protected:
  DataFileFixture();
  ~DataFileFixture() override;

  void MakePc(const machine::Settings& settings = {});
  void WriteDataFile(std::span<const uint8_t> bytes) const;
  // A data file of a font whose every byte is fontByte (scrambled) followed by the stream.
  void WriteDataFile(std::span<const uint8_t> stream, uint8_t fontByte) const;

  // OpenDataFile, LoadFont and DecodeLogo as the program runs them; the result of DecodeLogo.
  bool Decode();
  std::span<uint8_t> Logo() { return platform->Linear(logoAddress, LogoSize); }

  std::filesystem::path directory;
  std::filesystem::path previousDirectory;
  hosts::HeadlessHost host{{}, ""};
  machine::Trace trace;
  std::optional<machine::Pc> pc;
  std::optional<Platform> platform;
  DataFile dataFile;
  LogoDecoder decoder;
  Palette palette{};
  uint32_t logoAddress = 0;
};

inline DataFileFixture::DataFileFixture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vrk-data-XXXXXX").string();
  directory = mkdtemp(pattern.data());
  previousDirectory = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  MakePc();
}

inline DataFileFixture::~DataFileFixture() {
  std::filesystem::current_path(previousDirectory);
  std::filesystem::remove_all(directory);
}

inline void DataFileFixture::MakePc(const machine::Settings& settings) {
  platform.reset();
  pc.reset();
  pc.emplace(settings, host, trace, stderr);
  platform.emplace(*pc);
  platform->AllocBounceBuffer();
}

inline void DataFileFixture::WriteDataFile(std::span<const uint8_t> bytes) const {
  std::ofstream file(directory / DataFileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline void DataFileFixture::WriteDataFile(std::span<const uint8_t> stream,
                                           uint8_t fontByte) const {
  std::vector<uint8_t> bytes(FontSize, fontByte ^ FontKey);
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  WriteDataFile(bytes);
}

inline bool DataFileFixture::Decode() {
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

}  // namespace vrk::test
