// The field editor driven by scripted keys: what each key does to the text,
// the cursor and the screen, which keys are refused with the beep, and how
// the prompt, the markers and the cursor shapes are laid out.
#include "toolkit/edit_field.h"

#include <gtest/gtest.h>

#include "platform/replay_script.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

// Session::Run queues a whole key script, lets EditField consume it, then gathers the text,
// cursor, beeps and visible cells into an Outcome that the table test compares field by field.
// EditField takes its column, width and text by reference and writes to them, so each call gets
// variables of its own. Scripts end in <Enter>, the key that closes the editor. What can be seen
// only while the editor waits, such as the cursor shape, is caught by a callback that a <snap> in
// the script triggers.
constexpr int kRow = 16;

struct Field {
  std::string prompt;
  int column = 71;
  int width = 4;
  // With a positive width EditField discards what the text held before, so a value here matters
  // only together with a negative width.
  std::string initial;  // with a negative width: the initial content
};

struct Outcome {
  std::string text;
  // Read after EditField has returned. It is a screen column, not an offset into the text: "47k"
  // typed from column 71 leaves 74.
  int cursorColumn = 0;
  int beeps = 0;
  std::string shown;  // the field's cells on the screen after Enter
};

// One editing session on a fresh virtual platform.
struct Session {
  // Keys are appended, so several calls add up to one script. ASSERT_TRUE leaves only this method:
  // after a parse error the caller goes on with none of these keys queued.
  void Script(std::string_view keys) {
    const ParsedScript script = ParseReplayScript(keys);
    ASSERT_TRUE(script.error.empty()) << script.error;
    platform.AppendEvents(script.events);
  }

  // Row and column count from 1. Only characters are compared here; attributes need a look at
  // CellAt itself.
  std::string Cells(int row, int column, int count) const {
    std::string cells;
    for (int i = 0; i < count; ++i) cells.push_back(CharacterOf(console.CellAt(row, column + i)));
    return cells;
  }

  // The field is taken by value because EditField stores the column and width back. The const
  // table stays untouched, and a width of -4 has become 4 by the time Cells uses it as a count;
  // with -4 its loop would read nothing.
  Outcome Run(Field field, std::string_view keys) {
    Script(keys);
    std::string text = field.initial;
    EditField(console, kRow, field.column, field.width, testing::ColoursOf(14, 0), field.prompt,
              text);
    Outcome outcome{text, console.cursorColumn(), 0, ""};
    const auto& tones = platform.Tones();
    EXPECT_EQ(tones.size() % 3, 0u);
    // One beep is three tones, so six tones count as two beeps. Writing the bound as i + 2 < size
    // keeps an empty list from wrapping below zero and an incomplete last group from being read.
    for (std::size_t i = 0; i + 2 < tones.size(); i += 3) {
      EXPECT_EQ(tones[i].hertz, 1000);
      EXPECT_EQ(tones[i + 1].hertz, 1500);
      EXPECT_EQ(tones[i + 2].hertz, 600);
      ++outcome.beeps;
    }
    // A prompt is followed by one gap cell and the left marker, hence the 2: "Ab:=" at column 10
    // puts the first field cell at 10 + 6 = 16. Without a prompt the marker stands left of the
    // column, which is then the first field cell itself.
    const int promptWidth = field.prompt.empty() ? 0 : static_cast<int>(field.prompt.size()) + 2;
    outcome.shown = Cells(kRow, field.column + promptWidth, field.width);
    return outcome;
  }

  // Must be declared before the console, which is built from it: members are constructed in this
  // order and destroyed in reverse.
  VirtualPlatform platform;
  TextConsole console{platform};
};

struct KeyCase {
  const char* what;
  Field field;
  const char* keys;
  // Values follow the order text, cursor column, beeps, shown. For "abcd<Left><Left>x" the cursor
  // goes from 75 back to 73, the full field refuses x with one beep, and both text and cursor
  // stay: "abcd", 73, 1, "abcd".
  Outcome expected;
};

