// The emulated DOS's current directory in the page: the working directory ("."), holding the
// data file of the run as VRK.NFO, or nothing when there is none. It answers the few file system
// calls the DOS makes (look a name up, list the directory, open, read, close), so that the page
// needs no general file system of its own. Every other name is missing. The DOS only reads; the
// file's mode says writable, as the user's own file would, since the program asks for that.
mergeInto(LibraryManager.library, {
  $DosDirectory: {
    file: null,  // the data file's bytes, or null
    open: {},  // descriptor -> { isDirectory, position }
    nextDescriptor: 3,  // 0 to 2 are standard input, output and error

    // What `path` names: 'directory', 'file' or null.
    find: function (path) {
      const name = UTF8ToString(path).replace(/^(\.\/)+/, '');
      if (name === '' || name === '.' || name === './') return 'directory';
      return name === VrkFacts.dataFileName && DosDirectory.file !== null ? 'file' : null;
    },

    stat: function (kind, buf) {
      HEAPU8.fill(0, buf, buf + {{{ C_STRUCTS.stat.__size__ }}});
      const mode = kind === 'directory' ? 0o40755 : 0o100644;
      const size = kind === 'directory' ? 0 : DosDirectory.file.length;
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, 'mode', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_nlink, '1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_size, 'size', 'i64') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_blksize, '4096', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_ino, 'kind === "directory" ? 1 : 2', 'i64') }}};
      return 0;
    },

    statPath: function (path, buf) {
      const kind = DosDirectory.find(path);
      return kind === null ? -{{{ cDefine('ENOENT') }}} : DosDirectory.stat(kind, buf);
    },
  },

  __syscall_open__deps: ['$DosDirectory'],
  __syscall_open: function (path, flags, varargs) {
    const kind = DosDirectory.find(path);
    if (kind === null) return -{{{ cDefine('ENOENT') }}};
    if ((flags & {{{ cDefine('O_ACCMODE') }}}) !== {{{ cDefine('O_RDONLY') }}}) {
      return -{{{ cDefine('EACCES') }}};
    }
    if ((flags & {{{ cDefine('O_DIRECTORY') }}}) && kind !== 'directory') {
      return -{{{ cDefine('ENOTDIR') }}};
    }
    const descriptor = DosDirectory.nextDescriptor++;
    DosDirectory.open[descriptor] = { isDirectory: kind === 'directory', position: 0 };
    return descriptor;
  },
  __syscall_stat64__deps: ['$DosDirectory'],
  __syscall_stat64: function (path, buf) {
    return DosDirectory.statPath(path, buf);
  },
  __syscall_lstat64__deps: ['$DosDirectory'],
  __syscall_lstat64: function (path, buf) {
    return DosDirectory.statPath(path, buf);
  },
  __syscall_fstatat64__deps: ['$DosDirectory'],
  __syscall_fstatat64: function (dirfd, path, buf, flags) {
    return DosDirectory.statPath(path, buf);
  },
  __syscall_fstat64__deps: ['$DosDirectory'],
  __syscall_fstat64: function (fd, buf) {
    const stream = DosDirectory.open[fd];
    if (!stream) return -{{{ cDefine('EBADF') }}};
    return DosDirectory.stat(stream.isDirectory ? 'directory' : 'file', buf);
  },
  __syscall_faccessat__deps: ['$DosDirectory'],
  __syscall_faccessat: function (dirfd, path, amode, flags) {
    return DosDirectory.find(path) === null ? -{{{ cDefine('ENOENT') }}} : 0;
  },
  // The directory's entries, each as a whole struct dirent; the position counts entries.
  __syscall_getdents64__deps: ['$DosDirectory'],
  __syscall_getdents64: function (fd, dirp, count) {
    const stream = DosDirectory.open[fd];
    if (!stream) return -{{{ cDefine('EBADF') }}};
    if (!stream.isDirectory) return -{{{ cDefine('ENOTDIR') }}};
    const names = DosDirectory.file === null ? ['.', '..'] : ['.', '..', VrkFacts.dataFileName];
    const size = {{{ C_STRUCTS.dirent.__size__ }}};
    let written = 0;
    for (; stream.position < names.length && written + size <= count; ++stream.position) {
      const entry = dirp + written;
      const type = stream.position < 2 ? 4 : 8;  // DT_DIR, DT_REG
      HEAPU8.fill(0, entry, entry + size);
      {{{ makeSetValue('entry', C_STRUCTS.dirent.d_ino, 'stream.position + 1', 'i64') }}};
      {{{ makeSetValue('entry', C_STRUCTS.dirent.d_off, '(stream.position + 1) * size', 'i64') }}};
      {{{ makeSetValue('entry', C_STRUCTS.dirent.d_reclen, 'size', 'i16') }}};
      {{{ makeSetValue('entry', C_STRUCTS.dirent.d_type, 'type', 'i8') }}};
      stringToUTF8(names[stream.position], entry + {{{ C_STRUCTS.dirent.d_name }}}, 256);
      written += size;
    }
    return written;
  },
  fd_read__deps: ['$DosDirectory'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    const stream = DosDirectory.open[fd];
    if (!stream) return {{{ cDefine('EBADF') }}};
    if (stream.isDirectory) return {{{ cDefine('EISDIR') }}};
    const bytes = DosDirectory.file;
    let total = 0;
    for (let i = 0; i < iovcnt; ++i) {
      const ptr = {{{ makeGetValue('iov', 'i * 8', 'i32') }}};
      const len = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      const piece = bytes.subarray(stream.position, stream.position + len);
      HEAPU8.set(piece, ptr);
      stream.position += piece.length;
      total += piece.length;
      if (piece.length < len) break;
    }
    {{{ makeSetValue('pnum', 0, 'total', 'i32') }}};
    return 0;
  },
  fd_close__deps: ['$DosDirectory'],
  fd_close: function (fd) {
    if (!DosDirectory.open[fd]) return fd < 3 ? 0 : {{{ cDefine('EBADF') }}};
    delete DosDirectory.open[fd];
    return 0;
  },
});
