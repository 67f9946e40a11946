// Filling in a terminfo parameterised string without the curses library.
//
// The screen writer expands the cursor's addresses and moves for every
// cell and count when it starts (thousands of strings), and a colour
// whenever it changes one; the library's own expansion parses the template
// anew each time and formats through stdio. This one reads the template as
// it goes and writes the numbers itself, following the library's rules:
// %i adds one to the first two parameters, a pop from an empty stack gives
// 0, division by 0 gives 0, %c of 0 sends the byte 0200 and of a
// multiple of 256 ends the string.
//
// It fills in what the writer's templates use: %p1-%p9, %d with flags,
// width and precision, %o %x %X, %c, %{n}, %'c', arithmetic, bitwise,
// comparisons, logic, and %? %t %e %;. A template with anything else
// (strings, variables, termcap-style templates without %p) is refused,
// and the caller expands it through the library.
#pragma once

#include <string>
#include <string_view>

namespace keldrix {

// Appends `pattern` with `first` and `second` (the other parameters 0) to
// `out`; false, with `out` as it was, when the template uses what this
// does not fill in.
bool FillParameterized(std::string_view pattern, int first, int second, std::string& out);

// One template filled in again and again (a cursor address for every
// cell): whether it is of the termcap style is decided once.
class ParameterizedTemplate {
 public:
  explicit ParameterizedTemplate(std::string_view pattern);
  // False when the library has to fill it in (ExpandCapability).
  bool Usable() const { return usable_; }
  // Sets `out` to the template filled in; false when these parameters take
  // it down a branch that this does not fill in (the library must, then).
  bool FillInto(int first, int second, std::string& out) const;

 private:
  std::string_view pattern_;
  bool usable_;
};

}  // namespace keldrix