// The field of the examples: row 16, column 71, width 4, so its cells are
// columns 71-74 and the cursor may stand at 75 after a full text.
const KeyCase kKeyCases[] = {
    {"typing", {}, "47k<Enter>", {"47k", 74, 0, "47k "}},
    {"a fourth character at the last column", {}, "47kx<Enter>", {"47kx", 75, 0, "47kx"}},
    {"past the last column", {}, "47kxy<Enter>", {"47kx", 75, 1, "47kx"}},
    {"codes above 127 and blanks are typed", {}, " 4µ <Enter>", {" 4\xE6 ", 75, 0, " 4\xE6 "}},
    {"Left at the first column", {}, "<Left>4<Enter>", {"4", 72, 1, "4   "}},
    {"Right at the end of the text", {}, "4<Right><Enter>", {"4", 72, 1, "4   "}},
    {"Right onto the text", {}, "47<Home><Right><Enter>", {"47", 72, 0, "47  "}},
    {"Home and End in an empty field", {}, "<Home><End><Enter>", {"", 71, 2, "    "}},
    {"Home and End", {}, "47k<Home>1<End>2<Enter>", {"147k", 75, 1, "147k"}},
    {"function and other keys", {}, "4<F1><F10><Up><PgDn><Tab><C-a><Enter>", {"4", 72, 6, "4   "}},
    {"insert in the middle", {}, "4k<Left>7<Enter>", {"47k", 73, 0, "47k "}},
    {"insert into a full field", {}, "abcd<Left><Left>x<Enter>", {"abcd", 73, 1, "abcd"}},
    {"overtype", {}, "4k<Left><Ins>7<Enter>", {"47", 73, 0, "47  "}},
    {"Ins twice is insert again", {}, "4k<Left><Ins><Ins>7<Enter>", {"47k", 73, 0, "47k "}},
    {"Esc clears and editing goes on", {}, "47k<Esc><Enter>", {"", 71, 0, "    "}},
    {"typing after Esc", {}, "47k<Esc>9<Enter>", {"9", 72, 0, "9   "}},
    {"Backspace", {}, "47k<BS><Enter>", {"47", 73, 0, "47  "}},
    {"Backspace in the middle", {}, "47k<Left><BS><Enter>", {"4k", 72, 0, "4k  "}},
    {"Backspace at the first column", {}, "<BS>4<Left><BS><Enter>", {"4", 71, 2, "4   "}},
    {"Del", {}, "47k<Home><Del><Enter>", {"7k", 71, 0, "7k  "}},
    {"Del of the only character empties the field",
     {},
     "4<Left><Del>x<Enter>",
     {"x", 72, 0, "x   "}},
    {"Del at the end", {}, "47<Del><Enter>", {"47", 73, 1, "47  "}},
    {"Ctrl+D from the second character", {}, "4.7u<Home><Right><C-d><Enter>", {"4", 72, 0, "4   "}},
    {"Ctrl+D at the start", {}, "4.7u<Home><C-d><Enter>", {"", 71, 0, "    "}},
    {"Ctrl+T deletes a word and its blank",
     {"", 71, 8, ""},
     "ab cd<Home><C-t><Enter>",
     {"cd", 71, 0, "cd      "}},
    {"Ctrl+T without a blank acts as Ctrl+D",
     {"", 71, 8, ""},
     "ab cd<Home><Right><Right><Right><C-t><Enter>",
     {"ab ", 74, 0, "ab      "}},
    {"Ctrl+T in an empty field or past the end",
     {"", 71, 8, ""},
     "<C-t>ab<C-t><Enter>",
     {"ab", 73, 2, "ab      "}},
    {"Ctrl+Left to the start of the word",
     {"", 71, 8, ""},
     "ab cd<C-Left>1<Enter>",
     {"ab 1cd", 75, 0, "ab 1cd  "}},
    {"Ctrl+Left twice reaches the field start",
     {"", 71, 8, ""},
     "ab cd<C-Left><C-Left>2<Enter>",
     {"2ab cd", 72, 0, "2ab cd  "}},
    {"Ctrl+Left too near the first column",
     {"", 71, 8, ""},
     "a<C-Left><Enter>",
     {"a", 72, 1, "a       "}},
    {"Ctrl+Right to the next word, then the end",
     {"", 71, 8, ""},
     "ab cd<Home><C-Right>1<C-Right>2<Enter>",
     {"ab 1cd2", 78, 0, "ab 1cd2 "}},
    {"Ctrl+Right past the end", {"", 71, 8, ""}, "ab<C-Right><Enter>", {"ab", 73, 1, "ab      "}},
    {"initial content", {"", 71, -4, "47"}, "k<Enter>", {"47k", 74, 0, "47k "}},
    // A field ending at column 80: the cursor stops at the last column.
    {"the cursor stays on the screen",
     {"", 77, 4, ""},
     "abcd<End>x<Left>y<Enter>",
     {"abcd", 79, 2, "abcd"}},
};

TEST(EditField, KeysGiveTextCursorAndBeeps) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    // A new session for each case keeps tones, leftover keys and screen content of one case out of
    // the next.
    Session session;
    Outcome got;
    // An exception fails this case but not the rest of the table. The outcome then keeps its
    // default values, so the comparisons below report differences as well.
    EXPECT_NO_THROW(got = session.Run(c.field, c.keys));
    EXPECT_EQ(got.text, c.expected.text);
    EXPECT_EQ(got.cursorColumn, c.expected.cursorColumn);
    EXPECT_EQ(got.beeps, c.expected.beeps);
    EXPECT_EQ(got.shown, c.expected.shown);
  }
}

