// The commands of the shell: `premiers [OPTIONS] COMMAND ARGUMENTS...` asks
// one question and prints the answer alone on standard output, one item a
// line. Each answer comes from the code that answers the same question in
// the menus, on the same list, with the same growth.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "command/request.h"

// The command the request asks for, or the sentence that refuses it (an
// unknown word, an argument missing or too many, a number out of its range,
// an option the command does not take). Touches no file.
std::variant<CommandRun, std::string> prepare_command(const CommandRequest& request);

// Whether `word` names a command of this folder.
bool is_command(std::string_view word);
