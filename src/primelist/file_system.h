// The file-system seam of the list files: the directory that holds
// liste1.txt and NN1.txt, which every operation on them is relative to, and
// the write that appends to the list. The program uses its current directory
// and write(2); a test gives a temporary directory (no change of the process's
// directory), a write that fails (no file size limit on a child process) or a
// read that fails (a disk's read error).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace list_fs {

// The directory's descriptor: AT_FDCWD unless set_directory() gave another.
int directory();
// Takes `fd` (a directory opened by the caller, who keeps it open) as the
// list files' directory; AT_FDCWD: the current directory again.
void set_directory(int fd);

// open, stat (following links or not), rename, unlink and truncate of a
// name in the directory, as the system calls of the same names; -1 or false
// at a failure, with errno set. open never waits: a name that is a FIFO, a
// device or a socket is refused before it is opened, or as soon as it is
// (a ListError not_a_file naming `name`, which must outlive it: the list
// files' names are constants).
int open(const char* name, int flags, mode_t mode = 0);
bool stat(const char* name, struct stat& info, bool follow_links = true);
bool rename(const char* from, const char* to);
bool unlink(const char* name);
bool truncate(const char* name, off_t size);

// The write that appends to the list; set_write() replaces it (nullptr:
// write(2) again).
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
ssize_t write(int fd, const void* data, size_t size);
void set_write(WriteFunction write);

// The write in place of the healing; set_pwrite() replaces it (nullptr:
// pwrite(2) again).
using PwriteFunction = ssize_t (*)(int fd, const void* data, size_t size, off_t offset);
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset);
void set_pwrite(PwriteFunction write);

// The read of the list files; set_pread() replaces it (nullptr: pread(2)
// again). read_at() reads `size` bytes at `offset` through it, across short
// reads and interruptions: the bytes read, fewer only at the end of the file,
// or -1 at an error (errno set), which is never taken for an end of file.
using ReadFunction = ssize_t (*)(int fd, void* data, size_t size, off_t offset);
ssize_t pread(int fd, void* data, size_t size, off_t offset);
void set_pread(ReadFunction read);
ssize_t read_at(int fd, void* data, size_t size, off_t offset);

}  // namespace list_fs
