// The program's limit, reported as a fault of the list.
#include "primelist/limit.h"

#include "primelist/list_error.h"

void beyond_limit() { throw ListError{.fault = ListFault::beyond_limit}; }
