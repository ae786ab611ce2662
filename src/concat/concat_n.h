// concatN: the splits of one number's digits into consecutive primes, shown
// one after another with their count (concatenation menu [1]).
#pragma once

// Asks for numbers and shows their splits until the user declines; returns 1.
int concatN();
