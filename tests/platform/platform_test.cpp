/*
 * Tests Platform's conventional, extended and bounce-buffer allocators, its file reads into low
 * and extended memory, and opening and closing files on an emulated TestPc. Reads are checked both
 * by the bytes that land at the destination and by the interrupt 21h calls in the machine's trace
 * text. FileReadTest gives each read test a temporary directory holding DATA.BIN and a fresh
 * machine. ChunkedReadTest lists, per read, which ECX values the trace must show and how often.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

using vrk::test::Count;
using vrk::test::TemporaryDirectory;
using vrk::test::TestPc;

// Byte i is i * 7 + i / 251 truncated to a byte, so the run shifts after every 251 bytes and does
// not repeat every 256; e.g. i = 251 gives 1758, stored as 222. A chunk placed at the wrong offset
// then fails the comparison.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Copies size bytes of emulated memory at the linear address into a string for comparison with
// file contents.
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

  // A result of 0 is success; the buffer takes 65535 bytes, leaving 70000 - 65535 = 4465.
  EXPECT_EQ(platform.AllocBounceBuffer(), 0u);
  EXPECT_EQ(platform.ConventionalFreeSize(), 70000u - 65535);
  // One byte more than is free fails and leaves the free size as it was.
  EXPECT_FALSE(platform.AllocConventional(4466));
  EXPECT_EQ(platform.ConventionalFreeSize(), 4465u);
  const auto last = platform.AllocConventional(4465);
  ASSERT_TRUE(last);
  // The last 4465 bytes end exactly at 0xA0000, where conventional memory stops.
  EXPECT_EQ(*last + 4465, 0xA0000u) << "conventional memory ends at the display window";
  EXPECT_EQ(platform.ConventionalFreeSize(), 0u);

  const auto first = platform.AllocExtended(1);
  // 1 + 199999 uses all 200000 free bytes, so the next one-byte allocation must fail.
  const auto second = platform.AllocExtended(199999);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*second, *first + 1) << "bump allocation, no alignment";
  EXPECT_FALSE(platform.AllocExtended(1));
}

TEST(Allocators, BounceBufferNeedsItsWholeSize) {
  vrk::machine::Settings settings;
  settings.conventionalFree = 65534;
  TestPc machine({.settings = settings});
  // 65534 free is one short of the 65535 the buffer needs: the result is 1 and nothing is taken.
  EXPECT_EQ(machine.platform.AllocBounceBuffer(), 1u);
  EXPECT_EQ(machine.platform.ConventionalFreeSize(), 65534u);
}

class FileReadTest : public testing::Test {
 protected:
  TemporaryDirectory directory;
  TestPc machine;
  vrk::Platform& platform = machine.platform;

  // Writes the contents to DATA.BIN and opens it; a failed open is reported and handle 0 returned.
  uint16_t Open(const std::string& contents) {
    directory.Write("DATA.BIN", contents);
    const auto handle = platform.FileOpen("DATA.BIN");
    EXPECT_TRUE(handle);
    return handle.value_or(0);
  }
};

// A read that takes several DOS calls, and the chunks those calls must ask for.
struct ChunkedRead {
  const char* name;
  uint32_t size;
  bool extended;  // into extended memory, through the bounce buffer; else straight into low memory
  struct Chunks {
    const char* traced;  // the chunk's size as the trace shows it
    // The count expected in the trace, twice the number of calls.
    size_t count;        // each call shows it twice: in and out
    const char* why;
  };
  std::vector<Chunks> chunks;
};

// Lets gtest print a parameter by its name only.
void PrintTo(const ChunkedRead& read, std::ostream* os) {
  *os << read.name;
}

class ChunkedReadTest : public FileReadTest, public testing::WithParamInterface<ChunkedRead> {};

TEST_P(ChunkedReadTest, GivesTheFileInChunksThatFitWhereTheyGo) {
  const ChunkedRead& read = GetParam();
  const std::string contents = Pattern(read.size);
  // The bounce buffer is taken first, so extended-memory reads have it to pass through.
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint32_t destination =
      read.extended ? *platform.AllocExtended(read.size) : *platform.AllocConventional(read.size);
  const uint16_t handle = Open(contents);
  const vrk::FileReadResult result = platform.FileRead(handle, destination, read.size);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.bytesRead, read.size);
  EXPECT_EQ(Bytes(platform, destination, read.size), contents);
  const std::string trace = machine.TraceText();
  for (const ChunkedRead::Chunks& chunks : read.chunks) {
    EXPECT_EQ(Count(trace, chunks.traced), chunks.count) << chunks.why;
  }
}

// 70000 bytes into low memory: one 0xFFF0 (65520) chunk then 4480 (0x1180). 140000 bytes into
// extended memory: two full 0xFFFF chunks (131070) and an 8930-byte rest, which is not counted
// here.
INSTANTIATE_TEST_SUITE_P(
    FileRead, ChunkedReadTest,
    testing::Values(ChunkedRead{"DirectIntoConventionalMemoryInChunksOfFFF0",
                                70000,
                                false,
                                {{"ecx=0000FFF0", 2, "one 0xFFF0 chunk: in and out"},
                                 {"ecx=00001180", 2, "then the remaining 4480 bytes"}}},
                    ChunkedRead{"ThroughTheBounceBufferIntoExtendedMemory",
                                140000,
                                true,
                                {{"ecx=0000FFFF", 4, "two full bounce-buffer chunks"}}}),
    [](const testing::TestParamInfo<ChunkedRead>& info) { return std::string(info.param.name); });

TEST_F(FileReadTest, EndOfFileEndsTheReadWithoutFailure) {
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint32_t destination = *platform.AllocExtended(4096);
  const uint16_t handle = Open(Pattern(100));
  // Asking 4096 bytes of a 100-byte file gives 100 without failure; a further zero-byte read gives
  // 0.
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
  // The sizes add up to the file's 60000 bytes; each is under the bounce buffer's 65535, so each
  // needs one DOS call.
  for (const uint32_t size : {1u, 255u, 16000u, 400u, 20000u, 3u, 16384u, 6957u}) {
    SCOPED_TRACE(size);
    const vrk::FileReadResult result = platform.FileRead(handle, destination + at, size);
    EXPECT_FALSE(result.failed);
    ASSERT_EQ(result.bytesRead, size);
    at += size;
  }
  EXPECT_EQ(at, 60000u);
  EXPECT_EQ(Bytes(platform, destination, 60000), contents);
  // Nine calls in all: the open and one per read.
  EXPECT_EQ(Count(machine.TraceText(), "int 21 in "), 1u + 8u) << "the open, then one per read";
}

TEST_F(FileReadTest, ClosedHandleFails) {
  ASSERT_EQ(platform.AllocBounceBuffer(), 0u);
  const uint16_t handle = Open(Pattern(10));
  // The first close succeeds; a read and a second close on the same handle then fail.
  EXPECT_TRUE(platform.FileClose(handle));
  EXPECT_TRUE(platform.FileRead(handle, *platform.AllocExtended(10), 10).failed);
  EXPECT_FALSE(platform.FileClose(handle));
}

TEST(FileOpen, RefusesWhatDosWouldRefuseForReadAndWrite) {
  const TemporaryDirectory directory;
  directory.Write("VRK.NFO", "x");
  directory.Write("READONLY.NFO", "x");
  // Owner read only, so an open for read and write must be refused.
  std::filesystem::permissions(directory.Path() / "READONLY.NFO",
                               std::filesystem::perms::owner_read);
  std::filesystem::create_directory(directory.Path() / "DIR.NFO");
  TestPc machine;
  EXPECT_TRUE(machine.platform.FileOpen("VRK.NFO"));
  EXPECT_FALSE(machine.platform.FileOpen("READONLY.NFO")) << "read-only, even for root";
  EXPECT_FALSE(machine.platform.FileOpen("DIR.NFO"));
  EXPECT_FALSE(machine.platform.FileOpen("MISSING.NFO"));
  // A path leaving the current directory is refused even when the file exists there.
  EXPECT_FALSE(machine.platform.FileOpen("../VRK.NFO")) << "only the current directory";
}

}  // namespace
