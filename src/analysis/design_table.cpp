// The inputs a design is given and the table of the combinations that fix
// a kind's missing parts exactly once; the line for any other set.
#include <bit>
#include <cctype>

#include "analysis/design.h"

namespace keldrix::analysis {
namespace {

using In = DesignInput;
using namespace design_set;

// The order is part of the contract: InfoOf indexes this array by the enumerator's value, so each
// entry must sit at its own input's position. The same order decides how SetText lists a set.
// Names stay in upper case, since DesignInputOfName raises only the text it is handed.
constexpr std::array<DesignInputInfo, kDesignInputCount> kInputs = {{
    {In::F0, "F0", "Hz", "resonant frequency", "resonantFrequency"},
    {In::Q, "Q", "", "quality factor", "qualityFactor"},
    {In::BW, "BW", "Hz", "bandwidth", "bandwidth"},
    {In::FC, "FC", "Hz", "corner frequency", "cornerFrequency"},
    {In::Z, "Z", "Ω", "impedance", "impedance"},
    {In::PHASE, "PHASE", "°", "phase angle", "phaseAngle"},
    {In::F, "F", "Hz", "frequency", "frequency"},
    {In::R, "R", "Ω", "resistance", "resistance"},
    {In::L, "L", "H", "inductance", "inductance"},
    {In::C, "C", "F", "capacitance", "capacitance"},
    {In::DCR, "DCR", "Ω", "coil's resistance", "coilResistance"},
    {In::ESR, "ESR", "Ω", "capacitor's ESR", "capacitorResistance"},
    {In::RS, "RS", "Ω", "source's resistance", "sourceResistance"},
    {In::QL, "QL", "", "coil's Q", "coilQuality"},
}};

// Each row holds the kind, the inputs given and the parts left to find: FC | R for SeriesRL leaves
// L, while F0 | Q | R for SeriesRLC leaves both L and C. NotWellPosed builds its advice from these
// rows, so a new row changes its messages too, and row order is the order in which alternatives
// are listed.
constexpr WellPosedDesign kTable[] = {
// R with L or C: the corner, or the impedance triangle at F.
#define KELDRIX_TWO_PART(KIND, P)                                                 \
  {KIND, FC | R, P}, {KIND, FC | P, R}, {KIND, AtF, R | P}, {KIND, Z | F | R, P}, \
      {KIND, Z | F | P, R}, {KIND, PHASE | F | R, P}, {                           \
    KIND, PHASE | F | P, R                                                        \
  }
    KELDRIX_TWO_PART(Kind::SeriesRL, L),
    KELDRIX_TWO_PART(Kind::SeriesRC, C),
    KELDRIX_TWO_PART(Kind::ParallelRL, L),
    KELDRIX_TWO_PART(Kind::ParallelRC, C),
#undef KELDRIX_TWO_PART
// L and C: the resonance, or the reactance at F with one more fact.
#define KELDRIX_LC(KIND)                                                          \
  {KIND, F0 | L, C}, {KIND, F0 | C, L}, {KIND, AtF | L, C}, {KIND, AtF | C, L}, { \
    KIND, AtF | F0, L | C                                                         \
  }
    KELDRIX_LC(Kind::SeriesLC),
    KELDRIX_LC(Kind::ParallelLC),
#undef KELDRIX_LC
// R, L and C: two of f0, Q and the bandwidth with one part, the
// resonance or Q with two parts, or the impedance at F with one more.
#define KELDRIX_RLC(KIND)                                                                          \
  {KIND, F0 | Q | R, L | C}, {KIND, F0 | Q | L, R | C}, {KIND, F0 | Q | C, R | L},                 \
      {KIND, F0 | BW | R, L | C}, {KIND, F0 | BW | L, R | C}, {KIND, F0 | BW | C, R | L},          \
      {KIND, Q | BW | R, L | C}, {KIND, Q | BW | L, R | C}, {KIND, Q | BW | C, R | L},             \
      {KIND, F0 | R | L, C}, {KIND, F0 | R | C, L}, {KIND, Q | R | L, C}, {KIND, Q | R | C, L},    \
      {KIND, Q | L | C, R}, {KIND, BW | L | C, R}, {KIND, AtF | L, R | C}, {KIND, AtF | C, R | L}, \
  {                                                                                                \
    KIND, AtF | F0, R | L | C                                                                      \
  }
    KELDRIX_RLC(Kind::SeriesRLC),
    KELDRIX_RLC(Kind::ParallelRLC),
#undef KELDRIX_RLC
};

// True when every bit of `bits` is in `set`; an empty `bits` is in any set, which is how an empty
// `given` matches all rows of a kind.
bool Has(DesignInputSet set, DesignInputSet bits) {
  return (set & bits) == bits;
}

}  // namespace

const std::array<DesignInputInfo, kDesignInputCount>& AllDesignInputs() {
  return kInputs;
}

const DesignInputInfo& InfoOf(DesignInput input) {
  return kInputs[static_cast<std::size_t>(input)];
}

std::optional<DesignInput> DesignInputOfName(std::string_view name) {
  for (const DesignInputInfo& info : kInputs) {
    // Lengths are compared first, so "f" finds F and not F0 or FC, and the loop can index
    // info.name without running past it.
    bool same = info.name.size() == name.size();
    for (std::size_t k = 0; same && k < name.size(); ++k) {
      // The cast matters: toupper is undefined for a negative char, which a UTF-8 byte can be.
      same = std::toupper(static_cast<unsigned char>(name[k])) == info.name[k];
    }
    if (same) return info.input;
  }
  return std::nullopt;
}

std::string SetText(DesignInputSet set) {
  std::string text;
  for (const DesignInputInfo& info : kInputs) {
    // Walking the table and not the bits gives one fixed order: R | F0 reads "F0 R". An empty set
    // gives empty text.
    if (!(set & Bit(info.input))) continue;
    if (!text.empty()) text += ' ';
    text += info.name;
  }
  return text;
}

std::span<const WellPosedDesign> WellPosedDesigns() {
  return kTable;
}

DesignInputSet DesignGiven::Set() const {
  DesignInputSet set = 0;
  for (std::size_t k = 0; k < kDesignInputCount; ++k) {
    // Relies on values being indexed by the enumerator's value, as kInputs is.
    if (values[k]) set |= Bit(static_cast<DesignInput>(k));
  }
  return set;
}

// Expects a `given` that is no row of this kind: an exact match would land in both lists with
// nothing to add or leave out.
std::string NotWellPosed(Kind kind, DesignInputSet given) {
  const std::string kindName(KindName(kind));
  DesignInputSet known = 0;
  std::vector<DesignInputSet> larger, smaller, all;
  for (const WellPosedDesign& row : kTable) {
    if (row.kind != kind) continue;
    // The union of the kind's rows is what counts as applicable to it.
    known |= row.given;
    all.push_back(row.given);
    // Keeps only what the row still lacks: for SeriesRL, FC alone collects R and then L, giving "R
    // or L".
    if (Has(row.given, given)) larger.push_back(row.given & ~given);
    // Keeps the surplus over a complete row: FC | R | L for SeriesRL collects L, then R.
    if (Has(given, row.given)) smaller.push_back(given & ~row.given);
  }
  auto joined = [](const std::vector<DesignInputSet>& sets) {
    std::string text;
    for (std::size_t k = 0; k < sets.size(); ++k) {
      if (k) text += k + 1 == sets.size() ? " or " : ", ";
      text += SetText(sets[k]);
    }
    return text;
  };
  // Tested first, because an inapplicable input could otherwise pass for a surplus one: FC | R | C
  // for SeriesRL contains the row FC | R and would be called over-determined.
  if (DesignInputSet foreign = given & ~known) {
    return SetText(foreign) +
           (std::popcount(static_cast<unsigned>(foreign)) > 1 ? " do" : " does") +
           " not apply to " + kindName + " (it is designed from " + SetText(known) + ")";
  }
  if (!larger.empty()) {
    // With nothing given, each entry is a row's whole set, hence the different wording.
    if (given == 0) return kindName + " needs one of: " + joined(larger);
    return kindName + " from " + SetText(given) + " needs one more of: " + joined(larger);
  }
  if (!smaller.empty()) {
    return SetText(given) + " over-determine " + kindName + ": leave out " + joined(smaller);
  }
  // Reached when the inputs apply but neither fit inside a row nor contain one, as R | L for
  // SeriesRL; all the kind's rows are then listed.
  return kindName + " is designed from " + joined(all);
}

}  // namespace keldrix::analysis
