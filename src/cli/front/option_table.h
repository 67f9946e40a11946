// The command line declared once: every command and every option, with the
// words that describe them. The same declarations drive the reading of the
// words, the usage texts (`keldrix --help`, `keldrix COMMAND --help`) and a
// test that the manual page names every option, so the three cannot
// disagree.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/front/output_sink.h"
#include "cli/front/surroundings.h"

namespace keldrix::cli {

// One option. `commands` names the commands that take it, separated by
// spaces, or "*" for every command.
struct OptionDeclaration {
  std::string_view name;       // "--from"
  std::string_view valueName;  // "F1" when the option takes a value; "" for a switch
  std::string_view commands;   // "sweep", "solve sweep" or "*"
  std::string_view help;       // one sentence, for the usage text
  // Options sharing a group exclude each other (the output forms: "form").
  std::string_view group = "";
  bool repeatable = false;  // may be given more than once; every value is kept
  // A switch that may be followed by one of these words (separated by
  // spaces) as its value: "--plot" or "--plot bode". Any other next word
  // is not its value.
  std::string_view valueWords = "";
};

// The words of one command, read against its options.
class Invocation {
 public:
  // Whether the switch or option `name` was given. `name` must be declared
  // for the command (a misspelt name in the program is caught at once).
  bool Has(std::string_view name) const;
  // The value of an option, or "" when it was not given; the last one
  // when it was given more than once.
  std::string Value(std::string_view name) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Values(std::string_view name) const;
  // The words that are not options, in order.
  const std::vector<std::string>& Operands() const { return operands_; }

  std::string_view Command() const { return command_; }

 private:
  friend struct InvocationBuilder;
  std::string_view command_;
  std::map<std::string_view, std::vector<std::string>> given_;
  std::vector<std::string> operands_;
};

// Where a command writes: standard output (every write checked, see
// output_sink.h), and the lines for standard error. Put refusals in `err`
// through Refuse (commands.h), which escapes an argument's control
// characters so that each refusal stays one line.
// A refusal as data, for a page that marks the field at fault rather
// than read the English line: the command, the field the reason concerns
// (an option "--points", a value "R", or "" for the command as a whole),
// and the reason as the line gives it, without "keldrix: COMMAND: " before
// it and the pointer to --help after it.
struct Refusal {
  std::string command;
  std::string field;
  std::string reason;
};

struct CommandIo {
  OutputSink& out;
  std::string& err;
  Surroundings where;
  Refusal* refusal = nullptr;  // filled by Refuse when given
};

// A command returns its exit status (see command_line.h).
using CommandRun = int (*)(const Invocation& words, CommandIo& io);

struct CommandDeclaration {
  std::string_view name;      // "sweep"
  std::string_view synopsis;  // its words after the name: "KIND NAME=VALUE... --from F1 --to F2"
  std::string_view summary;   // one line for `keldrix --help`
  std::string_view details;   // paragraphs for `keldrix COMMAND --help`
  CommandRun run;
  // Made from other tables, after the details (design: its combinations).
  std::string (*moreDetails)() = nullptr;
};

std::span<const CommandDeclaration> AllCommands();
std::span<const OptionDeclaration> AllOptions();

const CommandDeclaration* CommandNamed(std::string_view name);
bool TakesOption(const CommandDeclaration& command, const OptionDeclaration& option);

// Reads a command's words: `--name value`, `--name=value`, switches,
// `--help` anywhere, `--` before operands that start with "-"; a word such
// as "-45.9" is a number, not an option. On a refusal returns false with
// the reason in `error` ("unknown option "--form"; did you mean --from?").
bool ReadInvocation(const CommandDeclaration& command, const std::vector<std::string>& words,
                    Invocation& read, std::string& error);

// The usage texts, made from the declarations.
std::string ProgramUsage();
std::string CommandUsage(const CommandDeclaration& command);

}  // namespace keldrix::cli
