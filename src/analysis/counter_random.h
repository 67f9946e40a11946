// Random numbers that depend on nothing but a key and a counter: the
// number for run i of a tolerance study is the same whichever thread
// draws it and in whatever order, so a study on eight threads gives the
// same result, to the bit, as on one.
//
// The mix is SplitMix64's: its n-th output is a bijective scramble of
// seed + n·γ (γ the golden-ratio increment), so reading it at a counter is
// the same as stepping the generator there.
#pragma once

#include <cstdint>

namespace keldrix::analysis {

inline constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t Scramble64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The key of a seed: scrambled once, so that seeds 1 and 2 do not give
// streams that are one step apart.
constexpr std::uint64_t KeyOfSeed(std::uint64_t seed) {
  return Scramble64(seed ^ 0x6A09E667F3BCC909ull);
}

// 64 random bits for a counter under a key.
constexpr std::uint64_t CounterBits(std::uint64_t key, std::uint64_t counter) {
  return Scramble64(key + (counter + 1) * kGoldenGamma);
}

// A double uniform in [0, 1) from the top 53 bits.
constexpr double UnitInterval(std::uint64_t bits) {
  return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace keldrix::analysis
