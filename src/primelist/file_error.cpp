// The failed read, thrown as a fault of the list.
#include "primelist/file_error.h"

void read_failed(const char* file, int error) {
  throw ListError{.fault = ListFault::read_failed, .error = error, .file = file};
}

void lock_refused(int error) { throw ListError{.fault = ListFault::lock_refused, .error = error}; }
