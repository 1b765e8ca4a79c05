#pragma once

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdint>
#include <memory>
#include <vector>

namespace vrk::hosts {

// An FFmpeg output that holds the file in memory and can seek in it, as the containers that go
// back to fill in sizes and indexes need.
class MemoryIo {
 public:
  // None when FFmpeg has no memory for it.
  static std::unique_ptr<MemoryIo> Open();
  ~MemoryIo();
  MemoryIo(const MemoryIo&) = delete;
  MemoryIo& operator=(const MemoryIo&) = delete;

  AVIOContext* Context() { return context; }
  // The file as written so far: everything once the context was flushed.
  std::vector<uint8_t> Take() { return std::move(bytes); }

 private:
  MemoryIo() = default;
  static int Write(void* opaque, uint8_t* data, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  AVIOContext* context = nullptr;
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

}  // namespace vrk::hosts
