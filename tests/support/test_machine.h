/*
 * Builds a test machine and a scratch directory for tests. TestMachine wires a headless host,
 * anonymous temporary files for the console and the trace, a Trace over the trace file, a Pc over
 * all of them and a Platform over the Pc. Members are constructed in declaration order, so
 * traceFile exists before trace, and pc exists before platform. InTemporaryDirectory makes a
 * unique directory the process's current one for its lifetime, then returns to the previous
 * directory and deletes the new one with everything in it.
 */
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "machine/pc.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "platform/platform.h"

namespace testing_support {

// How often part occurs in text (a trace, say).
inline size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Searching again from at + 1 counts overlapping matches, so "aa" occurs twice in "aaa". An
  // empty part matches at every position, which gives text.size() + 1.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// An emulated PC on virtual time with its console and trace caught in memory.
struct TestMachine {
  explicit TestMachine(const machine::Settings& settings = {},
                       std::vector<std::vector<uint8_t>> keys = {})
      : host(std::move(keys), ""),
        console(std::tmpfile()),
        traceFile(std::tmpfile()),
        trace(traceFile),
        pc(settings, host, trace, console),
        platform(pc) {}
  // Closing a tmpfile stream also removes its file.
  ~TestMachine() {
    std::fclose(console);
    std::fclose(traceFile);
  }
  // A copy would close the same two FILE pointers a second time.
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  static std::string ReadAll(std::FILE* file) {
    std::fflush(file);
    // Flushing and rewinding make every call return the whole text written so far, not just what
    // was written since the last call.
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
  }
  std::string Console() { return ReadAll(console); }
  std::string TraceText() { return ReadAll(traceFile); }

  hosts::HeadlessHost host;
  std::FILE* console;
  std::FILE* traceFile;
  machine::Trace trace;
  machine::Pc pc;
  vrk::Platform platform;
};

// Runs a test in a fresh empty directory, the program's current directory, and removes it after.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
    previous = std::filesystem::current_path();
    // This changes the current directory of the whole process, so every relative path used by the
    // code under test resolves inside the new directory.
    std::filesystem::current_path(path);
  }
  ~InTemporaryDirectory() {
    // The process leaves the directory before it is removed, so it is never left in a deleted
    // current directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path;
  std::filesystem::path previous;
};

}  // namespace testing_support
