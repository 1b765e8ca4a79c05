/*
 * Tests WriteOutputFile and OutputFile, which write into a temporary beside the target and put it
 * in place on commit. The tests cover the modes of new and existing files, writing through a
 * symlink, and long names. They also cover streaming in pieces, dropping an uncommitted file,
 * refusing paths that are neither a file nor a stream, and a write cut short by a file size limit.
 * Entries lists the directory, so each test can show that no temporary is left over.
 */
#include "hosts/files/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "support/run_binary.h"
#include "support/temporary_directory.h"

namespace vrk::hosts {
namespace {

namespace fs = std::filesystem;
using test::Slurp;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Returns the permission bits together with setuid, setgid and sticky, and fails the test if stat
// fails.
uint32_t Mode(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class OutputFileTest : public ::testing::Test {
 protected:
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  test::TemporaryDirectory directory;
  const fs::path target = directory.Path() / "out.bin";
};

// A new file takes 0666 less the umask; an old one keeps its own bits; a link stays a link and
// the file it names is replaced; a name as long as the directory allows works.
TEST_F(OutputFileTest, ReplacesRegularFilesWholeKeepingTheirModeAndLinks) {
  const mode_t previous = ::umask(027);
  ASSERT_TRUE(WriteOutputFile(target, Bytes("first")).ok());
  ::umask(previous);
  EXPECT_EQ(Slurp(target), "first");
  // A new file takes 0666 less the umask of 027.
  EXPECT_EQ(Mode(target), 0640u);

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteOutputFile(target, Bytes("second")).ok());
  EXPECT_EQ(Slurp(target), "second");
  // An existing file keeps its own 0600, unlike ReplaceFile, which takes its mode from the umask.
  EXPECT_EQ(Mode(target), 0600u);

  fs::create_symlink("out.bin", directory.Path() / "link");
  // Writing through the link must replace out.bin and leave the link itself a symlink.
  ASSERT_TRUE(WriteOutputFile(directory.Path() / "link", Bytes("through the link")).ok());
  EXPECT_TRUE(fs::is_symlink(directory.Path() / "link"));
  EXPECT_EQ(Slurp(target), "through the link");
  EXPECT_EQ(Mode(target), 0600u);

  // A name of 255 bytes still works, so the temporary's name cannot be formed by lengthening the
  // target's name.
  const std::string longName(255, 'n');
  ASSERT_TRUE(WriteOutputFile(directory.Path() / longName, Bytes("long")).ok());
  EXPECT_EQ(Slurp(directory.Path() / longName), "long");
  EXPECT_EQ(Entries(), (std::set<std::string>{"out.bin", "link", longName}));
}

TEST_F(OutputFileTest, StreamsPiecesAndPutsThemInPlaceOnlyOnCommit) {
  directory.Write("out.bin", std::string_view("old"));
  {
    Result<OutputFile> file = OutputFile::Open(target);
    ASSERT_TRUE(file.ok()) << file.error();
    ASSERT_TRUE(file->Write(Bytes("never ")).ok());
    EXPECT_EQ(Entries().size(), 2u) << "the temporary is beside the file";
  }
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(Entries(), std::set<std::string>{"out.bin"});

  Result<OutputFile> file = OutputFile::Open(target);
  ASSERT_TRUE(file.ok()) << file.error();
  // The pieces land in order in the temporary, while the target still holds "old" until Commit.
  for (const std::string_view piece : {"one ", "two ", "three"}) {
    ASSERT_TRUE(file->Write(Bytes(piece)).ok());
  }
  EXPECT_EQ(Slurp(target), "old");
  ASSERT_TRUE(file->Commit().ok());
  EXPECT_EQ(Slurp(target), "one two three");
  EXPECT_EQ(Entries(), std::set<std::string>{"out.bin"});
}

// What cannot be written in place or replaced is refused before anything is made.
TEST_F(OutputFileTest, RefusesWhatIsNeitherAFileNorAStream) {
  fs::create_directory(directory.Path() / "dir");
  fs::create_symlink("nowhere", directory.Path() / "dangling");
  // The socket's bind address and every case path are relative, so they resolve against the
  // process's working directory.
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = "socket"};
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::set<std::string> before = Entries();
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {"dir", "it is a directory"},
      {"dir/", "it is a directory"},
      {"dangling", "it is a link to nothing"},
      {"socket", "it is not a regular file, a FIFO or a character device"},
      {"none/out.bin", "cannot find its directory: No such file or directory"},
      {"none/", "it names a directory"},
  };
  // Each path must be refused with exactly its message. "none/" is refused as naming a directory
  // even though none exists.
  for (const auto& c : cases) {
    const Status written = WriteOutputFile(c.path, Bytes("new"));
    ASSERT_FALSE(written.ok()) << c.path;
    EXPECT_EQ(written.error(), c.says) << c.path;
  }
  close(socketFd);
  // Nothing was created or removed, and the directory case left no temporary inside "dir".
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(fs::is_empty(directory.Path() / "dir"));
}

// A file size limit (which binds root too) stops the write halfway: the old file stays and no
// temporary is left.
TEST_F(OutputFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  directory.Write("out.bin", std::string_view("old"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ makes the 27-byte write fail with EFBIG against the 10-byte limit instead
    // of killing the child. The child reports through its exit code, and this time the message
    // must match exactly.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    const Status status = WriteOutputFile(target, Bytes("more than ten bytes of news"));
    _exit(!status.ok() && status.error() == "cannot write its bytes: File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // After the failure, the old content is still in place and no temporary remains beside it.
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(Entries(), std::set<std::string>{"out.bin"});
}

}  // namespace
}  // namespace vrk::hosts
