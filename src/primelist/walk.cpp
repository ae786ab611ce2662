// The walk over the list by rank, and its header bookkeeping.
#include "primelist/walk.h"

#include "core/program_end.h"
#include "core/signals.h"
#include "primelist/list_file.h"
#include "primelist/suivant.h"

Walk::Walk(ListFile& list, Header header)
    : list_(list), header_(header), np1_(header.count), cursor_(header.last) {
  list_.seek(0);
}

int64_t Walk::next() {
  signals::poll();
  ++k_;
  if (k_ <= 2) {
    cursor_ = k_ == 1 ? 2 : 3;
  } else if (k_ <= header_.count) {
    // Every prime read is checked, 2 and 3 included, which also passes
    // whatever white space stands around them.
    if (k_ == 3) {
      list_.next_listed_prime(1);
      list_.next_listed_prime(2);
    }
    cursor_ = list_.next_listed_prime(k_);
  } else {
    if (k_ == header_.count + 1 && cursor_ != header_.last) {
      end_program(kExitFiles,
                  "Le fichier liste1.txt ne se termine pas par le dernier nombre premier indique "
                  "dans NN1.txt : supprimez liste1.txt ou NN1.txt pour recommencer la liste.");
    }
    suivant(list_, cursor_, np1_);
  }
  return cursor_;
}

Header Walk::end() {
  if (np1_ > header_.count) {
    header_ = {np1_, cursor_};
    list_.commit(header_);
  }
  return header_;
}
