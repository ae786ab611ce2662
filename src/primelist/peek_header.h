// The list's header as it stands, for what is shown or decided before a unit
// of work: read without the lock, so that another program may go on growing
// the list meanwhile.
#pragma once

#include "primelist/header.h"
#include "primelist/list_file.h"

// NN1.txt as it stands. A header that cannot be read so is left to a unit of
// work of `list`, which repairs what it can under the lock and ends the
// program otherwise.
Header peek_header(ListFile& list);
