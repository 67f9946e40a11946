// Choosing the command from the first word, reading its words against the
// option table, and turning what can go wrong into one line on standard
// error with its exit status: a refusal (2), a failed write (3), memory
// running out (4).
#include "cli/front/command_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string_view>

#include "cli/front/commands.h"
#include "cli/front/escaped_text.h"
#include "cli/front/option_table.h"
#include "cli/front/suggestion.h"
#include "cli/front/usage.h"

namespace keldrix::cli {
namespace {

// One refusal line: the text escaped, so that an argument's newline or
// escape sequence stays inside it as visible text.
std::string ErrorLine(const std::string& text) {
  // The line break is added after the escaping, so it is the only real one in the line.
  return EscapedText(text) + "\n";
}

// Messages are gathered in `errors` and not written here; RunCommandLine writes them once the
// output is flushed. `arguments` must hold at least one word. `refusal` may be null when the
// caller has no use for the details.
int RunWords(const std::vector<std::string>& arguments, const Surroundings& surroundings,
             OutputSink& out, std::string& errors, Refusal* refusal) {
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    out.Write(UsageText());
    return kAllComputed;
  }
  if (first == "--version") {
    out.Write(VersionText());
    return kAllComputed;
  }
  const CommandDeclaration* command = CommandNamed(first);
  if (!command) {
    // A word with a dash is held against the program's own options.
    std::vector<std::string_view> names;
    if (first.starts_with('-')) {
      names = {"--help", "--version"};
    } else {
      for (const CommandDeclaration& known : AllCommands()) names.push_back(known.name);
    }
    std::string line = "keldrix: unknown " +
                       std::string(first.starts_with('-') ? "option" : "command") + " \"" + first +
                       "\"";
    if (const auto near = Nearest(first, names)) line += "; did you mean " + *near + "?";
    errors = ErrorLine(line + " (see keldrix --help)");
    // The record holds the message without the program's name in front and without the pointer to
    // the help behind, and unescaped. Command and field stay empty because no command was found.
    if (refusal) *refusal = {"", "", line.substr(std::string_view("keldrix: ").size())};
    return kBadUsage;
  }
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  Invocation words;
  std::string error;
  if (!ReadInvocation(*command, rest, words, error)) {
    errors = ErrorLine("keldrix: " + std::string(command->name) + ": " + error + " (see keldrix " +
                       std::string(command->name) + " --help)");
    if (refusal) *refusal = {std::string(command->name), RefusedField(error), error};
    return kBadUsage;
  }
  // Help is looked for only after the words were read, so a word the command does not accept is
  // refused even beside --help.
  if (words.Has("--help")) {
    out.Write(CommandUsage(*command));
    return kAllComputed;
  }
  CommandIo io{out, errors, surroundings, refusal};
  return command->run(words, io);
}

// The word at the start of `text` up to the first of `ends`.
std::string WordUpTo(std::string_view text, std::string_view ends) {
  return std::string(text.substr(0, text.find_first_of(ends)));
}

}  // namespace

// Returns the status so that a command can refuse and leave in one statement. The printed line is
// escaped, while the refusal record keeps the reason as it was given.
int Refuse(CommandIo& io, const Invocation& words, const std::string& what) {
  io.err += EscapedText("keldrix: " + std::string(words.Command()) + ": " + what +
                        " (see keldrix " + std::string(words.Command()) + " --help)") +
            "\n";
  if (io.refusal) *io.refusal = {std::string(words.Command()), RefusedField(what), what};
  return kBadUsage;
}

// The field is read back out of the message's wording, so rewording a reason can change the
// answer. The patterns are tried in order and the first match wins: "--digits 99: a whole number"
// gives "--digits".
std::string RefusedField(const std::string& reason) {
  const std::string_view text = reason;
  if (text.starts_with("--")) return WordUpTo(text, " :;=\"");
  const std::size_t equals = text.find('=');
  // A space or quote before the sign means it stands inside a sentence, not after a field name. So
  // "resistance=5q" gives "resistance", but "the kind needs frequency=" goes on to the next
  // pattern.
  if (equals != std::string_view::npos && equals > 0 &&
      text.substr(0, equals).find_first_of(" \"") == std::string_view::npos) {
    return std::string(text.substr(0, equals));
  }
  // The 7 skips " needs " itself. The next word counts only if it ends in "=" with something
  // before it, so "the kind needs frequency=" gives "frequency".
  if (const std::size_t needs = text.find(" needs "); needs != std::string_view::npos) {
    const std::string word = WordUpTo(text.substr(needs + 7), " ");
    if (word.size() > 1 && word.back() == '=') return word.substr(0, word.size() - 1);
  }
  if (const std::size_t quoted = text.find("\"--"); quoted != std::string_view::npos) {
    return WordUpTo(text.substr(quoted + 1), "\"");
  }
  // An empty string means that the reason names no field.
  return "";
}

