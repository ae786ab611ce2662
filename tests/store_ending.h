// How work on the list store ends the program, as main would end it: a
// ListError of the store becomes its sentence and status (the app's
// ending_for), a ProgramEnd (a signal at a safe point) stays as it is.
#pragma once

#include <optional>

#include "app/list_error_text.h"
#include "core/program_end.h"
#include "primelist/list_error.h"

// Runs `work`; the end it raised, or nullopt when it returned.
template <class Work>
std::optional<ProgramEnd> ending_of(Work&& work) {
  try {
    work();
  } catch (const ListError& error) {
    return ending_for(error);
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}
