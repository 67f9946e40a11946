// The ways the terminal's cursor can go from one cell to another, and the
// cheapest of them.
//
// A move is an absolute address (cup), a row and a column move (counted
// moves, one-step moves repeated, a row or column address), a carriage
// return followed by those, or a line feed where the terminal turns it
// into a new line. Every string is expanded once, when the moves are made,
// so that choosing among them costs only arithmetic: the screen writer asks
// for the cost of many moves to find the cheapest order of its cells.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/screen_state.h"
#include "platform/terminal/output_capabilities.h"

namespace keldrix {

// Where the cursor is; -1 for what is not known. A known row with an
// unknown column is the cursor waiting to wrap after the last column: a
// carriage return is the only sure way on from there.
struct CursorPosition {
  int row = -1;
  int column = -1;

  bool operator==(const CursorPosition&) const = default;
};

class CursorMoves {
 public:
  explicit CursorMoves(const OutputCapabilities& capabilities);

  // Whether the terminal's output processing turns a line feed into a
  // carriage return and line feed (ONLCR); otherwise it only goes down.
  void SetLineFeedReturns(bool returns) { lineFeedReturns_ = returns; }

  // Bytes of the cheapest move to (row, column) of the grid; kNoMove when
  // the terminal offers none. No bytes when the cursor is already there.
  std::size_t Cost(CursorPosition from, int row, int column) const;
  std::string Bytes(CursorPosition from, int row, int column) const;

  static constexpr std::size_t kNoMove = static_cast<std::size_t>(-1);

 private:
  struct Piece {
    const std::string* text = nullptr;
    int repeat = 0;
  };
  struct Plan {
    std::array<Piece, 3> pieces{};
    int count = 0;
    std::size_t cost = kNoMove;

    Plan& Then(const Piece& piece);
  };

  Plan Best(CursorPosition from, int row, int column) const;
  Plan Horizontal(int from, int to) const;
  Plan Vertical(int from, int to) const;
  // `counted[n]` moves n at once, `one` one step; the cheaper for `count`.
  static Plan Stepped(const std::vector<std::string>& counted, const std::string& one, int count);

  std::vector<std::string> address_;  // row * 80 + column
  std::vector<std::string> columnAddress_, rowAddress_;
  std::vector<std::string> right_, left_, up_, down_;  // by count
  std::string rightOne_, leftOne_, upOne_;
  std::string carriageReturn_;
  bool lineFeedReturns_ = false;
};

}  // namespace keldrix
