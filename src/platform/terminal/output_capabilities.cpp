/*
 * Reads the current terminal's terminfo entry into one plain struct and works out whether its
 * colour and attribute strings are the ANSI ones. Strings lose their padding as they are fetched,
 * so they can later be sent without tputs. The ANSI test compares expanded results, not templates,
 * so two templates written differently pass alike if they yield the same bytes. The curses library
 * must have set up a terminal before anything is read.
 */
#include "platform/terminal/output_capabilities.h"

#include <string_view>

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/parameterized_string.h"

namespace keldrix {
namespace {

constexpr std::string_view kControlSequenceIntroducer = "\x1b[";

bool IsAnsi(const std::string& text, const std::string& parameter) {
  return text == std::string(kControlSequenceIntroducer) + parameter + "m";
}

// An absent string passes: it can't contradict the ANSI form.
bool PresentAndAnsi(const std::string& text, const std::string& parameter) {
  return text.empty() || IsAnsi(text, parameter);
}

bool ColoursAreAnsi(const std::string& pattern, int base, int brightBase, int count) {
  if (pattern.empty()) return true;
  for (int colour = 0; colour < count; ++colour) {
    // With bases 30 and 90, colour 3 must expand to ESC [ 33 m and colour 9 to ESC [ 91 m.
    const int parameter = colour < 8 ? base + colour : brightBase + colour - 8;
    if (!IsAnsi(ExpandCapability(pattern, colour), std::to_string(parameter))) return false;
  }
  return true;
}

}  // namespace

std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives -1 cast to a pointer when the name is no string capability; reading through it
  // would crash.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  // Padding ("$<5>") means something to tputs only.
  std::string text;
  for (std::string_view rest = value; !rest.empty();) {
    if (rest.starts_with("$<")) {
      const auto end = rest.find('>');
      // A "$<" that is never closed is kept as ordinary text.
      if (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        continue;
      }
    }
    text += rest.front();
    rest.remove_prefix(1);
  }
  return text;
}

std::string ExpandCapability(const std::string& pattern, int first, int second) {
  if (pattern.empty()) return "";
  std::string filled;
  // A refusal leaves `filled` unused, and the library expands the template instead.
  if (FillParameterized(pattern, first, second, filled)) return filled;
  const char* expanded = tiparm(pattern.c_str(), first, second);
  return expanded == nullptr ? "" : expanded;
}

bool HasAnsiRendition(const OutputCapabilities& capabilities) {
  const std::string& normal = capabilities.normal;
  // Searched for rather than compared whole, since sgr0 often also switches the character set, as
  // in ESC ( B ESC [ m.
  const bool resets =
      normal.find("\x1b[m") != std::string::npos || normal.find("\x1b[0m") != std::string::npos;
  // Only the colours the display uses need the ANSI form: the bright
  // foregrounds on a terminal of 16 colours or more.
  const int foregrounds = capabilities.colours >= 16 ? 16 : 8;
  return resets && PresentAndAnsi(capabilities.bold, "1") &&
         PresentAndAnsi(capabilities.dim, "2") && PresentAndAnsi(capabilities.blink, "5") &&
         PresentAndAnsi(capabilities.reverse, "7") &&
         ColoursAreAnsi(capabilities.foreground, 30, 90, foregrounds) &&
         ColoursAreAnsi(capabilities.background, 40, 100, 8);
}

OutputCapabilities ReadOutputCapabilities() {
  OutputCapabilities c;
  c.cursorAddress = StringCapability("cup");
  c.columnAddress = StringCapability("hpa");
  c.rowAddress = StringCapability("vpa");
  c.right = StringCapability("cuf");
  c.rightOne = StringCapability("cuf1");
  c.left = StringCapability("cub");
  c.leftOne = StringCapability("cub1");
  c.up = StringCapability("cuu");
  c.upOne = StringCapability("cuu1");
  c.down = StringCapability("cud");
  c.carriageReturn = StringCapability("cr");
  c.normal = StringCapability("sgr0");
  c.bold = StringCapability("bold");
  c.dim = StringCapability("dim");
  c.blink = StringCapability("blink");
  c.reverse = StringCapability("rev");
  c.foreground = StringCapability("setaf");
  c.background = StringCapability("setab");
  // tigetnum answers with a negative number when there is no such value, which becomes 0 here.
  c.colours = tigetnum("colors") > 0 ? tigetnum("colors") : 0;
  c.hideCursor = StringCapability("civis");
  c.showCursor = StringCapability("cnorm");
  c.strongCursor = StringCapability("cvvis");
  c.clearScreen = StringCapability("clear");
  c.eraseLine = StringCapability("el");
  c.eraseChars = StringCapability("ech");
  // tigetflag can return -1, which a plain truth test would take for yes.
  c.backColourErase = tigetflag("bce") > 0;
  c.bell = StringCapability("bel");
  c.alternateChars = StringCapability("acsc");
  c.enterAlternate = StringCapability("smacs");
  c.exitAlternate = StringCapability("rmacs");
  c.autoMargins = tigetflag("am") > 0;
  c.deferredWrap = tigetflag("xenl") > 0;
  // Has to come after the fields above are filled, because it judges them.
  c.ansiRendition = HasAnsiRendition(c);
  return c;
}

}  // namespace keldrix
