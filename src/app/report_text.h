// What the user reads about the list store's own work: a repair, a healing,
// the full check's report. The store reports what it did; these sentences,
// in the program's words, are the app's.
#pragma once

#include <string>

#include "primelist/heal.h"
#include "primelist/list_events.h"
#include "primelist/verification.h"

// The sentence of a repair that changed the files, with its period.
std::string repair_sentence(const Repair& repair);

// The sentence of a healing that rewrote numbers, without its period.
std::string healing_sentence(const Healing& healing);

// The report line of `premiers --verifier`, without its line end.
std::string verification_report(const Verification& verification);
