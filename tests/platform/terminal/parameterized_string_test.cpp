// Templates filled in without the curses library must give the library's
// bytes: checked over every terminal description on the machine, for the
// strings and parameters the screen writer expands.
#include "platform/terminal/parameterized_string.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/terminal/curses_wide.h"
// After the curses header, whose definitions it uses.
#include <term.h>
#include <unistd.h>

namespace keldrix {
namespace {

std::string LibraryFilled(const char* pattern, int first, int second) {
  const char* filled = tiparm(pattern, first, second, 0, 0, 0, 0, 0, 0, 0);
  return filled == nullptr ? "<none>" : filled;
}

// What this fills in, or "<refused>".
std::string OwnFilled(const char* pattern, int first, int second) {
  // Starting with text already in place lets one call check both rules: a successful fill appends
  // after "kept", and a refusal leaves it exactly as it was.
  std::string out = "kept";
  if (!FillParameterized(pattern, first, second, out)) {
    EXPECT_EQ(out, "kept") << "a refusal changed the output";
    return "<refused>";
  }
  EXPECT_EQ(out.substr(0, 4), "kept") << "the output was not appended to";
  return out.substr(4);
}

TEST(FillParameterized, TemplatesOfEachKind) {
  // Expected bytes are worked out by hand. %i adds one to both parameters, so (4, 9) gives 5;10.
  // In the character form 2 + 32 is 34, a double quote. A zero through %c comes out as \200, since
  // a zero byte would end a C string. The nested colour template takes 3 to 33, 12 to 9 and 12 - 8
  // = 94, and 200 to 38;5;200. Division by zero gives 0.
  const struct {
    const char* pattern;
    int first, second;
    const char* filled;
  } cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},
      {"\x1b[%p1%dG", 0, 0, "\x1b[0G"},
      {"\x1bY%p1%' '%+%c%p2%' '%+%c", 2, 3, "\x1bY\"#"},
      {"%p1%c", 0, 0, "\200"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 3, 0, "\x1b[33m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\x1b[94m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0,
       "\x1b[38;5;200m"},
      {"%p1%03d|%p1%:-4d|%p1%x|%p1%X|%p1%o", 26, 0, "026|26  |1a|1A|32"},
      {"%p1%p2%/%d %p1%{0}%/%d %p1%p2%m%d", 17, 5, "3 0 2"},
      {"%p1%!%d%p1%~%d%p1%p2%A%d%p1%p2%O%d", 0, 1, "1-101"},
      {"100%%", 0, 0, "100%"},
      {"%d", 1, 0, "<refused>"},           // termcap style: no %p
      {"%p1%s", 1, 0, "<refused>"},        // a string parameter
      {"%p1%Pa%ga%d", 1, 0, "<refused>"},  // a variable
      {"%p1%l%d", 1, 0, "<refused>"},
      {"ends in %", 1, 0, "<refused>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OwnFilled(c.pattern, c.first, c.second), c.filled) << c.pattern;
  }
}

// Walks the two-level terminfo layout, root/letter/name. The set drops a name found under several
// roots and gives a sorted, repeatable order. Roots that don't exist are skipped.
std::vector<std::string> TerminalNames() {
  std::set<std::string> names;
  for (const char* root : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
    DIR* top = opendir(root);
    if (top == nullptr) continue;
    while (const dirent* letter = readdir(top)) {
      // Skips "." and "..", which would otherwise lead the walk back into the root or its parent.
      if (letter->d_name[0] == '.') continue;
      const std::string folder = std::string(root) + "/" + letter->d_name;
      DIR* inner = opendir(folder.c_str());
      if (inner == nullptr) continue;
      while (const dirent* entry = readdir(inner)) {
        if (entry->d_name[0] != '.') names.insert(entry->d_name);
      }
      closedir(inner);
    }
    closedir(top);
  }
  return {names.begin(), names.end()};
}

TEST(FillParameterized, GivesTheLibrarysBytesForEveryTerminalOnTheMachine) {
  const std::vector<std::string> names = TerminalNames();
  ASSERT_FALSE(names.empty()) << "no terminal descriptions found";
  int filled = 0, refused = 0, terminals = 0;
  for (const std::string& name : names) {
    int status = 0;
    // With a status pointer setupterm reports failure through its result; with a null one it would
    // print a message and exit the test program.
    if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) {
      // A description that is read but refused (a hard-copy or generic
      // type) is still set up.
      if (cur_term != nullptr) del_curterm(cur_term);
      continue;
    }
    ++terminals;
    const auto check = [&](const char* capability, int firstCount, int secondCount) {
      const char* pattern = tigetstr(capability);
      // tigetstr gives null for a string the terminal lacks and -1 for a name that isn't a string
      // capability; neither can be read as a template.
      if (pattern == nullptr || pattern == reinterpret_cast<const char*>(-1)) return;
      // Built once and then filled for each pair, so it also shows that one fill leaves nothing
      // behind that alters the next. It must agree with the one-shot function on both refusal and
      // bytes, and replace "stale" rather than append to it.
      const ParameterizedTemplate kept(pattern);
      for (int first = 0; first < firstCount; ++first) {
        for (int second = 0; second < secondCount; ++second) {
          const std::string own = OwnFilled(pattern, first, second);
          std::string again = "stale";
          ASSERT_EQ(kept.FillInto(first, second, again), own != "<refused>") << name << capability;
          if (own != "<refused>") {
            ASSERT_EQ(again, own) << name << " " << capability;
          }
          if (own == "<refused>") {
            // Leaving at the first refusal counts a refused template once, while an accepted one
            // counts once per parameter pair.
            ++refused;
            return;
          }
          ++filled;
          ASSERT_EQ(own, LibraryFilled(pattern, first, second))
              << name << " " << capability << " " << first << "," << second;
        }
      }
    };
    // Parameters start at zero: cup covers rows 0 to 24 and columns 0 to 79, 2000 pairs. The
    // one-parameter moves go up to 80 or 25, and their second parameter stays 0.
    check("cup", 25, 80);
    for (const char* one : {"hpa", "cuf", "cub", "ech"}) check(one, 81, 1);
    for (const char* one : {"vpa", "cuu", "cud"}) check(one, 26, 1);
    for (const char* colour : {"setaf", "setab", "setf", "setb"}) check(colour, 256, 1);
    del_curterm(cur_term);
    // A failed ASSERT inside the lambda only leaves the lambda, so the failure has to be looked
    // for here to stop the run. The terminal is freed first.
    if (HasFatalFailure()) return;
  }
  // Nearly every description's strings are filled in here, not refused.
  EXPECT_GT(terminals, 0);
  EXPECT_GT(filled, 100 * refused) << filled << " filled, " << refused << " refused";
}

}  // namespace
}  // namespace keldrix
