// The command loop of premier. Each cycle reads the header without the lock,
// asks for a command, and carries it out under the lock against a fresh
// header, so that another program may extend the list while the user reads
// or types. The commands:
//   K    list the K primes after the last one      =K   show the prime of rank K
//   -K   list the primes up to the value K         =-K  show the largest prime <= K
//   *    browse the recorded primes (affiche)      0    end ("=0": end silently)
#include "listing/premier.h"

#include <cstdint>
#include <optional>
#include <string>

#include "listing/affiche.h"
#include "listing/listing_entries.h"
#include "listing/premier_texts.h"
#include "listing/ranked_entry.h"
#include "primelist/growth.h"
#include "primelist/growth_cost.h"
#include "primelist/header.h"
#include "primelist/list_file.h"
#include "primelist/peek_header.h"
#include "primelist/unit.h"
#include "ui/controle.h"

namespace {

// Where [*] answers what a refused =K or =-K asks about a prime already
// listed, when the listing offers [*] (more than 2 and 3 listed).
std::string browse_hint(const char* query, Header list) {
  if (list.count <= 2) return ".";
  return std::string(" ; ce nombre premier est deja dans la liste : [*], puis ") + query +
         ", le montre.";
}

// Why the command `k` (with `equals` for a leading "=") must be asked again
// for a list described by `list`, or nullopt when it is accepted: a rank
// below the count, a bound below the last prime, or a target that does not
// fit in 64 bits (the count + K beyond 2^63 - 1, or the bound 2^63 of -2^63).
std::optional<std::string> refusal(int64_t k, bool equals, Header list) {
  if (k == INT64_MIN) return "Avec -K ou =-K, K ne doit pas depasser 9223372036854775807.";
  if (k < 0) {
    if (-k >= list.last) return std::nullopt;
    return "Avec -K ou =-K, K doit valoir au moins " + std::to_string(list.last) +
           ", le dernier nombre premier de la liste" +
           (equals && -k >= 2 ? browse_hint("[2]", list) : ".");
  }
  if (equals) {
    if (k == 0 || k >= list.count) return std::nullopt;
    return "Avec =K, K doit valoir au moins " + std::to_string(list.count) +
           ", le nombre de nombres premiers de la liste" + browse_hint("[1]", list);
  }
  if (k <= INT64_MAX - list.count) return std::nullopt;
  return "Avec K, la liste irait au-dela du rang 9223372036854775807 : K doit valoir au plus " +
         std::to_string(INT64_MAX - list.count) + ".";
}

// True when the last prime of the list `header` describes lies within the
// command: rank at most k, or value at most -k.
bool within(const Header& header, int64_t k) {
  return (k > 0 && header.count <= k) || (k < 0 && header.last <= -k);
}

// One call of premier. What a cycle hands to the next is kept as members,
// under the program's names: the command's number K, fois (false after a
// browse, so that another cycle runs whatever K holds), voir and un. un
// outlives a browse: a "=" typed before a "*" marks the command that follows
// the browse, and only a command carried out or refused here clears it.
class ListingSession {
 public:
  ListingSession(console::Console& console, const ListStore& store)
      : console_(console), store_(store), list_(ListFile::Mode::read_append, store),
        seen_(peek_header(list_)) {}

  // The banner, then cycles until a command of number 0 is carried out;
  // the banner and the first cycle share the header read on entry.
  void run() {
    print_banner(console_.out(), seen_.count, seen_.last);
    for (cycle(); k_ != 0 || !fois_; cycle()) seen_ = peek_header(list_);
  }

 private:
  // What voir holds: nothing asked, "*" typed, or a browse just ended.
  enum class Voir { none, asked, browsed };

  // Asks for a command on the header read without the lock, and either
  // browses or carries the command out under the lock against a fresh
  // header, so that another program may extend the list while the user
  // reads or types. A command the fresh header refuses is asked again.
  void cycle() {
    fois_ = true;
    for (;; seen_ = peek_header(list_)) {
      ask();
      if (voir_ == Voir::asked) return browse();
      Unit unit(list_);
      if (std::optional<std::string> why = refusal(k_, un_, unit.header())) {
        tell_refused(console_, *why);
        un_ = false;
        continue;
      }
      // A growth that cannot fit is refused like a command out of range.
      const bool fits = growth_fits(list_.events(), [&] { carry_out(unit); });
      un_ = false;
      if (!fits) continue;
      voir_ = Voir::none;
      return;
    }
  }

  // Asks until "*" or a command that the list `seen_` describes accepts;
  // every refusal clears un.
  void ask() {
    for (;;) {
      bool browse_offered = seen_.count > 2;
      if (browse_offered) print_last_computed(console_.out(), seen_.count, seen_.last);
      ListingCommand command = ask_listing_command(
          console_, command_prompt(browse_offered),
          browse_offered ? Browse::offered : Browse::refused, un_);
      un_ = command.equals;
      voir_ = command.browse ? Voir::asked : Voir::none;
      if (command.browse) return;  // K keeps what it held
      k_ = command.value;
      std::optional<std::string> why = refusal(k_, un_, seen_);
      if (!why) return;
      tell_refused(console_, *why);
      un_ = false;
    }
  }

  void browse() {
    list_.flush();  // affiche reads the file through a stream of its own
    affiche(console_, seen_, store_);
    voir_ = Voir::browsed;
    fois_ = false;
  }

  // Carries out the command K in `unit`, extending the list as far as it
  // needs; a growth that cannot fit is refused (growth_cost.h) before
  // anything is printed or written.
  void carry_out(Unit& unit) {
    Header& header = unit.header();
    bool listing = !un_;
    // The rank to reach, or the bound to pass.
    const int64_t k = listing && k_ > 0 ? k_ + header.count : k_;
    GrowthGoal goal = k > 0 ? GrowthGoal{k, INT64_MAX} : GrowthGoal{INT64_MAX, k < 0 ? -k : 0};
    plan_growth(list_, header, goal);
    k_ = k;
    if (listing) print_listing_header(console_.out(), header.count);
    ListingEntries entries(console_.out(), header.count, header.last);
    // The last prime before the latest step.
    const int64_t before = grow(list_, header, goal, listing ? &entries : nullptr);
    unit.commit(header);
    if (!listing) {
      if (within(header, k_)) print_ranked_answer(console_.out(), header.count, header.last);
      if (k_ < 0 && -k_ < header.last)
        print_ranked_answer(console_.out(), header.count - 1, before);
    }
  }

  console::Console& console_;
  const ListStore& store_;
  ListFile list_;
  Header seen_;    // the header as last read without the lock
  int64_t k_ = 0;  // K: the command's number; for [K], the rank to reach
  bool fois_ = false;
  Voir voir_ = Voir::none;
  bool un_ = false;
};

}  // namespace

void premier(console::Console& console, const ListStore& store) {
  ListingSession(console, store).run();
}
