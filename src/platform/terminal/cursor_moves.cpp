/*
 * Expands the terminal's movement strings once, then tabulates what each move costs and which kind
 * of move achieves it. Best, Horizontal and Vertical build a Plan, a short list of pointers to
 * those strings with their total size; the constructor and TabulateVertical reduce such plans to
 * costs and kinds. AppendBytes works from these tables, while Bytes runs the search in Best again,
 * and the two must weigh the same ways in the same order to agree. The row tables depend on the
 * line feed setting, so SetLineFeedReturns rebuilds them when it changes.
 */
#include "platform/terminal/cursor_moves.h"

#include <algorithm>

#include "platform/terminal/parameterized_string.h"

namespace keldrix {
namespace {

// A one-step move repeated beats a counted one over a few steps only.
constexpr int kLongestRepeatedStep = 4;
// A line feed alone goes one row down (in the same column unless the
// terminal adds a carriage return).
const std::string kLineFeed = "\n";
// Passed to Stepped in place of the line feed when that would also return the carriage: an empty
// one-step string counts as no such move.
const std::string kNothing;

// The size is multiplied out rather than built: a three-byte step repeated 4 times costs 12. A
// null text costs nothing.
std::size_t CostOf(const std::string* text, int repeat) {
  return text == nullptr ? 0 : text->size() * static_cast<std::size_t>(repeat);
}

// `pattern` filled in with `first` and `second` into `out`, without the
// curses library where it can be.
void Expand(const ParameterizedTemplate& pattern, const std::string& text, int first, int second,
            std::string& out) {
  if (!pattern.FillInto(first, second, out)) out = ExpandCapability(text, first, second);
}

// Expansions of a one-parameter move for 0 .. count - 1 ("" without it).
std::vector<std::string> ExpandAll(const std::string& pattern, int count) {
  // Entry 0 stays empty, and so do all entries when the capability is missing; Stepped reads an
  // empty entry as a counted move the terminal lacks.
  std::vector<std::string> expanded(static_cast<std::size_t>(count));
  if (pattern.empty()) return expanded;
  const ParameterizedTemplate filled(pattern);
  for (int n = 1; n < count; ++n) Expand(filled, pattern, n, 0, expanded[n]);
  return expanded;
}

}  // namespace

// Needs `cost` set to 0 beforehand: a new Plan starts at kNoMove, the largest size_t, and adding
// to that would wrap round. The three slots suffice because the longest plan is a carriage return,
// one row piece and one column piece.
CursorMoves::Plan& CursorMoves::Plan::Then(const Piece& piece) {
  if (piece.text != nullptr && piece.repeat > 0) {
    pieces[count++] = piece;
    cost += CostOf(piece.text, piece.repeat);
  }
  return *this;
}

CursorMoves::CursorMoves(const OutputCapabilities& caps)
    : right_(ExpandAll(caps.right, kScreenColumnCount)),
      left_(ExpandAll(caps.left, kScreenColumnCount)),
      up_(ExpandAll(caps.up, kScreenRowCount)),
      down_(ExpandAll(caps.down, kScreenRowCount)),
      rightOne_(caps.rightOne),
      leftOne_(caps.leftOne),
      upOne_(caps.upOne),
      carriageReturn_(caps.carriageReturn) {
  // `address_` stays empty without the capability, and the later code tests that emptiness to know
  // whether absolute moves exist. Cells count along the rows, so with 80 columns cell 165 is row
  // 2, column 5.
  if (!caps.cursorAddress.empty()) {
    address_.resize(kScreenCellCount);
    const ParameterizedTemplate cup(caps.cursorAddress);
    for (int cell = 0; cell < kScreenCellCount; ++cell) {
      Expand(cup, caps.cursorAddress, cell / kScreenColumnCount, cell % kScreenColumnCount,
             address_[cell]);
    }
  }
  if (!caps.columnAddress.empty()) {
    columnAddress_.resize(kScreenColumnCount);
    const ParameterizedTemplate hpa(caps.columnAddress);
    for (int c = 0; c < kScreenColumnCount; ++c)
      Expand(hpa, caps.columnAddress, c, 0, columnAddress_[c]);
  }
  if (!caps.rowAddress.empty()) {
    rowAddress_.resize(kScreenRowCount);
    const ParameterizedTemplate vpa(caps.rowAddress);
    for (int r = 0; r < kScreenRowCount; ++r) Expand(vpa, caps.rowAddress, r, 0, rowAddress_[r]);
  }
  for (int cell = 0; cell < kScreenCellCount; ++cell) {
    addressCost_[cell] =
        address_.empty() ? kUnreachable : static_cast<std::uint32_t>(address_[cell].size());
  }
  // The cheapest address in each row is a lower bound for reaching it from anywhere; FloorOfRow
  // starts from it, so it must be ready before TabulateVertical runs.
  for (int row = 0; row < kScreenRowCount; ++row) {
    const auto first = addressCost_.begin() + row * kScreenColumnCount;
    cheapestAddressOfRow_[row] = *std::min_element(first, first + kScreenColumnCount);
  }
  // A column move's steps depend on its length alone: each is found once.
  std::array<Plan, 2 * kScreenColumnCount - 1> stepped{};
  for (int length = 1; length < kScreenColumnCount; ++length) {
    // Indexed by signed length around the middle slot, 79 for 80 columns: 3 to the right is slot
    // 82, 3 to the left slot 76. The middle slot is never read, since the loop below handles equal
    // columns itself.
    stepped[kScreenColumnCount - 1 + length] = Stepped(right_, rightOne_, length);
    stepped[kScreenColumnCount - 1 - length] = Stepped(left_, leftOne_, length);
  }
  for (int from = 0; from < kScreenColumnCount; ++from) {
    for (int to = 0; to < kScreenColumnCount; ++to) {
      Plan plan;
      if (from == to) {
        plan.cost = 0;
      } else {
        plan = AddressedIfShorter(stepped[kScreenColumnCount - 1 + to - from], to);
      }
      horizontalCost_[from * kScreenColumnCount + to] = CostOfPlan(plan);
      // The kind must come from the same plan as the cost, or AppendHorizontal would send other
      // bytes than were counted.
      horizontalKind_[from * kScreenColumnCount + to] =
          KindOf(plan, columnAddress_.empty() ? nullptr : &columnAddress_[to]);
    }
  }
  if (!carriageReturn_.empty())
    carriageReturnCost_ = static_cast<std::uint32_t>(carriageReturn_.size());
  // Comes after the address and carriage return costs because the row floors computed inside
  // include both.
  TabulateVertical();
  // Columns by cost, equal costs in column order. Costs are a few bytes
  // each, so they are counted into buckets; a larger one (a move the
  // terminal lacks) sends the row through a stable sort instead.
  const auto order = [](std::uint8_t* columns, const std::uint32_t* costs) {
    constexpr std::uint32_t kBuckets = 64;
    std::array<std::uint8_t, kBuckets + 1> starts{};
    bool small = true;
    for (int c = 0; c < kScreenColumnCount; ++c) {
      if (costs[c] >= kBuckets) {
        small = false;
        break;
      }
      // Counted one slot up, so that the running sum turns each slot into the first position for
      // its cost. Costs 2, 1, 2 give starts[1] = 0 and starts[2] = 1: column 1 goes to position 0,
      // columns 0 and 2 to positions 1 and 2. Cost 63 still fits, in the extra last slot.
      ++starts[costs[c] + 1];
    }
    if (small) {
      for (std::uint32_t b = 1; b <= kBuckets; ++b) starts[b] += starts[b - 1];
      for (int c = 0; c < kScreenColumnCount; ++c)
        columns[starts[costs[c]]++] = static_cast<std::uint8_t>(c);
      return;
    }
    for (int c = 0; c < kScreenColumnCount; ++c) columns[c] = static_cast<std::uint8_t>(c);
    std::stable_sort(columns, columns + kScreenColumnCount,
                     [costs](std::uint8_t a, std::uint8_t b) { return costs[a] < costs[b]; });
  };
  for (int row = 0; row < kScreenRowCount; ++row) {
    order(&byAddressCost_[row * kScreenColumnCount], &addressCost_[row * kScreenColumnCount]);
  }
  // The first of these orders, from column 0, also serves ForColumnsWithin for moves that begin
  // with a carriage return or a new line.
  for (int from = 0; from < kScreenColumnCount; ++from) {
    order(&byHorizontalCost_[from * kScreenColumnCount],
          &horizontalCost_[from * kScreenColumnCount]);
  }
}

// Column moves do not involve the line feed, so only the row tables are made again. The flag is
// set first because Vertical and FloorOfRow read it.
void CursorMoves::SetLineFeedReturns(bool returns) {
  if (returns == lineFeedReturns_) return;
  lineFeedReturns_ = returns;
  TabulateVertical();
}

// Brings kNoMove down to kUnreachable so that the tables can be summed in 32 bits: three lacking
// parts add up to 3 * 2^24, far below the limit.
std::uint32_t CursorMoves::CostOfPlan(const Plan& plan) {
  return plan.cost >= kUnreachable ? kUnreachable : static_cast<std::uint32_t>(plan.cost);
}

void CursorMoves::TabulateVertical() {
  for (int from = 0; from < kScreenRowCount; ++from) {
    for (int to = 0; to < kScreenRowCount; ++to) {
      const Plan plan = Vertical(from, to);
      verticalCost_[from * kScreenRowCount + to] = CostOfPlan(plan);
      verticalKind_[from * kScreenRowCount + to] =
          KindOf(plan, rowAddress_.empty() ? nullptr : &rowAddress_[to]);
    }
  }
  // Must follow the loop above, as FloorOfRow reads verticalCost_. Column 0 stands for any known
  // column here, because FloorOfRow looks only at its sign.
  for (int from = 0; from < kScreenRowCount; ++from) {
    for (int known = 0; known < 2; ++known) {
      for (int to = 0; to < kScreenRowCount; ++to) {
        rowFloors_[(from * 2 + known) * kScreenRowCount + to] =
            static_cast<std::uint32_t>(FloorOfRow({from, known == 1 ? 0 : -1}, to));
      }
    }
  }
  // Keys are from * 2 + known, as in RowsByFloor: row 3 with a known column is key 7. The one key
  // past them is for an unknown row, where only absolute addresses count. The stable sort keeps
  // the upper row first among equals.
  for (int key = 0; key <= 2 * kScreenRowCount; ++key) {
    const std::uint32_t* floors = key == 2 * kScreenRowCount ? cheapestAddressOfRow_.data()
                                                             : &rowFloors_[key * kScreenRowCount];
    std::uint8_t* rows = &rowsByFloor_[key * kScreenRowCount];
    for (int row = 0; row < kScreenRowCount; ++row) rows[row] = static_cast<std::uint8_t>(row);
    std::stable_sort(rows, rows + kScreenRowCount,
                     [floors](std::uint8_t a, std::uint8_t b) { return floors[a] < floors[b]; });
  }
}

// Comes out empty both when the cursor is already there and when no move exists; Cost tells the
// two apart.
std::string CursorMoves::Bytes(CursorPosition from, int row, int column) const {
  const Plan plan = Best(from, row, column);
  std::string out;
  for (int k = 0; k < plan.count; ++k) {
    for (int r = 0; r < plan.pieces[k].repeat; ++r) out += *plan.pieces[k].text;
  }
  return out;
}

// Strings are told apart by their address in memory, not their contents, so a plan must point at
// the members themselves and not at copies. The first piece is enough, since Horizontal and
// Vertical never make plans of more than one. A null `address` matches nothing, because Then drops
// null texts.
CursorMoves::MoveKind CursorMoves::KindOf(const Plan& plan, const std::string* address) const {
  if (plan.cost == kNoMove) return kLacking;
  if (plan.count == 0) return kStay;
  if (plan.pieces[0].text == address) return kAddressed;
  const std::string* text = plan.pieces[0].text;
  if (text == &rightOne_ || text == &leftOne_ || text == &upOne_ || text == &kLineFeed ||
      text == &kNothing) {
    return kRepeated;
  }
  return kCounted;
}

// Relies on the kind having been tabulated for this very pair of columns. Nothing is appended for
// a lacking move; AppendBytes rules those out by cost before it gets here.
void CursorMoves::AppendHorizontal(std::string& out, int from, int to) const {
  const int steps = to > from ? to - from : from - to;
  switch (horizontalKind_[from * kScreenColumnCount + to]) {
    case kCounted:
      out += to > from ? right_[steps] : left_[steps];
      break;
    case kRepeated:
      for (int k = 0; k < steps; ++k) out += to > from ? rightOne_ : leftOne_;
      break;
    case kAddressed:
      out += columnAddress_[to];
      break;
    case kStay:
    case kLacking:
      break;
  }
}

void CursorMoves::AppendVertical(std::string& out, int from, int to) const {
  const int steps = to > from ? to - from : from - to;
  switch (verticalKind_[from * kScreenRowCount + to]) {
    case kCounted:
      out += to > from ? down_[steps] : up_[steps];
      break;
    case kRepeated:
      for (int k = 0; k < steps; ++k) {
        // Mirrors the choice in Vertical. With returning line feeds Stepped refuses the empty
        // string, so a downward move is then never tabulated as repeated.
        out += to > from ? (lineFeedReturns_ ? kNothing : kLineFeed) : upOne_;
      }
      break;
    case kAddressed:
      out += rowAddress_[to];
      break;
    case kStay:
    case kLacking:
      break;
  }
}

void CursorMoves::AppendBytes(std::string& out, CursorPosition from, int row, int column) const {
  if (from.row == row && from.column == column) return;
  // The ways Best weighs, in its order, the first of the cheapest taken.
  enum class Way { None, Address, Straight, Return, NewLine } way = Way::None;
  // Starts above every real cost, so the first possible way is taken; if none is, `way` stays None
  // and `out` is left as it was.
  std::size_t best = kNoMove;
  const auto consider = [&](std::size_t cost, Way candidate) {
    if (cost < best) {
      best = cost;
      way = candidate;
    }
  };
  if (!address_.empty()) consider(addressCost_[row * kScreenColumnCount + column], Way::Address);
  if (from.row >= 0) {
    const std::uint32_t vertical = verticalCost_[from.row * kScreenRowCount + row];
    const std::uint32_t fromStart = horizontalCost_[column];
    if (from.column >= 0) {
      const std::uint32_t horizontal = horizontalCost_[from.column * kScreenColumnCount + column];
      // Each part is checked on its own, since a sum with a lacking part is still an ordinary
      // number that would beat kNoMove.
      if (vertical < kUnreachable && horizontal < kUnreachable) {
        consider(vertical + horizontal, Way::Straight);
      }
    }
    // Works with an unknown column too, because the carriage return fixes it at 0; hence the
    // column cost is read from the table's first row.
    if (!carriageReturn_.empty() && vertical < kUnreachable && fromStart < kUnreachable) {
      consider(carriageReturn_.size() + vertical + fromStart, Way::Return);
    }
    // The 1 is the line feed's single byte. From row 4, column 30 to row 5, column 0 the whole
    // move costs 1.
    if (lineFeedReturns_ && row == from.row + 1 && fromStart < kUnreachable) {
      consider(1 + fromStart, Way::NewLine);
    }
  }
  switch (way) {
    case Way::Address:
      out += address_[row * kScreenColumnCount + column];
      break;
    case Way::Straight:
      AppendVertical(out, from.row, row);
      AppendHorizontal(out, from.column, column);
      break;
    case Way::Return:
      out += carriageReturn_;
      AppendVertical(out, from.row, row);
      AppendHorizontal(out, 0, column);
      break;
    case Way::NewLine:
      out += kLineFeed;
      AppendHorizontal(out, 0, column);
      break;
    case Way::None:
      break;
  }
}

CursorMoves::Plan CursorMoves::Best(CursorPosition from, int row, int column) const {
  Plan best;
  if (from.row == row && from.column == column) {
    best.cost = 0;
    return best;
  }
  const auto consider = [&best](const Plan& plan) {
    // Strictly less, so the earlier way wins a tie, just as in AppendBytes.
    if (plan.cost < best.cost) best = plan;
  };
  const auto join = [](const Plan& first, const Plan& second) {
    Plan joined;
    // A missing half makes the whole move missing: the joined plan keeps its initial kNoMove.
    if (first.cost == kNoMove || second.cost == kNoMove) return joined;
    joined.cost = 0;
    for (int k = 0; k < first.count; ++k) joined.Then(first.pieces[k]);
    for (int k = 0; k < second.count; ++k) joined.Then(second.pieces[k]);
    return joined;
  };
  if (!address_.empty()) {
    Plan absolute;
    absolute.cost = 0;
    consider(absolute.Then({&address_[row * kScreenColumnCount + column], 1}));
  }
  // Every other way is relative to the current row, so with the row unknown only the absolute
  // address remains.
  if (from.row < 0) return best;
  const Plan vertical = Vertical(from.row, row);
  if (from.column >= 0) consider(join(vertical, Horizontal(from.column, column)));
  if (!carriageReturn_.empty()) {
    Plan back;
    back.cost = 0;
    back.Then({&carriageReturn_, 1});
    // The row move leaves the column alone, so after the carriage return the column move can start
    // from 0.
    consider(join(join(back, vertical), Horizontal(0, column)));
  }
  if (lineFeedReturns_ && row == from.row + 1) {
    Plan newLine;
    newLine.cost = 0;
    newLine.Then({&kLineFeed, 1});
    consider(join(newLine, Horizontal(0, column)));
  }
  return best;
}

CursorMoves::Plan CursorMoves::Stepped(const std::vector<std::string>& counted,
                                       const std::string& one, int count) {
  Plan best;
  if (count < static_cast<int>(counted.size()) && !counted[count].empty()) {
    best.cost = 0;
    best.Then({&counted[count], 1});
  }
  // With a one-byte step and a four-byte counted move, 3 steps are repeated for 3 bytes, while at
  // 4 the tie leaves the counted move in place. Without a counted move, 5 steps or more have no
  // plan here.
  if (!one.empty() && count <= kLongestRepeatedStep && one.size() * count < best.cost) {
    best = Plan{};
    best.cost = 0;
    best.Then({&one, count});
  }
  return best;
}

CursorMoves::Plan CursorMoves::Horizontal(int from, int to) const {
  Plan best;
  if (from == to) {
    best.cost = 0;
    return best;
  }
  return AddressedIfShorter(
      to > from ? Stepped(right_, rightOne_, to - from) : Stepped(left_, leftOne_, from - to), to);
}

CursorMoves::Plan CursorMoves::AddressedIfShorter(Plan stepped, int to) const {
  // Also takes over when the steps are lacking, since their kNoMove exceeds any size. On a tie the
  // steps stay.
  if (!columnAddress_.empty() && columnAddress_[to].size() < stepped.cost) {
    Plan addressed;
    addressed.cost = 0;
    addressed.Then({&columnAddress_[to], 1});
    return addressed;
  }
  return stepped;
}

CursorMoves::Plan CursorMoves::Vertical(int from, int to) const {
  Plan best;
  if (from == to) {
    best.cost = 0;
    return best;
  }
  // Without the terminal's own carriage return a line feed goes straight
  // down: one byte.
  best = to > from ? Stepped(down_, lineFeedReturns_ ? kNothing : kLineFeed, to - from)
                   : Stepped(up_, upOne_, from - to);
  // As with columns, an absolute row replaces the steps only when strictly shorter, or when there
  // are none.
  if (!rowAddress_.empty() && rowAddress_[to].size() < best.cost) {
    best = Plan{};
    best.cost = 0;
    best.Then({&rowAddress_[to], 1});
  }
  return best;
}

}  // namespace keldrix
