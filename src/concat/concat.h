// The concatenation menu (main menu [4]): splits of one number into primes,
// and the search over a range for every number or every prime that splits.
#pragma once

// Shows the menu until the user chooses [0]; returns 1.
int concat();
