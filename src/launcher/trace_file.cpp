/*
 * Gives the platform trace a stdio stream whose writes go, through fopencookie, into an
 * OutputFile. The first write error is kept, and Finish flushes the stream, then either reports
 * that error or commits the file.
 */
#include "launcher/trace_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vrk {

Result<std::unique_ptr<TraceFile>> TraceFile::Open(const std::string& path) {
  Result<hosts::OutputFile> file = hosts::OutputFile::Open(path);
  if (!file.ok()) return file.Failure();
  // Allocated before the stream is made, so the cookie points at an object whose address stays
  // fixed.
  std::unique_ptr<TraceFile> trace(new TraceFile(std::move(*file)));
  trace->stream =
      fopencookie(trace.get(), "w",
                  {.read = nullptr, .write = &TraceFile::Write, .seek = nullptr, .close = nullptr});
  if (trace->stream == nullptr)
    return Error{std::string("cannot start it: ") + std::strerror(errno)};
  return trace;
}

TraceFile::~TraceFile() {
  if (stream != nullptr) std::fclose(stream);
}

ssize_t TraceFile::Write(void* cookie, const char* bytes, size_t size) {
  TraceFile& trace = *static_cast<TraceFile*>(cookie);
  // After one failure no further write is tried, and each call reports -1 so that stdio sees an
  // error.
  if (trace.written.ok()) {
    trace.written = trace.file.Write({reinterpret_cast<const uint8_t*>(bytes), size});
  }
  return trace.written.ok() ? static_cast<ssize_t>(size) : -1;
}

Status TraceFile::Finish() {
  std::fflush(stream);
  if (!written.ok()) return written;
  return file.Commit();
}

}  // namespace vrk
