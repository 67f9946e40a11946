// Lines of cells to text with ANSI colours.
#include "chart/text_chart.h"

namespace keldrix::cli {

std::string_view ColourOf(Role role, ColourDepth depth) {
  if (depth == ColourDepth::Monochrome) return "";
  const bool many = depth == ColourDepth::Sixteen;
  switch (role) {
    case Role::CurveA:
      return many ? "\x1b[38;5;214m" : "\x1b[1;33m";
    case Role::CurveB:
      return many ? "\x1b[38;5;45m" : "\x1b[1;36m";
    case Role::Both:
      return many ? "\x1b[38;5;255m" : "\x1b[1;37m";
    case Role::Marker:
      return many ? "\x1b[38;5;170m" : "\x1b[35m";
    case Role::Axis:
      return many ? "\x1b[38;5;245m" : "";
    case Role::Plain:
      break;
  }
  return "";
}

std::string RenderText(const std::vector<TextLine>& lines, ColourDepth depth) {
  std::string out;
  for (const TextLine& line : lines) {
    // Blanks are dropped whatever their role, so a line of nothing but blanks leaves end at 0 and
    // gives just the newline.
    std::size_t end = line.size();
    while (end > 0 && line[end - 1].glyph == " ") --end;
    for (std::size_t k = 0; k < end;) {
      const Role role = line[k].role;
      std::string run;
      // The cell at k always matches its own role, so next ends past k and the outer loop moves
      // on.
      std::size_t next = k;
      for (; next < end && line[next].role == role; ++next) run += line[next].glyph;
      const std::string_view colour = ColourOf(role, depth);
      // These sequences set only the foreground, which a space doesn't show, so a blank run goes
      // out bare.
      const bool blank = run.find_first_not_of(' ') == std::string::npos;
      if (colour.empty() || blank) {
        out += run;
      } else {
        // The reset closes each coloured run, since the next may be written bare and would
        // otherwise take on this colour.
        out += std::string(colour) + run + "\x1b[0m";
      }
      k = next;
    }
    out += "\n";
  }
  return out;
}

}  // namespace keldrix::cli
