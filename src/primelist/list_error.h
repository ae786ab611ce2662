// What went wrong with the list files, as the store reports it: the store
// throws a ListError, and the app alone turns its fault into a sentence and
// an exit status (app/list_error_text.h).
#pragma once

#include <cstdint>

enum class ListFault {
  cannot_open,            // liste1.txt cannot be opened (error; appending)
  read_failed,            // a read of `file` failed (error), never an end of file
  lock_refused,           // the system refused to lock liste1.txt (error), though no
                          // other program holds the lock
  unreadable,             // `file` exists, but its rights forbid reading it
  cannot_create,          // the two files cannot be created
  header_unwritable,      // NN1.txt cannot be written, and nothing was added (error)
  primes_left_uncounted,  // NN1.txt could not count the primes added to the list (error)
  append_failed,          // a write to liste1.txt failed (error); `header_error` is 0
                          // when NN1.txt counts what was written, else why it does not
  repair_unwritable,      // the repair could not change liste1.txt (error)
  heal_unwritable,        // a healing could not rewrite the wrong numbers (error): it
                          // rewrote `rewritten` of them and stopped at rank `rank`,
                          // offset `offset`
  damaged,                // unreadable bytes about `offset`, where the prime `expected`
                          // should be (0: not known)
  misplaced_number,       // `value` ends before `offset`, where the prime of rank `rank`,
                          // `expected`, should be, in a list of another layout
  not_starting_with_2_3,  // the list does not begin with 2 and 3: a wrong number about
                          // `offset` (-1: none, the list is too short), where `expected`
                          // should be
  too_much_to_cut,        // a repair would cut `value` bytes off the end of the list
  out_of_order,           // `value`, ending before `offset`, follows the greater `last`
  not_the_next_prime,     // `value`, ending before `offset`, follows `last`, whose next
                          // prime is `expected`
  too_short_to_sieve,     // the list ends before the square root of `value`
  last_prime_missing,     // the list does not end with the header's last prime
  beyond_limit,           // the next prime is past 2^63 - 1
  beyond_reference,       // the list holds numbers past the independent sieve's reach
  not_a_file,             // `file` is a FIFO, a device or a socket (`value`: its st_mode)
  no_room,                // a growth of about `value` bytes does not fit in the `expected` bytes
                          // left: `error` is ENOSPC for the disk, EFBIG for the file-size limit;
                          // refused before a byte was written
};

struct ListError {
  ListFault fault;
  int error = 0;  // errno of the call that failed
  // What the sentence names; the fields a fault does not use stay as they are.
  const char* file = "liste1.txt";
  int64_t value = 0;
  int64_t offset = 0;
  int64_t rank = 0;
  int64_t expected = 0;
  int64_t last = 0;
  int header_error = 0;
  int64_t rewritten = 0;
  bool appending = false;
};
