// Beginning a unit of work on the list: the lock, then a header that agrees
// with the list. The store decides here, and only here, whether the list
// needs a repair before the unit goes on.
#pragma once

#include "primelist/header.h"
#include "primelist/list_file.h"

// Takes the lock on `list` and reads the header afresh. When it does not
// agree with the list (a program killed while it extended it, a power cut),
// the list is repaired first (repair.h): damage that cannot be repaired
// ends the program. Returns the header the unit starts from; list.end()
// ends the unit.
Header begin_unit(ListFile& list);
