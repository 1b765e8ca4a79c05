/*
 * Keeps an FFmpeg output file in a growable byte vector. Open allocates FFmpeg's buffer and a
 * write context whose opaque pointer is this object. As FFmpeg flushes, it calls Write and Seek
 * back, and both move one shared position in the vector. Write overwrites or extends at that
 * position, so a container that seeks back to patch a header changes bytes already written.
 */
#include "hosts/video/memory_io.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace vrk::hosts {
namespace {

constexpr int BufferSize = 64 * 1024;

}  // namespace

std::unique_ptr<MemoryIo> MemoryIo::Open() {
  std::unique_ptr<MemoryIo> io(new MemoryIo());
  auto* const buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
  // The half-built object is destroyed here with a null context, which the destructor's check
  // allows for.
  if (buffer == nullptr) return nullptr;
  io->context = avio_alloc_context(buffer, BufferSize, 1, io.get(), nullptr, &Write, &Seek);
  if (io->context == nullptr) {
    av_free(buffer);
    return nullptr;
  }
  return io;
}

MemoryIo::~MemoryIo() {
  // The buffer is freed through the context, which holds the one in use now.
  if (context != nullptr) av_freep(&context->buffer);
  avio_context_free(&context);
}

int MemoryIo::Write(void* opaque, uint8_t* data, int size) {
  auto& io = *static_cast<MemoryIo*>(opaque);
  const size_t length = static_cast<size_t>(size);
  // Writing past the end grows the vector, and writing after a backward seek overwrites in place.
  // For example, position 10, size 4 and 12 bytes held give 14 bytes.
  if (io.position + length > io.bytes.size()) io.bytes.resize(io.position + length);
  std::memcpy(io.bytes.data() + io.position, data, length);
  io.position += length;
  return size;
}

int64_t MemoryIo::Seek(void* opaque, int64_t offset, int whence) {
  auto& io = *static_cast<MemoryIo*>(opaque);
  const auto size = static_cast<int64_t>(io.bytes.size());
  // AVSEEK_SIZE asks for the file's length and does not move.
  if ((whence & AVSEEK_SIZE) != 0) return size;
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      base = static_cast<int64_t>(io.position);
      break;
    case SEEK_END:
      base = size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  // Only negative targets are refused. A target past the end is kept, and the next Write
  // zero-fills the gap through resize.
  if (base + offset < 0) return AVERROR(EINVAL);
  io.position = static_cast<size_t>(base + offset);
  return base + offset;
}

}  // namespace vrk::hosts
