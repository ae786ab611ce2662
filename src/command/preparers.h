// The commands one by one: each reads its arguments (already counted) and
// returns what runs it, or the sentence that refuses an argument.
#pragma once

#include <string>
#include <variant>

#include "command/request.h"

using Prepared = std::variant<CommandRun, std::string>;

Prepared prepare_facteurs(const CommandRequest& request);
Prepared prepare_premier(const CommandRequest& request);
Prepared prepare_rang(const CommandRequest& request);
Prepared prepare_precedent(const CommandRequest& request);
Prepared prepare_suivant(const CommandRequest& request);
Prepared prepare_compter(const CommandRequest& request);
Prepared prepare_lister(const CommandRequest& request);
Prepared prepare_ecarts(const CommandRequest& request);
Prepared prepare_estpremier(const CommandRequest& request);
Prepared prepare_decoupages(const CommandRequest& request);
Prepared prepare_concatenations(const CommandRequest& request);
