#include "machine/zeroed_pages.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace vrk::machine {

ZeroedPages::ZeroedPages(size_t size) : size(size) {
  void* const pages = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  data = static_cast<uint8_t*>(pages);
}

ZeroedPages::~ZeroedPages() {
  munmap(data, size);
}

void ZeroedPages::Clear() {
#ifdef __EMSCRIPTEN__
  // emscripten's madvise answers success and drops nothing: the pages are cleared by hand.
  std::memset(data, 0, size);
#else
  // Dropped pages of a private anonymous mapping read as zero again.
  if (madvise(data, size, MADV_DONTNEED) != 0) std::memset(data, 0, size);
#endif
}

}  // namespace vrk::machine
