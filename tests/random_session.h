// Random menu sessions for the differential test: every menu and sub-menu,
// valid and refused lines, "=" and "*" at the listing, CR line ends, on a
// list of a few primes. Each operation is entered with a plan of lines that
// keeps the input in step with the prompts, so that no number meant for one
// prompt can land at another and start a long computation.
#pragma once

#include <cstdint>
#include <random>
#include <string>

class RandomSession {
 public:
  // A session for a list that holds `count` primes when it starts.
  RandomSession(uint64_t seed, int64_t count);

  // The whole console input: a few visits of the main menu, then [0].
  std::string input();

 private:
  int64_t pick(int64_t low, int64_t high);  // uniform in [low, high]
  bool chance(int one_in);
  void line(const std::string& text);  // with a CR end now and then
  void line(const char* prefix, int64_t value);
  void refusals(const char* const* lines, int size);

  void main_visit();
  void factorisation();
  void listing();
  void listing_command();
  void browse();
  void browse_rank(int64_t& count_low);
  void bounds(const char* const* refused, int size, int64_t high_limit);
  void range_of_primes();
  void concatenations();

  std::mt19937_64 random_;
  std::string input_;
  int64_t count_;  // primes surely listed (a lower bound: the list only grows)
};
