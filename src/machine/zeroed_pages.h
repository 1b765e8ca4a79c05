#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vrk::machine {

// Memory that reads as zero until written. The pages come from the kernel, already zeroed, the
// first time they are touched, so the parts of the emulated memory that the program never uses
// cost neither time nor memory.
class ZeroedPages {
 public:
  explicit ZeroedPages(size_t size);
  ~ZeroedPages();
  ZeroedPages(const ZeroedPages&) = delete;
  ZeroedPages& operator=(const ZeroedPages&) = delete;

  std::span<uint8_t> Bytes() { return {data, size}; }
  std::span<const uint8_t> Bytes() const { return {data, size}; }
  size_t Size() const { return size; }
  // Every byte zero again; the pages go back to the kernel.
  void Clear();

 private:
  uint8_t* data;
  size_t size;
};

}  // namespace vrk::machine
