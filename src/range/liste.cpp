// The dialogue of the primes between two bounds: the prompts, then the
// primes of the range (between.h), each printed as it is found, and the
// count.
#include "range/liste.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "primelist/growth_cost.h"
#include "primelist/list_file.h"
#include "range/between.h"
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
Bounds ask_bounds(console::Console& console) {
  for (;;) {
    const int64_t lo = ask_number(console, Mode::range_bound, kLowerPrompt, Zero::refused);
    console.out() << " \n  ";
    const int64_t hi = ask_number(console, Mode::range_bound, kUpperPrompt, Zero::refused);
    if (lo <= hi) return {lo, hi};
    tell_bounds_order(console);
  }
}

// The primes of the bounds the user gives, shown or counted; bounds whose
// growth of the list cannot fit are asked again (the list is then as it
// was, and `file` still open).
ScanResult answer(console::Console& console, const ListStore& store,
                  std::optional<ListFile>& file) {
  for (;;) {
    const Bounds bounds = ask_bounds(console);
    const bool count_only = ask_choice(console, Mode::yes_no, kDisplayPrompt) == 1;
    // Count-only mode passes no callback, so that the scan counts whole windows.
    PrimeCallback show;
    std::function<void()> title;
    if (!count_only) {
      console::Writer& out = console.out();
      show = [&out](int64_t prime) { out << " " << prime << " , "; };
      title = [&out] { out << " \n \n \t  Entre ces limites, les nombres premiers sont : "; };
    }
    ScanResult result;
    if (growth_fits(store.events(), [&] {
          result = primes_between(console, file, bounds.lo, bounds.hi, show, title);
        })) {
      return result;
    }
  }
}

}  // namespace

void liste(console::Console& console, const ListStore& store) {
  std::optional<ListFile> file(std::in_place, ListFile::Mode::read_append, store);
  console.out() << " \n ";
  const ScanResult result = answer(console, store, file);

  console.out() << " \n \n \t  Il y a  " << result.count
                << "  nombres premiers entre ces limites. \n \n \n ";
}
