// The panel in the upper right beside circuit data entry: examples of what
// may be typed, then the formulae of the circuit's arrangement.
#include "help/panels.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

// Border cells included, so the inside is rows 3 to 8 and columns 43 to 77. The positions in
// kHelpTexts are absolute and do not follow a change here.
constexpr int kTop = 2, kLeft = 42, kBottom = 9, kRight = 78;
constexpr Frame kFrameStyle = Frame::SingleLines;
constexpr int kFormulaColumn = 44;

// Read row by row the examples form one paragraph; "Enter" at the end of
// row 5 belongs to "Capacitance:" on row 6.
struct PanelText {
  int row, column;
  // Names a colour rather than holding one, so this constant table works with whichever scheme is
  // passed when drawing.
  Colours ColourScheme::*colours;
  std::string_view text;
};
// Each row's texts run from column 45 to column 75; on row 3, 13 characters from column 63 end at
// 75.
constexpr std::array<PanelText, 11> kHelpTexts = {{
    {3, 45, &ColourScheme::panelLabel, "Enter Resistance:"},
    {3, 63, &ColourScheme::panelExample, "33, 470, 2.2k"},
    {4, 45, &ColourScheme::panelExample, "100k, 2.2M."},
    {4, 59, &ColourScheme::panelLabel, "Enter Inductance:"},
    {5, 45, &ColourScheme::panelExample, "10, 2.2m, 1.2u, 100u."},
    {5, 71, &ColourScheme::panelLabel, "Enter"},
    {6, 45, &ColourScheme::panelLabel, "Capacitance:"},
    {6, 58, &ColourScheme::panelExample, ".1u .001u, 1u, 10u"},
    {7, 45, &ColourScheme::panelExample, "470u, 1n, 3.3p, 22n, 470p 1000p"},
    {8, 45, &ColourScheme::panelLabel, "Enter Frequency:"},
    {8, 62, &ColourScheme::panelExample, "100, 1.25k, 2M"},
}};

using FormulaLines = std::array<std::string_view, 6>;

// Display text only: the computations are the circuits' own.
constexpr FormulaLines kSeriesLines = {
    " XL=2πFL ──────── Z=√R²+(XL-XC)² ", " XC=1÷(2πFC) ── I=V÷Z ─── VR=I∙R ",
    " VL=I∙XL ─── VC=I∙XC ───── P=I²R ", " AP=I∙V ────────── PF=(P÷AP)∙100 ",
    " PA=(XL÷Z)∙arcsin  FR=1÷(2π(LC)) ", " π=3.1415926 ───── √=square root ",
};
// As in the series set, each line is 33 characters wide and fills columns 44 to 76, which covers
// every cell the help texts use.
constexpr FormulaLines kParallelLines = {
    " XL=2πFL ─────────── XC=1÷(2πFC) ", " IR=Vs÷R ── IC=Vs÷XC ── IL=Vs÷XL ",
    " IT=√IR²+(IC-IL)² ────── Z=Vs÷IT ", " AP=IT∙Vs ─────── PF=cosφ(ZT÷RT) ",
    " PA=(RT÷XT)∙arctan ─ FR=1÷(2πLC) ", " π=3.1415926 ───── √=square root ",
};

void DrawPanelFrame(TextConsole& console, const ColourScheme& scheme, std::string_view title) {
  DrawWindow(console, {kTop, kLeft, kBottom, kRight}, kFrameStyle, Shadow::Without,
             scheme.panelFrame, title);
}

// The six lines land on rows 3 to 8; a seventh would overwrite the bottom border on row 9.
void DrawFormulae(TextConsole& console, const ColourScheme& scheme, std::string_view title,
                  const FormulaLines& lines) {
  DrawPanelFrame(console, scheme, title);
  int row = kTop + 1;
  for (std::string_view line : lines) {
    // Set afresh for each line, so each starts at column 44 whatever PrintAt does with the
    // variable.
    int column = kFormulaColumn;
    // Signs such as π and √ take several bytes in UTF-8 but one in code page 437, so the
    // conversion keeps one byte to a screen cell.
    PrintAt(console, row++, column, scheme.formulaLine, Cp437FromUtf8(line));
  }
}

}  // namespace

void DrawHelpPanel(TextConsole& console, const ColourScheme& scheme) {
  DrawPanelFrame(console, scheme, "[ Help Screen ]");
  for (const PanelText& text : kHelpTexts) {
    // These texts are plain ASCII, the same in both encodings, and need no conversion.
    FastPrint(console, text.text, {text.row, text.column}, TextAttrOf(scheme.*text.colours));
  }
}

void DrawSeriesFormulae(TextConsole& console, const ColourScheme& scheme) {
  DrawFormulae(console, scheme, "[ Formulae - Series ]", kSeriesLines);
}

void DrawParallelFormulae(TextConsole& console, const ColourScheme& scheme) {
  DrawFormulae(console, scheme, "[ Formulae - Parallel ]", kParallelLines);
}

}  // namespace keldrix
