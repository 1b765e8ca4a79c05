/*
 * Tests ReplaceFile inside a fresh temporary directory. It checks the written file's content and
 * mode, and that symlinks planted at the temporary names it tries are neither followed nor
 * removed. It also checks that a failed write or rename keeps the old target and leaves no
 * temporary. Entries lists the directory, so each test can show that nothing stray remains. The
 * failed write runs in a forked child under a file size limit, so the limit never reaches the test
 * process.
 */
#include "hosts/file_replacement.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Views the text's bytes without copying them, so the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class FileReplacementTest : public ::testing::Test {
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

TEST_F(FileReplacementTest, WritesANewFileAndReplacesAnOldOneWithModeFromTheUmask) {
  // umask returns the old mask, which is restored after the second replacement: 0666 less 027
  // gives the 0640 checked below.
  const mode_t previous = ::umask(027);
  ASSERT_TRUE(ReplaceFile(target, Bytes("first")).ok());
  EXPECT_EQ(Slurp(target), "first");
  directory.Write("out.bin", std::string_view("an old and longer content"));
  // The old file is left owner-read-only, yet the replacement still takes 0640, so the mode comes
  // from the umask and not from the file it replaces.
  fs::permissions(target, fs::perms::owner_read);
  ASSERT_TRUE(ReplaceFile(target, Bytes("second")).ok());
  ::umask(previous);
  EXPECT_EQ(Slurp(target), "second");
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::set<std::string>{"out.bin"});
}

// Names that anyone could plant files at, one after the other.
TemporaryName Numbered() {
  // The counter lives inside each returned lambda, so two calls to Numbered yield the same tmp0,
  // tmp1, ... sequence; that is how the test plants links at exactly the names ReplaceFile will
  // try.
  return [next = 0]() mutable { return "tmp" + std::to_string(next++); };
}

TEST_F(FileReplacementTest, SymlinksAtTemporaryNamesAreLeftAlone) {
  directory.Write("victim", std::string_view("keep me"));
  // One link fewer than TemporaryNameAttempts leaves the last name free, while as many links as
  // attempts leave none.
  for (const uint32_t planted : {TemporaryNameAttempts - 1, TemporaryNameAttempts}) {
    SCOPED_TRACE(planted);
    directory.Write("out.bin", std::string_view("old"));
    TemporaryName names = Numbered();
    std::set<std::string> expected = {"victim", "out.bin"};
    for (uint32_t i = 0; i < planted; ++i) {
      const std::string name = names();
      // If ReplaceFile wrote through any of these links, the victim's content would change.
      fs::create_symlink(directory.Path() / "victim", directory.Path() / name);
      expected.insert(name);
    }
    const Status replaced = ReplaceFile(target, Bytes("new"), Numbered());
    const bool nameLeft = planted < TemporaryNameAttempts;
    EXPECT_EQ(replaced.ok(), nameLeft);
    if (!nameLeft) {
      EXPECT_EQ(replaced.error(), "every temporary name beside it is taken: File exists");
    }
    EXPECT_EQ(Slurp(target), nameLeft ? "new" : "old");
    EXPECT_EQ(Slurp(directory.Path() / "victim"), "keep me");
    EXPECT_EQ(Entries(), expected);
    // Clears the planted links so the next round starts with every name free.
    for (const std::string& name : expected) {
      if (name.starts_with("tmp")) fs::remove(directory.Path() / name);
    }
  }
}

// A disk that fills up halfway (a file size limit, which binds root too), and a rename that
// cannot happen: the old target stays and no temporary is left.
TEST_F(FileReplacementTest, AFailureLeavesTheOldTargetAndNoTemporary) {
  directory.Write("out.bin", std::string_view("old"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the child.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is 10 bytes, against 27 bytes of content, so the write stops partway.
    const rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    const Status status = ReplaceFile(target, Bytes("more than ten bytes of news"));
    // The child reports through its exit code; _exit leaves without running the test framework's
    // exit-time cleanup in the child.
    _exit(!status.ok() &&
                  status.error().find("cannot write its bytes: File too large") != std::string::npos
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(Entries(), std::set<std::string>{"out.bin"});

  fs::create_directory(directory.Path() / "dir");
  // A directory stands at the target name, so the temporary can be written but not renamed over
  // it.
  const Status overDirectory = ReplaceFile(directory.Path() / "dir", Bytes("new"));
  ASSERT_FALSE(overDirectory.ok());
  EXPECT_NE(overDirectory.error().find("cannot put it in place: Is a directory"), std::string::npos)
      << overDirectory.error();
  EXPECT_TRUE(fs::is_directory(directory.Path() / "dir"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"out.bin", "dir"}));

  // The parent directory is missing, so no temporary can be created beside the target.
  const Status noDirectory = ReplaceFile(directory.Path() / "none" / "out.bin", Bytes("new"));
  ASSERT_FALSE(noDirectory.ok());
  EXPECT_NE(noDirectory.error().find("cannot create a file beside it: No such file or directory"),
            std::string::npos)
      << noDirectory.error();
}

}  // namespace
}  // namespace vrk::hosts
