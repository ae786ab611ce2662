// Nconcat: the numbers of a range whose digits split into consecutive
// primes (concatenation menu [2]), or the primes of a range that split into
// at least two primes ([3]), listed with their counts of splits or counted.
#pragma once

// Runs one search for the choice in choix0 (2 or 3); returns 1.
int Nconcat();
