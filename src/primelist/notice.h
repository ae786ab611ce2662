// What the list store tells the user about its own work (a repair, a
// healing): one sentence on standard error, the same way from every module.
#pragma once

#include <string>

// Writes `sentence` and a line feed on standard error; nothing when it is
// closed.
void tell_user(std::string sentence);
