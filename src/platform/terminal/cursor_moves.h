// The ways the terminal's cursor can go from one cell to another, and the
// cheapest of them.
//
// A move is an absolute address (cup), a row and a column move (counted
// moves, one-step moves repeated, a row or column address), a carriage
// return followed by those, or a line feed where the terminal turns it
// into a new line. Every string is expanded once, when the moves are made,
// and the cost of every row move, column move and address is kept in a
// table, so that the cost of a move is a handful of look-ups: the screen
// writer asks for the cost of many moves to find the cheapest order of its
// cells.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
  void SetLineFeedReturns(bool returns);

  static constexpr std::size_t kNoMove = static_cast<std::size_t>(-1);

  // Bytes of the cheapest move to (row, column) of the grid; kNoMove when
  // the terminal offers none. No bytes when the cursor is already there.
  std::size_t Cost(CursorPosition from, int row, int column) const {
    if (from.row == row && from.column == column) return 0;
    std::uint32_t best = addressCost_[row * kScreenColumnCount + column];
    if (from.row >= 0) {
      const std::uint32_t vertical = verticalCost_[from.row * kScreenRowCount + row];
      if (from.column >= 0) {
        best =
            std::min(best, vertical + horizontalCost_[from.column * kScreenColumnCount + column]);
      }
      best = std::min(best, carriageReturnCost_ + vertical + horizontalCost_[column]);
      if (lineFeedReturns_ && row == from.row + 1)
        best = std::min(best, 1 + horizontalCost_[column]);
    }
    return best >= kUnreachable ? kNoMove : best;
  }
  // For each row, no move from `from` to any cell of it costs less: a
  // table kept for every place of the cursor, so that weighing the rows
  // after each cell written is a look-up each.
  const std::uint32_t* FloorsOfRows(CursorPosition from) const {
    if (from.row < 0) return cheapestAddressOfRow_.data();
    return &rowFloors_[(from.row * 2 + (from.column >= 0 ? 1 : 0)) * kScreenRowCount];
  }
  // The rows by their floor from `from`, the upper row of equal ones first.
  const std::uint8_t* RowsByFloor(CursorPosition from) const {
    const int key = from.row < 0 ? 2 * kScreenRowCount : from.row * 2 + (from.column >= 0 ? 1 : 0);
    return &rowsByFloor_[key * kScreenRowCount];
  }
  // No move from `from` to any cell of `row` costs less than this.
  std::size_t FloorOfRow(CursorPosition from, int row) const {
    std::uint32_t best = cheapestAddressOfRow_[row];
    if (from.row >= 0) {
      const std::uint32_t vertical = verticalCost_[from.row * kScreenRowCount + row];
      if (from.column >= 0) best = std::min(best, vertical);
      best = std::min(best, carriageReturnCost_ + vertical);
      if (lineFeedReturns_ && row == from.row + 1) best = std::min<std::uint32_t>(best, 1);
    }
    return best;
  }
  std::string Bytes(CursorPosition from, int row, int column) const;
  // Appends the bytes of that move to `out`, found from the tables kept
  // (nothing searched, nothing allocated).
  void AppendBytes(std::string& out, CursorPosition from, int row, int column) const;
  // Calls `visit(column)` for every column of `row` that a move from
  // `from` reaches for at most `bound` bytes (and perhaps for some others,
  // or twice), cheapest first along each way of moving; `visit` returns
  // the bound from then on.
  template <typename Visit>
  void ForColumnsWithin(CursorPosition from, int row, std::size_t bound, Visit&& visit) const {
    const auto walk = [&](const std::uint8_t* order, const std::uint32_t* costs, std::size_t base) {
      for (int k = 0; k < kScreenColumnCount; ++k) {
        const int column = order[k];
        if (base + costs[column] > bound) return;
        bound = visit(column);
      }
    };
    walk(&byAddressCost_[row * kScreenColumnCount], &addressCost_[row * kScreenColumnCount], 0);
    if (from.row < 0) return;
    const std::size_t vertical = verticalCost_[from.row * kScreenRowCount + row];
    if (from.column >= 0) {
      walk(&byHorizontalCost_[from.column * kScreenColumnCount],
           &horizontalCost_[from.column * kScreenColumnCount], vertical);
    }
    walk(byHorizontalCost_.data(), horizontalCost_.data(), carriageReturnCost_ + vertical);
    if (lineFeedReturns_ && row == from.row + 1) {
      walk(byHorizontalCost_.data(), horizontalCost_.data(), 1);
    }
  }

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

  // Costs at least this large stand for a move the terminal lacks; sums of
  // a few of them stay far from overflowing.
  static constexpr std::uint32_t kUnreachable = 1u << 24;

  // How each column move and each row move is made, as Horizontal and
  // Vertical choose: not at all, by the counted move, by the one-step move
  // repeated, by the column or row address, or not possible.
  enum MoveKind : std::uint8_t { kStay, kCounted, kRepeated, kAddressed, kLacking };
  MoveKind KindOf(const Plan& plan, const std::string* address) const;
  void AppendHorizontal(std::string& out, int from, int to) const;
  void AppendVertical(std::string& out, int from, int to) const;

  static std::uint32_t CostOfPlan(const Plan& plan);
  void TabulateVertical();

  Plan Best(CursorPosition from, int row, int column) const;
  Plan Horizontal(int from, int to) const;
  // The column address instead of the steps when it is shorter.
  Plan AddressedIfShorter(Plan stepped, int to) const;
  Plan Vertical(int from, int to) const;
  // `counted[n]` moves n at once, `one` one step; the cheaper for `count`.
  static Plan Stepped(const std::vector<std::string>& counted, const std::string& one, int count);

  std::vector<std::string> address_;  // row * 80 + column
  std::vector<std::string> columnAddress_, rowAddress_;
  std::vector<std::string> right_, left_, up_, down_;  // by count
  std::string rightOne_, leftOne_, upOne_;
  std::string carriageReturn_;
  bool lineFeedReturns_ = false;

  // Costs of every address, of every column move (from * 80 + to) and
  // every row move (from * 25 + to), as Horizontal and Vertical find them.
  std::array<std::uint32_t, kScreenCellCount> addressCost_{};
  std::array<std::uint32_t, kScreenRowCount> cheapestAddressOfRow_{};
  std::array<std::uint32_t, kScreenColumnCount * kScreenColumnCount> horizontalCost_{};
  std::array<std::uint32_t, kScreenRowCount * kScreenRowCount> verticalCost_{};
  std::uint32_t carriageReturnCost_ = kUnreachable;
  // FloorOfRow from each row, with the column not known (0) or known (1),
  // to each row: (from * 2 + known) * 25 + to.
  std::array<std::uint32_t, kScreenRowCount * 2 * kScreenRowCount> rowFloors_{};
  // Those rows in the order of their floors, and last from an unknown row.
  std::array<std::uint8_t, (kScreenRowCount * 2 + 1) * kScreenRowCount> rowsByFloor_{};
  // The columns of each row by the cost of addressing them, and those of
  // each column move from a column by its cost, cheapest first.
  std::array<std::uint8_t, kScreenCellCount> byAddressCost_{};
  std::array<std::uint8_t, kScreenColumnCount * kScreenColumnCount> byHorizontalCost_{};
  std::array<MoveKind, kScreenColumnCount * kScreenColumnCount> horizontalKind_{};
  std::array<MoveKind, kScreenRowCount * kScreenRowCount> verticalKind_{};
};

}  // namespace keldrix
