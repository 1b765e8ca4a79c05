#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "common/result.h"
#include "hosts/files/output_file.h"

namespace vrk {

// The file of --trace: a stream that writes into an OutputFile as the run goes, every byte
// checked, and puts it in place at the end.
class TraceFile {
 public:
  static Result<std::unique_ptr<TraceFile>> Open(const std::string& path);
  // Closes the stream; a trace not finished is not put in place.
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  std::FILE* Stream() const { return stream; }
  // Flushes the stream and puts the file in place; or why a write failed, the first one.
  Status Finish();

 private:
  explicit TraceFile(hosts::OutputFile file) : file(std::move(file)) {}
  static ssize_t Write(void* cookie, const char* bytes, size_t size);

  hosts::OutputFile file;
  Status written;  // the first write that failed, if one did
  std::FILE* stream = nullptr;
};

}  // namespace vrk
