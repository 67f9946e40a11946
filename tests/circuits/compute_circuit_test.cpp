// ComputeCircuit: exact results per kind, the faulting inputs, the kinds'
// constant orderings and the behaviour at the edges.
#include "circuits/compute_circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace keldrix {
namespace {

// Pairs the short name used in the tests' lists and failure messages with a pointer to the member
// it stands for. This lets a test loop over the quantities, or look one up by name, and read it
// from any result with `results.*member`. A quantity without a row in kFields is not compared by
// any of these loops.
struct Field {
  const char* name;
  float CircuitResults::*member;
};

// clang-format off
constexpr Field kFields[] = {
    {"XL", &CircuitResults::inductiveReactance},    {"XC", &CircuitResults::capacitiveReactance},
    {"Z", &CircuitResults::impedance},              {"IT", &CircuitResults::totalCurrent},
    {"VR", &CircuitResults::resistorVoltageDrop},   {"VL", &CircuitResults::inductorVoltageDrop},
    {"VC", &CircuitResults::capacitorVoltageDrop},  {"IR", &CircuitResults::resistorCurrent},
    {"IL", &CircuitResults::inductorCurrent},       {"IC", &CircuitResults::capacitorCurrent},
    {"P", &CircuitResults::truePower},              {"AP", &CircuitResults::apparentPower},
    {"PF", &CircuitResults::powerFactor},           {"PA", &CircuitResults::phaseAngle},
    {"FR", &CircuitResults::resonantFrequency},     {"angle", &CircuitResults::angleRadians},
    {"XD", &CircuitResults::reactanceDifference},   {"ID", &CircuitResults::currentDifference},
};
// clang-format on

// Runs a computation with a recovery that records each fault, as the
// program's error recovery shows one line per faulting step.
struct Computed {
  // In the order the recovery was called, with one entry per faulting step, so a kind of fault can
  // appear several times.
  std::vector<FaultKind> faults;
  CircuitResults results;

