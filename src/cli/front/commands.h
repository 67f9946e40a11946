// The commands' run functions, one per CommandDeclaration of the option table.
// Each reads its words, writes its report to io.out as it makes it, puts
// any refusal as one line in io.err, and returns the exit status.
#pragma once

#include <string>
#include <vector>

#include "cli/front/option_table.h"

namespace keldrix::cli {

int SolveCommand(const Invocation& words, CommandIo& io);
int ConvertCommand(const Invocation& words, CommandIo& io);
int SweepCommand(const Invocation& words, CommandIo& io);
int DesignCommand(const Invocation& words, CommandIo& io);
int ToleranceCommand(const Invocation& words, CommandIo& io);
int StepCommand(const Invocation& words, CommandIo& io);

// --digits: from 1 to 15, 4 when not given; false with the reason in
// `error` for anything else.
bool ReadDigits(const Invocation& words, int& digits, std::string& error);

// Why convert's operands are not "rect R X" or "polar Z ANGLE", or "" when
// they are; both modes of convert ask this first.
std::string ConvertOperandsRefusal(const std::vector<std::string>& operands);

// solve, sweep and convert as the screens compute them (--screen).
int RunScreenSolve(const Invocation& words, CommandIo& io);
int RunScreenSweep(const Invocation& words, CommandIo& io);
int RunScreenConvert(const Invocation& words, CommandIo& io);

// The well-posed combinations, kind by kind, for the usage text:
// "Combinations:\n  series-rl     FC R | FC L | ...\n".
std::string DesignCombinationsText();

// A refusal: one line naming the command, the reason and where to look;
// the same as data in io.refusal when the caller asked for it.
int Refuse(CommandIo& io, const Invocation& words, const std::string& what);

// The field a refusal's reason is about: the option it starts with
// ("--points x: ..."), the value it starts with ("R=abc: ..."), the
// value a circuit lacks ("... needs V= (its voltage)"), the option an
// unknown one was ("unknown option \"--form\""); "" when none.
std::string RefusedField(const std::string& reason);

}  // namespace keldrix::cli
