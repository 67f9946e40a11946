// The time of day on the 12-hour clock and the date with its frame tees,
// as the menus show them. Both texts have a blank at either end so that
// they sit in a frame line with a little air before the tees.
#include "effects/clock_text.h"

#include <cstdint>

#include "platform/monotonic_clock.h"
#include "toolkit/fast_print.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

constexpr const char* kMonthNames[12] = {
    " January ", " February ", " March ",     " April ",   " May ",      " June ",
    " July ",    " August ",   " September ", " October ", " November ", " December ",
};

constexpr char kLeftTee[] = "\xB5";   // the frame line ending on the left
constexpr char kRightTee[] = "\xC6";  // the frame line starting on the right

std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string ClockTimeText(int hours, int minutes, int seconds) {
  std::string suffix = hours < 12 ? " AM " : " PM ";
  if (hours > 12) hours -= 12;
  if (hours == 0) hours = 12;
  if (hours < 10) suffix.insert(0, " ");
  return " " + std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds) + suffix;
}

void ShowClockTime(TextConsole& console, int row, int column, Colours colours) {
  const std::int64_t secondOfDay = console.ReadClock().nanosSinceMidnight / kNanosPerSecond;
  const std::string text =
      ClockTimeText(static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                    static_cast<int>(secondOfDay % 60));
  console.MoveCursor(row, column);
  FastPrint(console, text, {row, column}, PlainAttributeOf(colours));
}

std::string DateText(int year, int month, int day) {
  // The clock only ever gives months 1-12; anything else is a bad argument
  // rather than a read past the table.
  if (month < 1 || month > 12) throw Fault(FaultKind::IllegalArgument);
  return kMonthNames[month - 1] + std::to_string(day) + ", " + std::to_string(year) + " ";
}

void ShowDate(TextConsole& console, Colours text, Colours frame, int row, int column) {
  console.SetTextColours(text);
  const ClockReading today = console.ReadClock();
  const std::string date = DateText(today.year, today.month, today.day);
  FastPrint(console, date, {row, column}, PlainAttributeOf(text));
  PrintAt(console, row, column - 1, frame, kLeftTee);
  PrintAt(console, row, column + static_cast<int>(date.size()), frame, kRightTee);
}

}  // namespace keldrix
