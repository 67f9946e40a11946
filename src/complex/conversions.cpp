// The two conversion screens. Each first entry wipes in the conversion
// picture and draws its windows and hints; the repeat entry starts at the
// first input field and leaves the screen as it is, so the new results
// overwrite the old ones as they arrive.
#include "complex/conversions.h"

#include <string>
#include <string_view>

#include "complex/complex_arithmetic.h"
#include "complex/conversion_texts.h"
#include "effects/wipes.h"
#include "engvalues/enter_value.h"
#include "engvalues/formatters.h"
#include "platform/cp437.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

constexpr int kTextColumn = kConversionLabelColumn;
// Inputs on rows 6 and 7 and results on rows 8 and 9 fill the inside of the upper window, whose
// frame takes rows 5 and 10.
constexpr int kFirstRow = 6, kSecondRow = 7;
constexpr int kFirstResultRow = kConversionFirstResultRow;
constexpr int kSecondResultRow = kConversionSecondResultRow;
constexpr int kResultColumn = kConversionOhmsColumn;

struct Hint {
  int row, column;
  // A pointer to member lets each table entry name a colour without having the scheme at hand;
  // DrawConversionScreen applies it to the current scheme.
  Colours ColourScheme::*colours;
  std::string_view text;
};

// The picture, the result window with its title, the hint panel below it.
void DrawConversionScreen(ScreenContext& context, std::string_view title, const Hint (&hints)[6]) {
  TextConsole& console = context.console;
  // The picture comes first because the windows and hints are drawn on top of it.
  PatternWipeImage(console, WipeStyle::Every10th, 2, context.pictures.complexScreenImage);
  DrawWindow(console, {5, 25, 10, 55}, Frame::DoubleHorizontals, Shadow::Without,
             context.scheme.conversionFrame, title);
  DrawWindow(console, {12, 25, 17, 55}, Frame::DoubleHorizontals, Shadow::Without,
             context.scheme.conversionFrame, "");
  for (const Hint& hint : hints) {
    int column = hint.column;
    PrintAt(console, hint.row, column, context.scheme.*hint.colours, Cp437FromUtf8(hint.text));
  }
}

// Sets the colours, writes at (row, column) and ends the line.
void PrintLine(TextConsole& console, int row, int column, Colours colours, std::string_view text) {
  // WriteText is given neither colours nor a position, so both have to be set before it.
  console.SetTextColours(colours);
  console.MoveCursor(row, column);
  console.WriteText(Cp437FromUtf8(text), true);
}

// One typed value; a fault inside the entry leaves `value` as it was.
void EnterValue(ScreenContext& context, int row, int column, int width, float& value) {
  // The typed text lives only for this call; the callers get nothing but the number, through the
  // reference.
  std::string text;
  context.steps.Run([&] {
    EnterMultipleValue(context.console, text, row, column, width, context.scheme.conversionField,
                       value);
  });
}

// Called on repeat entries too, so the bar is written again with every conversion.
void PrintFormulaBar(ScreenContext& context, std::string_view bar) {
  PrintAt(context.console, 22, 3, context.scheme.conversionFormulaBar, Cp437FromUtf8(bar));
}

void PrintResultOhms(ScreenContext& context, int row, float value) {
  context.steps.Run([&] {
    PrintOhms(context.console, row, kResultColumn, context.scheme.conversionResult, value);
  });
}

}  // namespace

