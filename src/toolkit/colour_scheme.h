// The colours of the program's screen elements, named by role, for a
// colour and for a monochrome display.
#pragma once

#include "toolkit/pc_colour.h"
#include "toolkit/text_attr.h"

namespace keldrix {

// One member per screen element; ChooseColourScheme fills it for the
// display.
struct ColourScheme {
  // --- The title sequence and the way out ---------------------------------
  Colours titleBox;      // the box growing from the centre
  Colours titleText;     // the lines spread into it
  Colours screenOnExit;  // the colours the screen is left cleared in

  // --- Menus: the main and circuit menus' window --------------------------
  Colours menuFrame;     // the frame and its dividers, on the window's ground
  Colours menuText;      // the choices and the title
  Colours menuCursor;    // the blinking mark in the answer brackets
  Colours mainMenuHint;  // the main menu's help hint below the window
  Colours menuHint;      // the circuit and complex menus' help hint
  Colours dateText;      // the main menu's date
  Colours dateFrame;     // the tees either side of it
  Colours clockTime;     // the menus' live clock on row 22
  Colours clockFrame;    // the tees either side of it

  // --- The navigation prompt on rows 24 and 25 ----------------------------
  Colours navigationBar;        // the bar of choices on row 25
  Colours navigationKeyLetter;  // the key letters in it ([R]epeat, [L]ast menu, ...)
  Colours navigationBlank;      // the blanks the prompt clears with

  // --- The error line after a fault ---------------------------------------
  Colours errorLine;

  // --- The help pages ----------------------------------------------------
  Colours helpPageHint;  // the key hint scrolled onto row 24

  // --- Data entry --------------------------------------------------------
  Colours dataEntryFrame;  // the window and its divider
  Colours prompt;          // the name of the value asked for
  Colours entryField;      // the value as it is typed
  Colours echo;            // the value written on the schematic with its unit
  Colours formulaLine;     // every formula line of the panels beside data entry
  Colours panelFrame;      // the help and formulae panels' frame
  Colours panelLabel;      // the help panel's "Enter ..." texts
  Colours panelExample;    // the example values between them

  // --- A circuit's run -------------------------------------------------
  Colours workAreaBlank;       // the work area on the right, blanked first
  Colours circuitTitleFrame;   // the frame of the circuit's name
  Colours seriesRlTitleFrame;  // the same for the series RL circuit
  Colours circuitTitle;        // the circuit's name in it

  // --- The input values window --------------------------------------------
  Colours inputValuesFrame;
  Colours inputValueLabel;  // the dotted labels
  Colours inputValue;       // the typed texts over their right ends
  Colours continuePrompt;   // "Press any key to continue ..."

  // --- The results window -------------------------------------------------
  Colours resultsFrame;
  Colours resultLabel;
  Colours resultValue;

  // --- The complex number conversions -------------------------------------
  Colours conversionFrame;       // the result and hint windows
  Colours conversionHint;        // what to enter, in the hint window
  Colours conversionExample;     // the example values beside it
  Colours conversionLabel;       // the name of the value asked for
  Colours conversionField;       // the value as it is typed
  Colours conversionFormulaBar;  // the formulae on row 22
  Colours conversionResult;      // the results and their names

  bool operator==(const ColourScheme&) const = default;
};

// The scheme for a colour (false) or a monochrome (true) display. Each
// element is written once, its colour display's pair first, then its
// monochrome display's; most elements look the same on both.
constexpr ColourScheme ChooseColourScheme(bool monochrome) {
  using enum PcColour;
  const auto on = [monochrome](Colours colour, Colours mono) { return monochrome ? mono : colour; };
  return {
      .titleBox = on({Red, Black}, {Red, Black}),
      .titleText = on({Yellow, Black}, {Yellow, Black}),
      .screenOnExit = on({LightGrey, Black}, {LightGrey, Black}),

      .menuFrame = on({Yellow, Cyan}, {Yellow, Cyan}),
      .menuText = on({Red, Cyan}, {Red, Cyan}),
      .menuCursor = on(Blinking({Red, Cyan}), Blinking({Red, Cyan})),
      .mainMenuHint = on({White, Black}, {White, Black}),
      .menuHint = on({Red, Black}, {Red, Black}),
      .dateText = on({White, Black}, {White, Black}),
      .dateFrame = on({Red, Black}, {Red, Black}),
      .clockTime = on({LightGreen, Black}, {LightGreen, Black}),
      .clockFrame = on({Red, Black}, {Red, Black}),

      .navigationBar = on({Black, LightGrey}, {Black, LightGrey}),
      .navigationKeyLetter = on({LightRed, LightGrey}, {White, Black}),
      .navigationBlank = on({LightGrey, Black}, {LightGrey, Black}),

      .errorLine = on({White, Black}, {White, Black}),

      .helpPageHint = on({Yellow, Black}, {Yellow, Black}),

      .dataEntryFrame = on({LightGreen, Black}, {LightGreen, Black}),
      .prompt = on({LightGrey, Black}, {LightGrey, Black}),
      .entryField = on({Yellow, Black}, {Yellow, Black}),
      .echo = on({White, Black}, {White, Black}),
      .formulaLine = on({Black, Red}, {Black, LightGrey}),
      .panelFrame = on({LightGreen, Black}, {LightGreen, Black}),
      .panelLabel = on({LightGrey, Black}, {LightGrey, Black}),
      .panelExample = on({Yellow, Black}, {Yellow, Black}),

      .workAreaBlank = on({LightGrey, Black}, {LightGrey, Black}),
      .circuitTitleFrame = on({LightRed, Black}, {LightRed, Black}),
      .seriesRlTitleFrame = on({Red, Black}, {Red, Black}),
      .circuitTitle = on({Black, Cyan}, {Black, Cyan}),

      .inputValuesFrame = on({LightGreen, Black}, {LightGreen, Black}),
      .inputValueLabel = on({LightGrey, Black}, {LightGrey, Black}),
      .inputValue = on({Yellow, Black}, {Yellow, Black}),
      .continuePrompt = on(Blinking({LightCyan, Black}), Blinking({LightCyan, Black})),

      .resultsFrame = on({LightRed, Black}, {LightRed, Black}),
      .resultLabel = on({LightGrey, Black}, {LightGrey, Black}),
      .resultValue = on({LightRed, Black}, {LightRed, Black}),

      .conversionFrame = on({LightGreen, Black}, {LightGreen, Black}),
      .conversionHint = on({LightGrey, Black}, {LightGrey, Black}),
      .conversionExample = on({White, Black}, {White, Black}),
      .conversionLabel = on({LightGrey, Black}, {LightGrey, Black}),
      .conversionField = on({White, Black}, {White, Black}),
      .conversionFormulaBar = on({Black, LightGrey}, {Black, LightGrey}),
      .conversionResult = on({LightRed, Black}, {LightRed, Black}),
  };
}

}  // namespace keldrix