TEST(EditField, DrawsMarkersAndShowsTheUnderlineWhileWaiting) {
  Session session;
  ScreenState seen;
  // The screen is copied when the script reaches <snap>, while the editor still waits; after the
  // return the cursor would already be hidden.
  session.platform.OnSnap([&](const ScreenState& screen) { seen = screen; });
  session.Script("<snap><Enter>");
  int column = 71, width = 4;
  std::string text = "ignored";
  EditField(session.console, kRow, column, width, testing::ColoursOf(14, 0), "", text);
  EXPECT_EQ(text, "");
  // Cells are indexed from 0 but columns from 1, hence the - 1: 15 * 80 - 1 = 1199, and column 71
  // is cell 1270.
  const int base = (kRow - 1) * kScreenColumnCount - 1;  // + column gives the cell
  EXPECT_EQ(seen.cells[base + 70], MakeCellWord(16, 14));
  for (int c = 71; c <= 74; ++c) EXPECT_EQ(seen.cells[base + c], MakeCellWord(' ', 14)) << c;
  EXPECT_EQ(seen.cells[base + 75], MakeCellWord(17, 14));
  EXPECT_EQ(LookOf(seen), CursorLook::Underline);
  EXPECT_EQ(seen.cursorRow, kRow);
  EXPECT_EQ(seen.cursorColumn, 71);
}

TEST(EditField, PromptLeavesOneCellBeforeTheMarker) {
  Session session;
  // Offset 13 is column 14, the gap after the prompt. A coloured '#' there shows that the editor
  // skips the cell; a blank could not be told from a space it had written.
  session.console.PutCell((kRow - 1) * kScreenColumnCount + 13, MakeCellWord('#', 0x1F));
  session.Script("1<Enter>");
  int column = 10, width = 4;
  std::string text;
  EditField(session.console, kRow, column, width, testing::ColoursOf(14, 0), "Ab:=", text);
  // Eleven cells: four of prompt, the gap, a marker, four of field, a marker. The literal is split
  // because a hex escape takes in every hex digit that follows, so "\x101" would not be marker and
  // '1'.
  EXPECT_EQ(session.Cells(kRow, 10, 11),
            "Ab:=#\x10"
            "1   \x11");
  EXPECT_EQ(session.console.CellAt(kRow, 14), MakeCellWord('#', 0x1F));
  EXPECT_EQ(text, "1");
}

TEST(EditField, CentresOnColumnZeroAndStoresColumnAndWidthBack) {
  Session session;
  // The editor leaves the gap after the prompt alone, so it must be blank beforehand to match the
  // expected string.
  session.console.ClearScreen();
  session.Script("<Enter>");
  int column = 0, width = -4;
  std::string text = "2.2k";
  EditField(session.console, kRow, column, width, testing::ColoursOf(14, 0), "Ab:=", text);
  EXPECT_EQ(column, 35);  // 40 - (4 + 6) / 2
  EXPECT_EQ(width, 4);
  EXPECT_EQ(session.Cells(kRow, 35, 11),
            "Ab:= \x10"
            "2.2k\x11");
  EXPECT_EQ(text, "2.2k");
}

TEST(EditField, OvertypeShowsTheBlockAndReturnHidesTheCursor) {
  Session session;
  std::vector<CursorLook> looks;
  session.platform.OnSnap([&](const ScreenState& screen) { looks.push_back(LookOf(screen)); });
  session.Script("<Ins><snap><Ins><snap><Enter>");
  // The keys are already queued; the empty script adds nothing, and Run serves for its call of
  // EditField and its tone checks.
  session.Run({}, "");
  EXPECT_EQ(looks, (std::vector<CursorLook>{CursorLook::Block, CursorLook::Underline}));
  const ScreenState& screen = session.console.screen();
  // Hiding the cursor is separate from its shape, whose first and last line can still be read
  // afterwards.
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorFirstLine, 6);
  EXPECT_EQ(screen.cursorLastLine, 7);
  EXPECT_EQ(session.console.currentAttribute(), 14);  // the colours stay set
}

TEST(EditField, InitialContentLongerThanTheFieldFaultsOnRedraw) {
  Session session;
  session.Script("<Home><Del><Enter>");
  // The negative width makes "abcd" the initial content, four characters for two cells. Home and
  // Del then make the editor work on that text, and the call has to end in a Fault.
  int column = 71, width = -2;
  std::string text = "abcd";
  EXPECT_THROW(EditField(session.console, kRow, column, width, testing::ColoursOf(14, 0), "", text),
               Fault);
}

}  // namespace
}  // namespace keldrix