int RunCommandLine(const std::vector<std::string>& arguments, const Surroundings& surroundings,
                   OutputSink& out, OutputSink& err, Refusal* refusal) {
  std::string errors;
  int status = kAllComputed;
  try {
    status = RunWords(arguments, surroundings, out, errors, refusal);
    // Flushing inside the try lets a write that fails only now still turn into the failed-write
    // status.
    out.Flush();
  } catch (const WriteFailed& failure) {
    const std::string what = failure.file.empty() ? "the output" : failure.file;
    // This replaces any message gathered before, so standard error gets the one line that matches
    // the status.
    errors = ErrorLine("keldrix: cannot write " + what + ": " + failure.what());
    status = kWriteFailed;
  } catch (const std::bad_alloc&) {
    // The memory held by the message is given back first, to leave room for writing the short
    // line. A second failure there is swallowed, and the status is returned all the same.
    errors.clear();
    errors.shrink_to_fit();
    try {
      err.Write("keldrix: out of memory\n");
      err.Flush();
    } catch (...) {
    }
    return kOutOfMemory;
  }
  try {
    err.Write(errors);
    err.Flush();
  } catch (...) {
    // Standard error itself cannot be written: the status still tells.
  }
  return status;
}

// The same run with both streams caught in strings, for a caller that wants the text and the
// refusal's details instead of real output.
CommandOutcome RunCommandLine(const std::vector<std::string>& arguments,
                              const Surroundings& surroundings) {
  StringSink out, err;
  Refusal refusal;
  const int status = RunCommandLine(arguments, surroundings, out, err, &refusal);
  return {out.Text(), err.Text(), status, std::move(refusal)};
}

ColourDepth ChartColours(bool terminal, const char* noColour, const char* term,
                         const char* colourTerm) {
  const std::string_view type = term ? term : "";
  // Colour needs a terminal, an unset or empty noColour and a usable type; a null pointer counts
  // as empty. After that "xterm-256color" gives sixteen colours, and plain "xterm" eight unless
  // colourTerm is set.
  if (!terminal || (noColour && *noColour) || type.empty() || type == "dumb") {
    return ColourDepth::Monochrome;
  }
  if (type.find("256color") != std::string_view::npos || (colourTerm && *colourTerm)) {
    return ColourDepth::Sixteen;
  }
  return ColourDepth::Eight;
}

int ChartWidth(const char* columns, int terminalColumns) {
  if (columns && *columns) {
    char* end = nullptr;
    const long width = std::strtol(columns, &end, 10);
    // The variable wins only if all of it is a number from 1 to 10000. "120" gives 120, while
    // "120x" or "0" falls back to the terminal's own width, and to 80 where that is unknown.
    if (*end == '\0' && width >= 1 && width <= 10000) return static_cast<int>(width);
  }
  return terminalColumns > 0 ? terminalColumns : 80;
}

Surroundings SurroundingsOfStandardOutput() {
  Surroundings surroundings;
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  winsize size{};
  int terminalColumns = 0;
  // Without a terminal, or when the size cannot be had, the columns stay 0, which ChartWidth takes
  // as unknown. COLUMNS is still heeded then, so a width can be set for redirected output.
  if (terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    terminalColumns = size.ws_col;
  }
  surroundings.terminalWidth = ChartWidth(std::getenv("COLUMNS"), terminalColumns);
  surroundings.colours = ChartColours(terminal, std::getenv("NO_COLOR"), std::getenv("TERM"),
                                      std::getenv("COLORTERM"));
  return surroundings;
}

}  // namespace keldrix::cli
