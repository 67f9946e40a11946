// The eight circuit kinds, the values typed for a circuit and what is
// computed from them. All quantities are single precision in base units
// (ohm, henry, farad, volt, ampere, watt, hertz) and angles in degrees.
#pragma once

#include <string>
#include <vector>

#include "toolkit/fault.h"

namespace keldrix {

// Numbered as the circuit menu offers them, 1 to 8.
enum class CircuitKind {
  SeriesRL = 1,
  SeriesRC,
  SeriesLC,
  SeriesRLC,
  ParallelRL,
  ParallelRC,
  ParallelLC,
  ParallelRLC,
};

constexpr bool IsSeries(CircuitKind kind) {
  return kind <= CircuitKind::SeriesRLC;
}
constexpr int MenuKeyOf(CircuitKind kind) {
  return static_cast<int>(kind);
}

struct CircuitInputs {
  float resistance = 0;
  float inductance = 0;
  float capacitance = 0;
  float voltage = 0;
  float frequency = 0;
  // The values as typed in their fields (code page 437), for the echoes and
  // the input values window.
  std::string resistanceText;
  std::string inductanceText;
  std::string capacitanceText;
  std::string voltageText;
  std::string frequencyText;
};

struct CircuitResults;

// A quantity whose computation step faulted, with the fault.
struct QuantityFault {
  float CircuitResults::*quantity;
  FaultKind kind;
};

// Every computation starts from all zeros; a quantity that the kind does
// not produce, or whose step faulted, stays zero.
struct CircuitResults {
  float inductiveReactance = 0;    // XL
  float capacitiveReactance = 0;   // XC
  float impedance = 0;             // Z
  float totalCurrent = 0;          // IT
  float resistorVoltageDrop = 0;   // VR (series kinds)
  float inductorVoltageDrop = 0;   // VL (series kinds)
  float capacitorVoltageDrop = 0;  // VC (series kinds)
  float resistorCurrent = 0;       // IR (parallel kinds)
  float inductorCurrent = 0;       // IL (parallel kinds)
  float capacitorCurrent = 0;      // IC (parallel kinds)
  float truePower = 0;             // P
  float apparentPower = 0;         // AP = V * IT
  float powerFactor = 0;           // PF, percent
  float phaseAngle = 0;            // PA, degrees
  float resonantFrequency = 0;     // FR
  float angleRadians = 0;          // the arctangent before conversion to degrees
  float reactanceDifference = 0;   // XD = |XL - XC|
  float currentDifference = 0;     // ID = |IL - IC|
  // The quantities whose steps faulted, in step order. The screens go by
  // the zeros alone; the command line names the faults.
  std::vector<QuantityFault> faults = {};
};

}  // namespace keldrix
