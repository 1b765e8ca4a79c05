/*
 * Closes standard output and reports any write that failed earlier or at the close.
 */
#include "hosts/files/standard_output.h"

#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk::hosts {

Status CloseStandardOutput() {
  const bool pending = __fpending(stdout) != 0;
  const bool failedBefore = std::ferror(stdout) != 0;
  errno = 0;
  const bool closeFailed = std::fclose(stdout) != 0;
  const int error = errno;
  // A close that fails with EBADF while nothing is left to write is not reported.
  if (!failedBefore && !(closeFailed && (pending || error != EBADF))) return {};
  return Error{std::string("cannot write standard output: ") +
               std::strerror(error != 0 ? error : EIO)};
}

}  // namespace vrk::hosts
