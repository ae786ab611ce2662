// What the list store builds on its ListDisk (list_disk.h): an open that
// never waits, a read across short reads, a truncation by name. Every open
// and read of either list file goes through these.
#pragma once

#include <sys/types.h>

#include "primelist/list_disk.h"

namespace list_fs {

// Opens `name` in the disk's directory, as open(2): -1 at a failure, with
// errno set. It never waits: a name that is a FIFO, a device or a socket is
// refused before it is opened, or as soon as it is (a ListError not_a_file
// naming `name`, which must outlive it: the list files' names are
// constants).
int open(const ListDisk& disk, const char* name, int flags, mode_t mode = 0);

// Reads `size` bytes at `offset` across short reads and interruptions: the
// bytes read, fewer only at the end of the file, or -1 at an error (errno
// set), which is never taken for an end of file.
ssize_t read_at(const ListDisk& disk, int fd, void* data, size_t size, off_t offset);

// Cuts the file `name` to `size` bytes; false at a failure, with errno set.
bool truncate(const ListDisk& disk, const char* name, off_t size);

}  // namespace list_fs
