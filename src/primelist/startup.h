// Start-up of the list files: create both when either is missing, check
// cheaply that they agree, and repair what an interrupted computation leaves.
#pragma once

#include "primelist/header.h"
#include "primelist/list_store.h"

// Makes sure liste1.txt and NN1.txt exist and agree, and returns the header.
// A repair is reported to the store's events, and the store learns the
// list's layout. Damage that cannot be repaired safely throws a ListError,
// the files left untouched.
Header prepare_list_files(ListStore& store);
