#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

using vrk::test::Count;
using vrk::test::TemporaryDirectory;
using vrk::test::TestPc;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

std::string Bytes(vrk::Platform& platform, uint32_t address, uint32_t size) {
  const auto span = platform.Linear(address, size);
  return std::string(span.begin(), span.end());
}

TEST(Allocators, TakeExactlyWhatIsFreeAndNothingOnFailure) {
  vrk::machine::Settings settings;
  settings.conventionalFree = 70000;
  settings.extendedFree = 200000;
  TestPc machine({.settings = settings});
  vrk::Platform& platform = machine.platform;

  EXPECT_EQ(platform.AllocBounceBuffer(), 0u);
  EXPECT_EQ(platform.ConventionalFreeSize(), 70000u - 65535);
  EXPECT_FALSE(platform.AllocConventional(4466));
  EXPECT_EQ(platform.ConventionalFreeSize(), 4465u);
  const auto last = platform.AllocConventional(4465);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last + 4465, 0xA0000u) << "conventional memory ends at the display window";
  EXPECT_EQ(platform.ConventionalFreeSize(), 0u);

  const auto first = platform.AllocExtended(1);
  const auto second = platform.AllocExtended(199999);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*second, *first + 1) << "bump allocation, no alignment";
  EXPECT_FALSE(platform.AllocExtended(1));
}

TEST(Allocators, BounceBufferNeedsItsWholeSize) {
  vrk::machine::Settings settings;
  settings.conventionalFree = 65534;
  TestPc machine({.settings = settings});
  EXPECT_EQ(machine.platform.AllocBounceBuffer(), 1u);
  EXPECT_EQ(machine.platform.ConventionalFreeSize(), 65534u);
}

class FileReadTest : public testing::Test {
 protected:
  TemporaryDirectory directory;
  TestPc machine;
  vrk::Platform& platform = machine.platform;

  uint16_t Open(const std::string& contents) {
    directory.Write("DATA.BIN", contents);
    const auto handle = platform.FileOpen("DATA.BIN");
    EXPECT_TRUE(handle);
    return handle.value_or(0);
  }
};

TEST_F(FileReadTest, DirectIntoConventionalMemoryInChunksOfFFF0) {
  const std::string contents = Pattern(70000);
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint32_t destination = *platform.AllocConventional(70000);
  const uint16_t handle = Open(contents);
  const vrk::FileReadResult result = platform.FileRead(handle, destination, 70000);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.bytesRead, 70000u);
  EXPECT_EQ(Bytes(platform, destination, 70000), contents);
  const std::string trace = machine.TraceText();
  EXPECT_EQ(Count(trace, "ecx=0000FFF0"), 2u) << "one 0xFFF0 chunk: in and out";
  EXPECT_EQ(Count(trace, "ecx=00001180"), 2u) << "then the remaining 4480 bytes";
}

TEST_F(FileReadTest, ThroughTheBounceBufferIntoExtendedMemory) {
  const std::string contents = Pattern(140000);
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint32_t destination = *platform.AllocExtended(140000);
  const uint16_t handle = Open(contents);
  const vrk::FileReadResult result = platform.FileRead(handle, destination, 140000);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.bytesRead, 140000u);
  EXPECT_EQ(Bytes(platform, destination, 140000), contents);
  EXPECT_EQ(Count(machine.TraceText(), "ecx=0000FFFF"), 4u) << "two full bounce-buffer chunks";
}

TEST_F(FileReadTest, EndOfFileEndsTheReadWithoutFailure) {
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint32_t destination = *platform.AllocExtended(4096);
  const uint16_t handle = Open(Pattern(100));
  const vrk::FileReadResult result = platform.FileRead(handle, destination, 4096);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.bytesRead, 100u);
  EXPECT_EQ(platform.FileRead(handle, destination, 0).bytesRead, 0u);
}

// DOS keeps what it read ahead of the program; small reads and large ones, across the edges of
// what it holds, still give the file's bytes in order, one call each.
TEST_F(FileReadTest, ReadsOfAnySizeGiveTheFileInOrder) {
  const std::string contents = Pattern(60000);
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint16_t handle = Open(contents);
  const uint32_t destination = *platform.AllocExtended(60000);
  uint32_t at = 0;
  for (const uint32_t size : {1u, 255u, 16000u, 400u, 20000u, 3u, 16384u, 6957u}) {
    SCOPED_TRACE(size);
    const vrk::FileReadResult result = platform.FileRead(handle, destination + at, size);
    EXPECT_FALSE(result.failed);
    ASSERT_EQ(result.bytesRead, size);
    at += size;
  }
  EXPECT_EQ(at, 60000u);
  EXPECT_EQ(Bytes(platform, destination, 60000), contents);
  EXPECT_EQ(Count(machine.TraceText(), "int 21 in "), 1u + 8u) << "the open, then one per read";
}

TEST_F(FileReadTest, ClosedHandleFails) {
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint16_t handle = Open(Pattern(10));
  EXPECT_TRUE(platform.FileClose(handle));
  EXPECT_TRUE(platform.FileRead(handle, *platform.AllocExtended(10), 10).failed);
  EXPECT_FALSE(platform.FileClose(handle));
}

TEST(FileOpen, RefusesWhatDosWouldRefuseForReadAndWrite) {
  const TemporaryDirectory directory;
  directory.Write("VRK.NFO", "x");
  directory.Write("READONLY.NFO", "x");
  std::filesystem::permissions(directory.Path() / "READONLY.NFO",
                               std::filesystem::perms::owner_read);
  std::filesystem::create_directory(directory.Path() / "DIR.NFO");
  TestPc machine;
  EXPECT_TRUE(machine.platform.FileOpen("VRK.NFO"));
  EXPECT_FALSE(machine.platform.FileOpen("READONLY.NFO")) << "read-only, even for root";
  EXPECT_FALSE(machine.platform.FileOpen("DIR.NFO"));
  EXPECT_FALSE(machine.platform.FileOpen("MISSING.NFO"));
  EXPECT_FALSE(machine.platform.FileOpen("../VRK.NFO")) << "only the current directory";
}

}  // namespace