// Both inputs are read before anything is computed, then the angle and magnitude are worked out in
// separate steps and the two rows are printed. Only the drawing and the first label depend on the
// entry; the rest runs the same way for First and Repeat.
void ConvertRectangularToPolar(ScreenContext& context, ConversionEntry entry) {
  TextConsole& console = context.console;
  if (entry == ConversionEntry::First) {
    DrawConversionScreen(context, "[ Rectangular --> Polar ]",
                         {{13, 27, &ColourScheme::conversionHint, "Enter Resistance:"},
                          {13, 45, &ColourScheme::conversionExample, "1, 1.2,33"},
                          {14, 27, &ColourScheme::conversionExample, "470, 1k, 3.3k, 220k, 1M"},
                          {15, 27, &ColourScheme::conversionHint, "Enter Reactance:"},
                          {15, 44, &ColourScheme::conversionExample, "1, 4.7, 56"},
                          {16, 27, &ColourScheme::conversionExample, "680, 2k, 6.8k, 390k, 2.2M"}});
    FastPrint(console, "Resistance (R)  ", {kFirstRow, kTextColumn},
              TextAttrOf(context.scheme.conversionLabel));
  }

  // The zeros matter: a step that faults never reaches its assignment, and the later steps then
  // work with what is here. If both inputs stay 0, the angle becomes -90 and the impedance 0.
  float resistance = 0, reactance = 0, impedance = 0, angle = 0;
  EnterValue(context, kFirstRow, 48, kConversionFirstFieldWidth, resistance);
  // Written on repeat entries as well, unlike the resistance label, and only after the first field
  // is done.
  PrintLine(console, kSecondRow, kTextColumn, context.scheme.conversionLabel, "Reactance ±(X)  ");
  // The reactance keeps the value its entry routine scaled, k and K alike.
  EnterValue(context, kSecondRow, 47, kConversionSecondFieldWidth, reactance);
  context.steps.Run([&] { angle = RectangularAngle(resistance, reactance); });

  PrintFormulaBar(context,
                  "  Rectangular > Polar  ▌  Impedance = √R²+(XL-XC)²  ▌  Angle = X÷R arctan   ");
  // A step of its own, because the sum of squares can lead to a result beyond the single range
  // even when the angle was found without trouble.
  context.steps.Run([&] { impedance = RectangularMagnitude(resistance, reactance); });

  PrintLine(console, kFirstResultRow, kTextColumn, context.scheme.conversionResult,
            kImpedanceLabel);
  PrintResultOhms(context, kFirstResultRow, impedance);
  PrintLine(console, kSecondResultRow, kTextColumn, context.scheme.conversionResult, kAngleLabel);
  context.steps.Run([&] {
    // The text is made before the colours and cursor are touched, so a fault in the formatting
    // leaves the label standing with nothing half written. The 12 characters of the pattern run
    // from column 42 to 53, inside the frame at column 55.
    const std::string shown = ConversionAngleText(angle);
    console.SetTextColours(context.scheme.conversionResult);
    console.MoveCursor(kSecondResultRow, kConversionAngleColumn);
    console.WriteText(shown, true);
  });
}

// The same course as the other conversion, except that the second input is checked and both
// results are computed before the formula bar is drawn.
void ConvertPolarToRectangular(ScreenContext& context, ConversionEntry entry) {
  TextConsole& console = context.console;
  if (entry == ConversionEntry::First) {
    DrawConversionScreen(context, "[ Polar --> Rectangular ]",
                         {{13, 27, &ColourScheme::conversionHint, "Enter Impedance:"},
                          {13, 44, &ColourScheme::conversionExample, "1, 1.2,33"},
                          {14, 27, &ColourScheme::conversionExample, "470, 1k, 3.3k, 220k, 1M"},
                          {15, 27, &ColourScheme::conversionHint, "Enter ± Angle:"},
                          {15, 42, &ColourScheme::conversionExample, "1, 4.7, 56"},
                          {16, 27, &ColourScheme::conversionExample, "34.5, 76.3, -45.9, -90"}});
    PrintLine(console, kFirstRow, kTextColumn, context.scheme.conversionLabel, "Impedance (Z)  ");
  }

  float impedance = 0, angle = 0, resistance = 0, reactance = 0;
  EnterValue(context, kFirstRow, 48, kConversionFirstFieldWidth, impedance);
  PrintLine(console, kSecondRow, kTextColumn, context.scheme.conversionLabel, "Angle ±(φ)  ");
  // An angle beyond 90 degrees re-opens the field; there is no lower limit.
  do {
    // The field has to be read once before the test, since the starting 0 would already pass it.
    // 95 asks again, while 90 and -120 go on. The angle is not reset between rounds, so a fault
    // during a reopened entry leaves the refused value in place and the field opens again.
    EnterValue(context, kSecondRow, 47, kConversionSecondFieldWidth, angle);
  } while (angle > kLargestConversionAngle);
  // For Z = 10 at -30 degrees this gives about 8.66, and the next step gives 5 with the sign
  // dropped.
  context.steps.Run([&] { resistance = PolarResistance(impedance, angle); });
  context.steps.Run([&] { reactance = PolarReactance(impedance, angle); });

  PrintFormulaBar(context,
                  "   Polar > Rectangular   ▌  Resistance = Z∙cos Θ  ▌   Reactance = Z∙sin Θ   ");
  PrintLine(console, kFirstResultRow, kTextColumn, context.scheme.conversionResult,
            kResistanceLabel);
  // The label is chosen from the angle because the reactance no longer has a sign; -30 gives
  // "Reactance -(XC)" and 0 gives the plus form. Both forms are 15 characters long, so on a repeat
  // entry one fully covers the other.
  PrintLine(console, kSecondResultRow, kTextColumn, context.scheme.conversionResult,
            ReactanceLabel(angle));
  // Each value is printed in its own step, after both labels, so trouble with one does not take
  // the other row's label away.
  PrintResultOhms(context, kFirstResultRow, resistance);
  PrintResultOhms(context, kSecondResultRow, reactance);
}

}  // namespace keldrix