  // Runs the whole computation during construction, so a Computed is finished as soon as it
  // exists. The recovery captures `this`, which is sound because the runner holding it is local
  // and ends with the constructor.
  Computed(CircuitKind kind, const CircuitInputs& inputs) {
    StepRunner steps;
    // The recovery has to be in place before ComputeCircuit runs. Without it the first fault would
    // be thrown out of this constructor, and neither the fault list nor the later steps could be
    // examined.
    steps.InstallRecovery([this](const Fault& fault) { faults.push_back(fault.kind()); });
    results = ComputeCircuit(kind, inputs, steps);
  }
};

// The arguments are positional and all floats, so a swapped pair compiles silently: the order is
// R, L, C, V, F, in ohms, henries, farads, volts and hertz. Rows usually pass 0 for a component
// the kind does not have.
CircuitInputs Inputs(float r, float l, float c, float v, float f) {
  CircuitInputs inputs;
  inputs.resistance = r;
  inputs.inductance = l;
  inputs.capacitance = c;
  inputs.voltage = v;
  inputs.frequency = f;
  return inputs;
}

// Every quantity to the last bit: each step rounds once to single from a
// double evaluation, in the kind's own order and with its own constants.
// The expected values come from a separate step-by-step evaluation; a
// step computed in single precision, or in another order, changes them.
TEST(ComputeCircuit, EveryKindMatchesItsStepsToTheLastBit) {
  // The expected values are hexadecimal floats, which name one exact bit pattern with no decimal
  // rounding. In the first row 60 × 6.283185 × 0.1 ≈ 37.699, written 0x1.2d97c8p+5f. Angles are in
  // degrees except angleRadians, and the power factor is a percentage: 100 Ω over about 106.87 Ω
  // gives 93.57. Members a row leaves out keep their default and are compared as well.
  struct Case {
    CircuitKind kind;
    CircuitInputs inputs;
    CircuitResults expected;
  };
  // clang-format off
  const Case cases[] = {
      {CircuitKind::SeriesRL, Inputs(100, .1f, 0, 10, 60),
       {.inductiveReactance = 0x1.2d97c8p+5f, .impedance = 0x1.ab7b02p+6f,
        .totalCurrent = 0x1.7f44dap-4f, .resistorVoltageDrop = 0x1.2b6dcap+3f,
        .inductorVoltageDrop = 0x1.c38732p+1f, .truePower = 0x1.c049cap-1f,
        .apparentPower = 0x1.df161p-1f, .powerFactor = 0x1.76493ep+6f,
        .phaseAngle = 0x1.4a7ef8p+4f, .angleRadians = 0x1.712ae4p-2f}},
      {CircuitKind::SeriesRC, Inputs(1000, 0, 1e-6f, 12, 50),
       {.capacitiveReactance = 0x1.8de32ap+11f, .impedance = 0x1.a10f74p+11f,
        .totalCurrent = 0x1.d769eep-9f, .resistorVoltageDrop = 0x1.cc5d72p+1f,
        .capacitorVoltageDrop = 0x1.6e58ccp+3f, .truePower = 0x1.a7df36p-7f,
        .apparentPower = 0x1.618f72p-5f, .powerFactor = 0x1.df8c02p+4f,
        .phaseAngle = 0x1.223cd6p+6f, .angleRadians = 0x1.4432d4p+0f}},
      {CircuitKind::SeriesLC, Inputs(0, .01f, 1e-6f, 5, 1000),
       {.inductiveReactance = 0x1.f6a7ap+5f, .capacitiveReactance = 0x1.3e4f54p+7f,
        .impedance = 0x1.814ad8p+6f, .totalCurrent = 0x1.a93c4cp-5f,
        .inductorVoltageDrop = 0x1.a17956p+1f, .capacitorVoltageDrop = 0x1.085e56p+3f,
        .apparentPower = 0x1.09c5bp-2f, .phaseAngle = -90, .resonantFrequency = 1592}},
      {CircuitKind::SeriesRLC, Inputs(220, .05f, 4.7e-6f, 24, 400),
       {.inductiveReactance = 0x1.f6a788p+6f, .capacitiveReactance = 0x1.52a0a6p+6f,
        .impedance = 0x1.bf9402p+7f, .totalCurrent = 0x1.b74552p-4f,
        .resistorVoltageDrop = 0x1.797f92p+4f, .inductorVoltageDrop = 0x1.af40b4p+3f,
        .capacitorVoltageDrop = 0x1.228698p+3f, .truePower = 0x1.43dffep+1f,
        .apparentPower = 0x1.4973fep+1f, .powerFactor = 0x1.893a38p+6f,
        .phaseAngle = 0x1.51deb8p+3f, .resonantFrequency = 0x1.484fc4p+8f,
        .angleRadians = 0x1.796786p-3f, .reactanceDifference = 0x1.480dc4p+5f}},
      {CircuitKind::ParallelRL, Inputs(470, .2f, 0, 120, 60),
       {.inductiveReactance = 0x1.2d97c8p+6f, .impedance = 0x1.29c914p+6f,
        .totalCurrent = 0x1.9ca564p+0f, .resistorCurrent = 0x1.057262p-2f,
        .inductorCurrent = 0x1.976fc8p+0f, .truePower = 0x1.ea3678p+4f,
        .apparentPower = 0x1.82db0ep+7f, .powerFactor = 0x1.fade7p+3f,
        .phaseAngle = 0x1.438b6ep+6f, .angleRadians = 0x1.69672p+0f}},
      {CircuitKind::ParallelRC, Inputs(2200, 0, 2.2e-7f, 9, 1000),
       {.capacitiveReactance = 0x1.69b73cp+9f, .impedance = 0x1.579d66p+9f,
        .totalCurrent = 0x1.ad21b4p-7f, .resistorCurrent = 0x1.0c1a1p-8f,
        .capacitorCurrent = 0x1.97a838p-7f, .truePower = 0x1.2d9d52p-5f,
        .apparentPower = 0x1.e2c5eap-4f, .powerFactor = 0x1.f3cdaap+4f,
        .phaseAngle = 0x1.1f3098p+6f, .angleRadians = 0x1.40cb4ap+0f}},
      {CircuitKind::ParallelLC, Inputs(0, .001f, 1e-5f, 3, 2000),
       {.inductiveReactance = 0x1.921fb6p+3f, .capacitiveReactance = 0x1.fd4bbap+2f,
        .impedance = 0x1.5b2cdap+4f, .totalCurrent = 0x1.1b2762p-3f,
        .inductorCurrent = 0x1.e8ec8ap-3f, .capacitorCurrent = 0x1.8209f6p-2f,
        .apparentPower = 0x1.a8bb14p-2f, .phaseAngle = 90,
        .resonantFrequency = 0x1.8de32ap+10f}},
      {CircuitKind::ParallelRLC, Inputs(330, .025f, 1e-6f, 15, 800),
       {.inductiveReactance = 0x1.f6a7a4p+6f, .capacitiveReactance = 0x1.8de32ap+7f,
        .impedance = 0x1.da621cp+7f, .totalCurrent = 0x1.0307f4p-4f,
        .resistorCurrent = 0x1.745d18p-5f, .inductorCurrent = 0x1.e8ec88p-4f,
        .capacitorCurrent = 0x1.34d4c4p-4f, .truePower = 0x1.5d1746p-1f,
        .apparentPower = 0x1.e5aeeap-1f, .powerFactor = 0x1.1f8148p+6f,
        .phaseAngle = 0x1.60617ap+5f, .resonantFrequency = 0x1.f74acp+9f,
        .angleRadians = 0x1.899cf4p-1f, .reactanceDifference = 0x1.251ebp+6f,
        .currentDifference = 0x1.682f88p-5f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Computed run(c.kind, c.inputs);
    // A faulting step leaves its quantity at zero, so an unexpected fault is reported here by
    // itself rather than only as a puzzling zero in the comparisons below.
    EXPECT_TRUE(run.faults.empty()) << "kind " << MenuKeyOf(c.kind);
    for (const Field& field : kFields) {
      // EXPECT_EQ is deliberate. EXPECT_FLOAT_EQ accepts a difference of four units in the last
      // place, which would hide a step done in single precision or in another order.
      EXPECT_EQ(run.results.*field.member, c.expected.*field.member)
          << "kind " << MenuKeyOf(c.kind) << " " << field.name;
    }
  }
}

// The quantities a kind does not produce stay zero, even where another
// kind would have produced them: every computation starts from cleared
// results.
TEST(ComputeCircuit, QuantitiesAKindDoesNotProduceStayZero) {
  // The list holds the names expected to be zero, and the check runs both ways: a quantity not
  // listed must come out nonzero. A kind that starts producing another quantity therefore fails
  // until its row is changed.
  struct Case {
    CircuitKind kind;
    std::vector<const char*> zero;
  };
  // clang-format off
  const Case cases[] = {
      {CircuitKind::SeriesRL, {"XC", "VC", "IR", "IL", "IC", "FR", "XD", "ID"}},
      {CircuitKind::SeriesRC, {"XL", "VL", "IR", "IL", "IC", "FR", "XD", "ID"}},
      {CircuitKind::SeriesLC, {"VR", "IR", "IL", "IC", "P", "PF", "angle", "XD", "ID"}},
      {CircuitKind::SeriesRLC, {"IR", "IL", "IC", "ID"}},
      {CircuitKind::ParallelRL, {"XC", "VR", "VL", "VC", "IC", "FR", "XD", "ID"}},
      {CircuitKind::ParallelRC, {"XL", "VR", "VL", "VC", "IL", "FR", "XD", "ID"}},
      {CircuitKind::ParallelLC, {"VR", "VL", "VC", "IR", "P", "PF", "angle", "XD", "ID"}},
      {CircuitKind::ParallelRLC, {"VR", "VL", "VC"}},
  };
  // clang-format on
  // Every component nonzero: a kind must ignore what it does not have.
  const CircuitInputs inputs = Inputs(150, .02f, 3.3e-6f, 12, 500);
  // The inputs are also chosen so that no produced quantity cancels to zero. At 500 Hz, 0.02 H
  // gives XL ≈ 62.8 and 3.3 µF gives XC ≈ 96.5, so the differences XD and ID stay away from zero.
  // Inputs at resonance would break the check for the kinds that produce them.
  for (const Case& c : cases) {
    const Computed run(c.kind, inputs);
    EXPECT_TRUE(run.faults.empty());
    for (const Field& field : kFields) {
      // The names are compared as strings because two `const char*` would compare by address, and
      // equal literals need not share one.
      const bool expectZero = std::find_if(c.zero.begin(), c.zero.end(), [&](const char* name) {
                                return std::string(name) == field.name;
                              }) != c.zero.end();
      // Compares two truth values, so a single line catches both a stray value in an unused
      // quantity and a zero in a produced one.
      EXPECT_EQ(run.results.*field.member == 0, expectZero)
          << "kind " << MenuKeyOf(c.kind) << " " << field.name << " = "
          << run.results.*field.member;
    }
  }
}

// The faulting inputs of each kind: one fault per faulting step, in step
// order, each faulting quantity left at zero, and the later steps still
// computed.
TEST(ComputeCircuit, FaultingStepsStoreNothingAndLaterStepsRun) {
  // Short names keep the table rows readable. They are constexpr locals, so the initializers below
  // can use them directly.
  constexpr auto D = FaultKind::DivisionByZero;
  constexpr auto N = FaultKind::NegativeRoot;
  constexpr auto O = FaultKind::Overflow;
  // One row describes a run with a faulting or degenerate input. The fault list is exact, while
  // the zero list may be longer than it, because a quantity can also reach zero without a fault.
  // With F = 0 in SeriesRLC only XC faults, but XL is listed too since it is proportional to F.
  struct Case {
    const char* what;
    CircuitKind kind;
    CircuitInputs inputs;
    // Expected in step order. An empty list means that the input is degenerate but no step may
    // fault, as with V = 0 in ParallelLC, where IT and AP are simply zero.
    std::vector<FaultKind> faults;
    std::vector<const char*> faulted;  // zero after the run
    // Proves that the run went on after the fault. With F = 0 in SeriesRC, XC faults and stays
    // zero, yet IT must still come out nonzero.
    const char* computed;              // a quantity after the first fault, nonzero
  };
  // clang-format off
  const Case cases[] = {
      {"R=0", CircuitKind::SeriesRL, Inputs(0, .1f, 0, 10, 60), {D}, {"angle", "PA"}, "AP"},
      {"R=0", CircuitKind::SeriesRC, Inputs(0, 0, 1e-6f, 12, 50), {D}, {"angle", "PA"}, "IT"},
      {"R=0", CircuitKind::SeriesRLC, Inputs(0, .05f, 4.7e-6f, 24, 400), {D}, {"angle", "PA"}, "FR"},
      {"R=0", CircuitKind::ParallelRL, Inputs(0, .2f, 0, 120, 60), {D, D, D, D, D, D},
       {"IR", "P", "Z", "IT", "angle", "PF"}, "IL"},
      {"R=0", CircuitKind::ParallelRC, Inputs(0, 0, 2.2e-7f, 9, 1000), {D, D, D, D, D, D},
       {"IR", "P", "Z", "IT", "angle", "PF"}, "IC"},
      {"R=0", CircuitKind::ParallelRLC, Inputs(0, .025f, 1e-6f, 15, 800), {D, D, D, D, D, D},
       {"Z", "P", "IT", "PF", "IR", "angle"}, "ID"},
      {"F=0", CircuitKind::SeriesRC, Inputs(1000, 0, 1e-6f, 12, 0), {D}, {"XC"}, "IT"},
      {"C=0", CircuitKind::SeriesRC, Inputs(1000, 0, 0, 12, 50), {D}, {"XC"}, "IT"},
      {"C=0", CircuitKind::SeriesLC, Inputs(0, .01f, 0, 5, 1000), {D, D}, {"XC", "FR"}, "IT"},
      {"F=0", CircuitKind::SeriesRLC, Inputs(220, .05f, 4.7e-6f, 24, 0), {D}, {"XC", "XL"}, "FR"},
      {"C=0", CircuitKind::ParallelRC, Inputs(2200, 0, 0, 9, 1000), {D, D, D, D, D},
       {"XC", "IC", "Z", "IT", "PF"}, "P"},
      {"F=0", CircuitKind::ParallelLC, Inputs(0, .001f, 1e-5f, 3, 0), {D, D, D, D},
       {"XC", "IL", "IC", "Z"}, "FR"},
      {"C=0", CircuitKind::ParallelRLC, Inputs(330, .025f, 0, 15, 800), {D, D, D, D, D, D},
       {"XC", "FR", "IC", "Z", "IT", "PF"}, "PA"},
      {"F=0", CircuitKind::ParallelRL, Inputs(470, .2f, 0, 120, 0), {D, D, D, D},
       {"IL", "Z", "IT", "PF"}, "P"},
      {"L=0", CircuitKind::ParallelRL, Inputs(470, 0, 0, 120, 60), {D, D, D, D},
       {"IL", "Z", "IT", "PF"}, "IR"},
      {"L=0", CircuitKind::ParallelLC, Inputs(0, 0, 1e-5f, 3, 2000), {D, D, D},
       {"FR", "IL", "Z"}, "IT"},
      {"L=0", CircuitKind::ParallelRLC, Inputs(330, 0, 1e-6f, 15, 800), {D, D, D, D, D},
       {"IL", "FR", "Z", "IT", "PF"}, "PA"},
      {"L=0", CircuitKind::SeriesLC, Inputs(0, 0, 1e-6f, 5, 1000), {D}, {"FR", "XL"}, "IT"},
      {"L<0", CircuitKind::SeriesLC, Inputs(0, -.01f, 1e-6f, 5, 1000), {N}, {"FR"}, "IT"},
      {"C<0", CircuitKind::SeriesRLC, Inputs(220, .05f, -4.7e-6f, 24, 400), {N}, {"FR"}, "PF"},
      {"L<0", CircuitKind::ParallelLC, Inputs(0, -.001f, 1e-5f, 3, 2000), {N}, {"FR"}, "Z"},
      {"L<0", CircuitKind::ParallelRLC, Inputs(330, -.025f, 1e-6f, 15, 800), {N}, {"FR"}, "PA"},
      {"V=0", CircuitKind::SeriesRL, Inputs(100, .1f, 0, 0, 60), {D}, {"PF", "IT"}, "PA"},
      {"V=0", CircuitKind::SeriesRC, Inputs(1000, 0, 1e-6f, 0, 50), {D}, {"PF", "IT"}, "PA"},
      {"V=0", CircuitKind::SeriesLC, Inputs(0, .01f, 1e-6f, 0, 1000), {D}, {"PF", "IT"}, "PA"},
      {"V=0", CircuitKind::SeriesRLC, Inputs(220, .05f, 4.7e-6f, 0, 400), {D}, {"PF", "IT"}, "FR"},
      {"V=0", CircuitKind::ParallelRL, Inputs(470, .2f, 0, 0, 60), {D, D}, {"angle", "PF"}, "Z"},
      {"V=0", CircuitKind::ParallelRC, Inputs(2200, 0, 2.2e-7f, 0, 1000), {D, D},
       {"angle", "PF"}, "Z"},
      {"V=0", CircuitKind::ParallelLC, Inputs(0, .001f, 1e-5f, 0, 2000), {}, {"IT", "AP"}, "Z"},
      {"V=0", CircuitKind::ParallelRLC, Inputs(330, .025f, 1e-6f, 0, 800), {D, D},
       {"PF", "angle"}, "Z"},
      // F × 6.283185 × L beyond the single range; Z and IT still follow.
      {"XL too large", CircuitKind::SeriesRL, Inputs(100, 1e38f, 0, 10, 1e38f), {O}, {"XL"}, "IT"},
      // XL equal to XC (to the last bit): no impedance.
      {"XL=XC", CircuitKind::SeriesLC, Inputs(0, 0x1.9f02f6p-6f, 1e-6f, 5, 1000), {D, D},
       {"Z", "IT", "PF", "PA"}, "FR"},
      {"XL=XC", CircuitKind::ParallelLC, Inputs(0, 0x1.9f02f6p-6f, 1e-6f, 5, 1000), {D},
       {"Z", "IT", "AP"}, "FR"},
  };
  // clang-format on
  auto member = [](const char* name) {
    // A linear search by text is enough for a table this small. The returned member pointer is
    // applied to the run's results by the caller.
    for (const Field& field : kFields) {
      if (std::string(field.name) == name) return field.member;
    }
    // ADD_FAILURE records the misspelt name and carries on. The fatal forms return without a
    // value, which a lambda returning a member pointer cannot do, so some valid pointer of the
    // same type has to follow. The test has already failed by then, whatever that member holds.
    ADD_FAILURE() << "no field " << name;
    return &CircuitResults::impedance;
  };
  for (const Case& c : cases) {
    // Labels such as "R=0" repeat across kinds, so the kind is added to tell the rows apart in a
    // failure message.
    SCOPED_TRACE(std::string(c.what) + " in kind " + std::to_string(MenuKeyOf(c.kind)));
    const Computed run(c.kind, c.inputs);
    // Comparing whole vectors checks the number, the kinds and the order of the faults at once. A
    // step that faults twice, or two steps exchanged with different faults, shows up here.
    EXPECT_EQ(run.faults, c.faults);
    for (const char* name : c.faulted) EXPECT_EQ(run.results.*member(name), 0) << name;
    EXPECT_NE(run.results.*member(c.computed), 0) << c.computed;
  }
}

// Without an installed recovery a fault is not swallowed: it leaves the
// computation, as start-up faults must.
TEST(ComputeCircuit, FaultPropagatesWithoutRecovery) {
  // No recovery is installed on this runner. The inputs are those of the first row of the fault
  // table, where R = 0 makes the angle step divide by zero.
  StepRunner steps;
  EXPECT_THROW(ComputeCircuit(CircuitKind::SeriesRL, Inputs(0, .1f, 0, 10, 60), steps), Fault);
}

// Each constant enters with its stated precision: a single constant as the
// nearest float to its decimal, a double one as the nearest double. Each
// row's inputs give a different stored value with the other precision.
TEST(ComputeCircuit, ConstantsEnterWithTheirOwnPrecision) {
  // The constant's text is only a label for the failure message. The inputs are picked so that the
  // constant shows clearly in the result: with F = 1, XL is just the constant times L, and 6.28318
  // × 5 ≈ 31.4159. For 0.1592 the quotient is 0.1592 / √(1 × 5000) ≈ 0.0022514.
  struct Case {
    const char* constant;
    CircuitKind kind;
    CircuitInputs inputs;
    float CircuitResults::*member;
    float expected;
  };
  // clang-format off
  const Case cases[] = {
      {"6.28318 single", CircuitKind::SeriesRLC, Inputs(100, 5, 1e-6f, 10, 1),
       &CircuitResults::inductiveReactance, 0x1.f6a788p+4f},
      {"6.283185 double", CircuitKind::SeriesRL, Inputs(100, 3, 0, 10, 1),
       &CircuitResults::inductiveReactance, 0x1.2d97c6p+4f},
      {"6.2831853 double", CircuitKind::ParallelRL, Inputs(100, 5, 0, 10, 1),
       &CircuitResults::inductiveReactance, 0x1.f6a7a2p+4f},
      {"0.15915494 double", CircuitKind::SeriesRC, Inputs(100, 0, .001f, 10, 1),
       &CircuitResults::capacitiveReactance, 0x1.3e4f54p+7f},
      {"0.1592 single", CircuitKind::SeriesLC, Inputs(0, 1, 5000, 10, 60),
       &CircuitResults::resonantFrequency, 0x1.271962p-9f},
      {"0.1591549 single", CircuitKind::ParallelRLC, Inputs(100, 1, 2, 10, 60),
       &CircuitResults::resonantFrequency, 0x1.ccf63cp-4f},
      {"57.29578 single", CircuitKind::SeriesRL, Inputs(1, 3, 0, 10, 60),
       &CircuitResults::phaseAngle, 0x1.67cc2p+6f},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The temporary lives until the end of the full expression, so the member is read before it is
    // destroyed. Only the one quantity is checked, and faults are not looked at.
    EXPECT_EQ(Computed(c.kind, c.inputs).results.*c.member, c.expected) << c.constant;
  }
}

// The approximations of 2π differ between kinds: SeriesRLC's single 6.28318
// gives the smallest XL, the double 6.283185 of SeriesRL and SeriesLC a
// larger one, the parallel kinds' 6.2831853 the largest.
TEST(ComputeCircuit, InductiveReactanceOrdersByTheKindsConstants) {
  // Computes XL alone for a kind. Resistance, capacitance and voltage are fixed fillers that do
  // not enter XL, but they are nonzero so that the other steps have ordinary values to work with.
  auto xl = [](CircuitKind kind, float f, float l) {
    return Computed(kind, Inputs(100, l, 1e-6f, 10, f)).results.inductiveReactance;
  };
  // These inputs make the products with 6.283185 and 6.2831853 round to different floats, which
  // the strict comparison of SeriesRL with ParallelRL needs. A new row whose products happen to
  // round alike would fail although the computation is right.
  const struct { float frequency, inductance; } cases[] = {{1000, .01f}, {50, .47f}, {400, .05f}};
  for (const auto& c : cases) {
    const float seriesRLC = xl(CircuitKind::SeriesRLC, c.frequency, c.inductance);
    const float seriesRL = xl(CircuitKind::SeriesRL, c.frequency, c.inductance);
    const float parallelRL = xl(CircuitKind::ParallelRL, c.frequency, c.inductance);
    EXPECT_LT(seriesRLC, seriesRL);
    // Kinds that share a constant must agree exactly, so equality is required here rather than
    // closeness.
    EXPECT_EQ(xl(CircuitKind::SeriesLC, c.frequency, c.inductance), seriesRL);
    EXPECT_LT(seriesRL, parallelRL);
    EXPECT_EQ(xl(CircuitKind::ParallelLC, c.frequency, c.inductance), parallelRL);
    EXPECT_EQ(xl(CircuitKind::ParallelRLC, c.frequency, c.inductance), parallelRL);
  }
  // 6.283185 and 6.2831853 lie closer together than a single-precision
  // step, so for some values both round to the same XL; the order never
  // turns round.
  std::mt19937 random(7);
  // Both ranges are positive because a negative product would reverse the order. The largest XL is
  // about 6.3e7, far inside the single range. The standard fixes the generator's sequence but not
  // how distributions use it, so the pairs may differ between libraries; the check must hold for
  // whichever pairs are drawn.
  std::uniform_real_distribution<float> frequency(1, 1e6f), inductance(1e-6f, 10);
  for (int i = 0; i < 500; ++i) {
    const float f = frequency(random), l = inductance(random);
    // Ties are allowed in this loop, unlike in the picked rows above.
    EXPECT_LE(xl(CircuitKind::SeriesRLC, f, l), xl(CircuitKind::SeriesRL, f, l));
    EXPECT_LE(xl(CircuitKind::SeriesRL, f, l), xl(CircuitKind::ParallelRL, f, l));
  }
}

// Resonance: SeriesLC's 0.1592 gives the highest FR, the double 0.15915494
// of SeriesRLC and ParallelLC the same value below it, ParallelRLC's single
// 0.1591549 a slightly lower one.
TEST(ComputeCircuit, ResonantFrequencyOrdersByTheKindsConstants) {
  // FR depends on L and C alone, so the resistance, voltage and frequency given here are fillers.
  auto fr = [](CircuitKind kind, float l, float c) {
    return Computed(kind, Inputs(100, l, c, 10, 60)).results.resonantFrequency;
  };
  const struct {
    float inductance, capacitance;
  } cases[] = {{.1f, 1e-6f}, {.01f, 1e-6f}, {.47f, 2.2e-9f}, {2e-5f, 4.7e-4f}};
  // With L = 0.01 and C = 1e-6 the root of LC is 1e-4, so 0.1592 gives 1592 Hz where 0.15915494
  // gives about 1591.55. The two lower constants differ by roughly 2.5e-7 of their value, which is
  // more than one single-precision step, so strict comparison is possible for them too.
  for (const auto& c : cases) {
    const float seriesLC = fr(CircuitKind::SeriesLC, c.inductance, c.capacitance);
    const float seriesRLC = fr(CircuitKind::SeriesRLC, c.inductance, c.capacitance);
    EXPECT_GT(seriesLC, seriesRLC);
    EXPECT_EQ(fr(CircuitKind::ParallelLC, c.inductance, c.capacitance), seriesRLC);
    EXPECT_GT(seriesRLC, fr(CircuitKind::ParallelRLC, c.inductance, c.capacitance));
  }
}

// Kinds without a resistor get exactly +90 or −90, and those with one get an angle between. For
// both RLC kinds the sign does not tell inductive from capacitive: the rows expect a positive
// angle on either side of resonance. When the branch currents are equal, ParallelLC gives −90,
// whereas SeriesLC at XL = XC leaves the angle at zero, as the fault table shows.
TEST(ComputeCircuit, PhaseAngleSignsAtTheEdges) {
  struct Case {
    const char* what;
    CircuitKind kind;
    CircuitInputs inputs;
    float phaseAngle;  // NaN: only the sign below is checked
    // Checked for every row, including those that also give an exact angle: 1 for positive, −1 for
    // negative.
    int sign;
  };
  // NaN serves as the marker because it can never be a real expectation: it is unequal to
  // everything, itself included. For the same reason the loop tests for it with isnan and not with
  // ==.
  constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
  // clang-format off
  const Case cases[] = {
      {"XL > XC", CircuitKind::SeriesLC, Inputs(0, 1, 1e-6f, 5, 1000), 90, 1},
      {"XL < XC", CircuitKind::SeriesLC, Inputs(0, .001f, 1e-6f, 5, 1000), -90, -1},
      {"IC > IL", CircuitKind::ParallelLC, Inputs(0, 1, 1e-6f, 5, 1000), 90, 1},
      {"IC < IL", CircuitKind::ParallelLC, Inputs(0, .001f, 1e-6f, 5, 1000), -90, -1},
      {"IC = IL", CircuitKind::ParallelLC, Inputs(0, 0x1.9f02f6p-6f, 1e-6f, 5, 1000), -90, -1},
      {"capacitive", CircuitKind::SeriesRC, Inputs(100, 0, 1e-6f, 5, 1000), kAny, 1},
      {"capacitive", CircuitKind::ParallelRC, Inputs(100, 0, 1e-6f, 5, 1000), kAny, 1},
      {"capacitive", CircuitKind::SeriesRLC, Inputs(100, .001f, 1e-6f, 5, 1000), kAny, 1},
      {"capacitive", CircuitKind::ParallelRLC, Inputs(100, 1, 1e-6f, 5, 1000), kAny, 1},
      {"inductive", CircuitKind::SeriesRLC, Inputs(100, 1, 1e-6f, 5, 1000), kAny, 1},
      {"inductive", CircuitKind::ParallelRLC, Inputs(100, .001f, 1e-6f, 5, 1000), kAny, 1},
      {"negative L", CircuitKind::SeriesRL, Inputs(100, -.1f, 0, 10, 60), kAny, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in kind " + std::to_string(MenuKeyOf(c.kind)));
    // Faults are not checked in this test. The row with equal currents does fault, since
    // ParallelLC has no impedance there, but its angle is still stored.
    const Computed run(c.kind, c.inputs);
    const float angle = run.results.phaseAngle;
    if (!std::isnan(c.phaseAngle)) {
      EXPECT_EQ(angle, c.phaseAngle);
    }
    // The difference of the two comparisons is 1, 0 or −1. An angle of zero gives 0, which no row
    // expects, so an angle step that stored nothing fails here.
    EXPECT_EQ((angle > 0) - (angle < 0), c.sign) << angle;
  }
}

TEST(ComputeCircuit, NegativeInductanceInSeriesRLGivesNegativeReactanceWithoutFault) {
  const Computed run(CircuitKind::SeriesRL, Inputs(100, -.1f, 0, 10, 60));
  EXPECT_TRUE(run.faults.empty());
  // The inputs are the SeriesRL row of the exact table with the sign of L turned. XL and the angle
  // are odd in L, so both must be the exact negatives of the values there.
  EXPECT_EQ(run.results.inductiveReactance, -0x1.2d97c8p+5f);
  EXPECT_LT(run.results.inductorVoltageDrop, 0);
  EXPECT_EQ(run.results.phaseAngle, -0x1.4a7ef8p+4f);
}

TEST(ComputeCircuit, ParallelRLCAtResonanceHasNoReactiveCurrent) {
  // This inductance, about 0.02533 H, makes XL and XC round to the same float at 1000 Hz with 1
  // µF, both near 159.155 Ω. Changing the frequency, the capacitance or one bit of the inductance
  // can separate them.
  const Computed run(CircuitKind::ParallelRLC, Inputs(330, 0x1.9f02f6p-6f, 1e-6f, 15, 1000));
  EXPECT_TRUE(run.faults.empty());
  // Fatal on purpose: the exact values expected below follow only if the two reactances are equal
  // to the last bit.
  ASSERT_EQ(run.results.inductiveReactance, run.results.capacitiveReactance);
  EXPECT_EQ(run.results.currentDifference, 0);
  EXPECT_EQ(run.results.reactanceDifference, 0);
  EXPECT_EQ(run.results.phaseAngle, 0);
  // With the reactive currents cancelled only the resistor branch counts, so the impedance is R
  // itself and the power factor is the full 100 percent.
  EXPECT_EQ(run.results.impedance, 330);
  EXPECT_EQ(run.results.powerFactor, 100);
}

// The rows cover both signs of the difference. In the first two the capacitor branch carries more
// current; in the third XL ≈ 113 Ω against XC ≈ 56 kΩ, so the inductor branch does.
TEST(ComputeCircuit, ParallelLCTotalCurrentIsTheBranchDifference) {
  const struct {
    float inductance, capacitance, frequency;
  } cases[] = {{.001f, 1e-5f, 2000}, {1, 1e-6f, 1000}, {.3f, 4.7e-8f, 60}};
  for (const auto& c : cases) {
    const Computed run(CircuitKind::ParallelLC,
                       Inputs(0, c.inductance, c.capacitance, 9, c.frequency));
    const CircuitResults& r = run.results;
    // The expected value is worked from branch currents already rounded to single, so it may
    // differ from the stored one in the last bits. EXPECT_FLOAT_EQ allows for that, up to four
    // units in the last place.
    EXPECT_FLOAT_EQ(r.totalCurrent, std::fabs(r.inductorCurrent - r.capacitorCurrent));
    // The 9 is the voltage passed to Inputs above, and the two must be changed together. In the
    // second row IT ≈ 0.0551 A, which gives about 163.3 Ω.
    EXPECT_FLOAT_EQ(r.impedance, 9 / r.totalCurrent);
    EXPECT_EQ(r.truePower, 0);
    EXPECT_EQ(r.powerFactor, 0);
  }
}

// Whatever the inputs (infinities, NaN, the largest and the subnormal
// floats), every step either stores a finite single value or faults.
TEST(ComputeCircuit, SpecialInputsNeverStoreAnythingButFiniteValues) {
  const float specials[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            1e-6f,
                            1e6f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
  constexpr int kSpecialCount = sizeof specials / sizeof specials[0];
  std::mt19937 random(11);
  // The upper bound of this distribution is inclusive, hence the −1 to stay inside the array.
  std::uniform_int_distribution<int> pick(0, kSpecialCount - 1);
  // Goes through the kinds by number and casts back to the enumeration, so it relies on their
  // values running from 1 to 8. A new kind needs a higher bound here. The 400 draws per kind are a
  // sample of 13⁵ = 371293 possible input sets.
  for (int kind = 1; kind <= 8; ++kind) {
    for (int i = 0; i < 400; ++i) {
      // C++ does not fix the order in which function arguments are evaluated, so compilers may
      // hand the draws to different parameters. That is harmless here, as every parameter draws
      // from the same list.
      const CircuitInputs inputs =
          Inputs(specials[pick(random)], specials[pick(random)], specials[pick(random)],
                 specials[pick(random)], specials[pick(random)]);
      // The faults are recorded but not compared, because any number of them is acceptable for
      // such inputs. A faulted step leaves zero, which passes the check below.
      const Computed run(static_cast<CircuitKind>(kind), inputs);
      for (const Field& field : kFields) {
        // Fatal, so the first value that is infinite or NaN ends the test instead of flooding the
        // output with follow-on failures. The message names the kind and the quantity but not the
        // inputs that were drawn.
        ASSERT_TRUE(std::isfinite(run.results.*field.member))
            << "kind " << kind << " " << field.name;
      }
    }
  }
}

}  // namespace
}  // namespace keldrix
