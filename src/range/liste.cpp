// The dialogue of the primes between two bounds: the prompts, then one scan
// of the range under the list's lock (range/scan.h), each prime printed as
// the scan finds it, and the count.
#include "range/liste.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "primelist/list_file.h"
#include "primelist/unit.h"
#include "range/formula_count.h"
#include "range/scan.h"
#include "ui/console.h"
#include "ui/controle.h"

namespace {

constexpr const char* kLowerPrompt = "\n \t Limite inferieure ? : ";
constexpr const char* kUpperPrompt = "\n \t Limite superieure ? : ";
constexpr const char* kDisplayPrompt =
    "\n \n \t Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";

struct Bounds {
  int64_t lo;
  int64_t hi;
};

// Asks both bounds again until the lower is not above the upper.
Bounds ask_bounds() {
  for (;;) {
    const int64_t lo = ask_number(Mode::range_bound, kLowerPrompt, Zero::refused);
    console::out() << " \n  ";
    const int64_t hi = ask_number(Mode::range_bound, kUpperPrompt, Zero::refused);
    if (lo <= hi) return {lo, hi};
    tell_bounds_order();
  }
}

}  // namespace

void liste(const ListStore& store) {
  std::optional<ListFile> file(std::in_place, ListFile::Mode::read_append, store);
  ListFile& list = *file;
  console::out() << " \n ";
  const Bounds bounds = ask_bounds();
  const bool count_only = ask_choice(Mode::yes_no, kDisplayPrompt) == 1;
  if (!count_only) {
    console::out() << " \n \n \t  Entre ces limites, les nombres premiers sont : ";
  }

  ScanResult result;
  if (count_only && formula_is_cheaper(bounds.lo, bounds.hi)) {
    {
      // The list is grown and saved first: the count reaches no safe point.
      Unit unit(list);
      grow_as_walks_would(list, unit.header(), bounds.lo, bounds.hi);
    }
    file.reset();  // its buffers go before the library takes memory of its own
    result.count = count_by_formula(bounds.lo, bounds.hi);
  } else {
    // Count-only mode passes no callback, so that the scan counts whole windows.
    PrimeCallback show;
    if (!count_only) show = [](int64_t prime) { console::out() << " " << prime << " , "; };
    Unit unit(list);
    result = scan_range(list, unit.header(), bounds.lo, bounds.hi, show);
  }

  console::out() << " \n \n \t  Il y a  " << result.count
                 << "  nombres premiers entre ces limites. \n \n \n ";
}
