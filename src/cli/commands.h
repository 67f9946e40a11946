// The commands' run functions, one per CommandSpec of the option table.
// Each reads its words, writes its report to io.out as it makes it, puts
// any refusal as one line in io.err, and returns the exit status.
#pragma once

#include "cli/option_table.h"

namespace keldrix::cli {

int SolveCommand(const Invocation& words, CommandIo& io);
int ConvertCommand(const Invocation& words, CommandIo& io);
int SweepCommand(const Invocation& words, CommandIo& io);

}  // namespace keldrix::cli
