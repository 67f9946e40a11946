// The colour scheme: every screen element's attribute byte on a colour and
// on a monochrome display.
#include "toolkit/colour_scheme.h"

#include <gtest/gtest.h>

#include <iterator>

namespace keldrix {
namespace {

// Checks the colour scheme against a table of expected attribute bytes. A row pairs a printable
// name with a pointer to a member of ColourScheme and the bytes wanted on the two kinds of
// display. The test builds both schemes once, then walks the table and reads the same member out
// of each. The size check after the table ties the number of rows to the size of the scheme, so a
// Colours member added to the scheme stops the build until a row is added here.
struct Element {
  const char* name;
  // A pointer to member rather than a value, so that one row can pick the same element out of both
  // schemes with the .* operator.
  Colours ColourScheme::*member;
  int colour;      // attribute byte on a colour display
  int monochrome;  // and on a monochrome one
};

// Only the formula lines and the navigation key letters change on a
// monochrome display; the rest must look the same on both.
constexpr Element kElements[] = {
    {"titleBox", &ColourScheme::titleBox, 0x04, 0x04},
    {"titleText", &ColourScheme::titleText, 0x0E, 0x0E},
    {"screenOnExit", &ColourScheme::screenOnExit, 0x07, 0x07},
    {"menuFrame", &ColourScheme::menuFrame, 0x3E, 0x3E},
    {"menuText", &ColourScheme::menuText, 0x34, 0x34},
    {"menuCursor", &ColourScheme::menuCursor, 0xB4, 0xB4},
    {"mainMenuHint", &ColourScheme::mainMenuHint, 0x0F, 0x0F},
    {"menuHint", &ColourScheme::menuHint, 0x04, 0x04},
    {"dateText", &ColourScheme::dateText, 0x0F, 0x0F},
    {"dateFrame", &ColourScheme::dateFrame, 0x04, 0x04},
    {"clockTime", &ColourScheme::clockTime, 0x0A, 0x0A},
    {"clockFrame", &ColourScheme::clockFrame, 0x04, 0x04},
    {"navigationBar", &ColourScheme::navigationBar, 0x70, 0x70},
    {"navigationKeyLetter", &ColourScheme::navigationKeyLetter, 0x7C, 0x0F},
    {"navigationBlank", &ColourScheme::navigationBlank, 0x07, 0x07},
    {"errorLine", &ColourScheme::errorLine, 0x0F, 0x0F},
    {"helpPageHint", &ColourScheme::helpPageHint, 0x0E, 0x0E},
    {"dataEntryFrame", &ColourScheme::dataEntryFrame, 0x0A, 0x0A},
    {"prompt", &ColourScheme::prompt, 0x07, 0x07},
    {"entryField", &ColourScheme::entryField, 0x0E, 0x0E},
    {"echo", &ColourScheme::echo, 0x0F, 0x0F},
    {"formulaLine", &ColourScheme::formulaLine, 0x40, 0x70},
    {"panelFrame", &ColourScheme::panelFrame, 0x0A, 0x0A},
    {"panelLabel", &ColourScheme::panelLabel, 0x07, 0x07},
    {"panelExample", &ColourScheme::panelExample, 0x0E, 0x0E},
    {"workAreaBlank", &ColourScheme::workAreaBlank, 0x07, 0x07},
    {"circuitTitleFrame", &ColourScheme::circuitTitleFrame, 0x0C, 0x0C},
    {"seriesRlTitleFrame", &ColourScheme::seriesRlTitleFrame, 0x04, 0x04},
    {"circuitTitle", &ColourScheme::circuitTitle, 0x30, 0x30},
    {"inputValuesFrame", &ColourScheme::inputValuesFrame, 0x0A, 0x0A},
    {"inputValueLabel", &ColourScheme::inputValueLabel, 0x07, 0x07},
    {"inputValue", &ColourScheme::inputValue, 0x0E, 0x0E},
    {"continuePrompt", &ColourScheme::continuePrompt, 0x8B, 0x8B},
    {"resultsFrame", &ColourScheme::resultsFrame, 0x0C, 0x0C},
    {"resultLabel", &ColourScheme::resultLabel, 0x07, 0x07},
    {"resultValue", &ColourScheme::resultValue, 0x0C, 0x0C},
    {"conversionFrame", &ColourScheme::conversionFrame, 0x0A, 0x0A},
    {"conversionHint", &ColourScheme::conversionHint, 0x07, 0x07},
    {"conversionExample", &ColourScheme::conversionExample, 0x0F, 0x0F},
    {"conversionLabel", &ColourScheme::conversionLabel, 0x07, 0x07},
    {"conversionField", &ColourScheme::conversionField, 0x0F, 0x0F},
    {"conversionFormulaBar", &ColourScheme::conversionFormulaBar, 0x70, 0x70},
    {"conversionResult", &ColourScheme::conversionResult, 0x0C, 0x0C},
};

// The table names every element of the scheme.
static_assert(sizeof(ColourScheme) == std::size(kElements) * sizeof(Colours));

TEST(ColourSchemeTest, EveryElementOnBothDisplays) {
  // Being constexpr, these two lines also require that ChooseColourScheme can run at compile time.
  // Its argument is true for the monochrome display.
  constexpr ColourScheme colour = ChooseColourScheme(false);
  constexpr ColourScheme monochrome = ChooseColourScheme(true);
  for (const Element& e : kElements) {
    // The expectations below show only the expression and the two numbers, so the trace is what
    // tells which row failed.
    SCOPED_TRACE(e.name);
    // The byte holds the foreground in its low four bits, the background in the next three and
    // blinking in the top one. The menuCursor value 0xB4 is therefore 0x80 for blinking, plus
    // background 3 as 0x30, plus foreground 4.
    EXPECT_EQ(TextAttrOf(colour.*e.member), e.colour);
    EXPECT_EQ(TextAttrOf(monochrome.*e.member), e.monochrome);
  }
}

}  // namespace
}  // namespace keldrix
