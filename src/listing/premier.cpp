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

// Asks for commands until one is accepted for the list that `seen`, the
// header read without the lock, describes.
ListingCommand ask_command(const Header& seen) {
  for (;;) {
    bool browse_offered = seen.count > 2;
    if (browse_offered) print_last_computed(seen.count, seen.last);
    ListingCommand command = ask_listing_command(
        command_prompt(browse_offered), browse_offered ? Browse::offered : Browse::refused);
    if (command.browse) return command;
    std::optional<std::string> why = refusal(command.value, command.equals, seen);
    if (!why) return command;
    tell_refused(*why);
  }
}

// True when the last prime of the list `header` describes lies within the
// command: rank at most k, or value at most -k.
bool within(const Header& header, int64_t k) {
  return (k > 0 && header.count <= k) || (k < 0 && header.last <= -k);
}

// Carries out a command other than [*] in a unit of work on a list that
// `header` describes, extending the list as far as it needs.
void carry_out(ListFile& list, const ListingCommand& command, Header& header) {
  int64_t k = command.value;
  bool listing = !command.equals;
  if (listing) {
    if (k > 0) k += header.count;  // the rank to reach
    print_listing_header(header.count);
  }
  // The rank to reach, or the bound to pass.
  GrowthGoal goal = k > 0 ? GrowthGoal{k, INT64_MAX} : GrowthGoal{INT64_MAX, k < 0 ? -k : 0};
  ListingEntries entries(header.count, header.last);
  // The last prime before the latest step.
  const int64_t before = grow(list, header, goal, listing ? &entries : nullptr);
  list.commit(header);
  if (!listing) {
    if (within(header, k)) print_ranked_answer(header.count, header.last);
    if (k < 0 && -k < header.last) print_ranked_answer(header.count - 1, before);
  }
}

}  // namespace

void premier(const ListStore& store) {
  ListFile list(ListFile::Mode::read_append, store);
  Header seen = peek_header(list);
  print_banner(seen.count, seen.last);
  for (;; seen = peek_header(list)) {
    ListingCommand command = ask_command(seen);
    if (command.browse) {
      list.flush();  // affiche reads the file through a stream of its own
      affiche(seen, store);
      continue;
    }
    // Another program may have extended the list since `seen` was read.
    Unit unit(list);
    if (std::optional<std::string> why = refusal(command.value, command.equals, unit.header())) {
      tell_refused(*why);
      continue;
    }
    carry_out(list, command, unit.header());
    if (command.value == 0) return;
  }
}
