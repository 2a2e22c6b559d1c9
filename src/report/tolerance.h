// Will the network work when built: a Monte-Carlo run over the parts as they
// are bought and wound, the yield of builds that reach a return loss, the
// corner builds, the sensitivity of the match to each part and the part
// that, made adjustable, brings the builds back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/circuit.h"

namespace zv::report {

// The fixed seed and the number of builds of every run: 10,200 builds put
// the standard error of a yield, sqrt(p (1 - p) / N), below 0.5 % for
// every p (0.495 % at p = 1/2).
inline constexpr std::uint64_t kToleranceSeed = 24301;
inline constexpr int kToleranceTrials = 10200;
inline constexpr double kDefaultCapacitorPercent = 5;
// An inductor that was not wound here is bought: 2 %.
inline constexpr double kBoughtInductorPercent = 2;
// The return-loss limits the yields are given for.
inline constexpr double kYieldLimitsDb[] = {10, 15, 20};
// The limit the trimmer brings the builds back to, and for what share.
inline constexpr double kTrimLimitDb = 20;
inline constexpr double kTrimShare = 0.99;
// The builds the trimmer search tunes: the first quarter of them, which
// leaves some 25 builds outside the 99 % range (a print-screen must not
// wait for three more ladder walks of every build for every part).
inline constexpr int kTrimBuilds = kToleranceTrials / 4;

// An air-core coil's inductance as its turns give it wound on its former
// with its wire, and the turns that give an inductance.
struct CoilTurns {
  double turns = 0;                                // as shown
  double innerDiameter = 0, length = 0, wire = 0;  // m
  double inductance(double n) const;
  double turnsFor(double L) const;
};

// One part of the build as it varies: uniform within [lo, hi] (F or H)
// about the value it is built with.
struct VariedPart {
  std::size_t index = 0;  // into the parts
  std::string name;
  bool capacitor = false;
  double nominal = 0, lo = 0, hi = 0;
  std::optional<CoilTurns> coil;  // a wound coil: its range from the turns
};

// The share of builds whose return loss reaches `limitDb` at f0, with its
// standard error (fractions, 0 .. 1); `band` the same for the worst return
// loss across a band, where one was asked for.
struct YieldFigure {
  double limitDb = 0;
  double atF0 = 0, atF0Se = 0;
  std::optional<double> band, bandSe;
};

// The return loss at f0 of the builds in 1 dB bins from `loDb`; a build
// above the last bin is counted in it.
struct ReturnLossHistogram {
  double loDb = 0, stepDb = 1;
  std::vector<int> counts;
};

struct SensitivityRow {
  std::string name;
  double dbPerPercent = 0;  // the change of return loss at f0 per +1 % of the part
};

// The part to make adjustable and the setting range that brings 99 % of
// the builds to 20 dB at f0: in pF for a capacitor, turns for a wound coil,
// nH for a bought inductor.
struct Trimmer {
  std::string name;
  double from = 0, to = 0;
  std::string unit;
  double recovered = 0;  // the share of builds it brings back with the range
};

struct ToleranceSection {
  std::uint64_t seed = kToleranceSeed;
  int trials = 0;
  double capacitorPercent = kDefaultCapacitorPercent;
  std::vector<VariedPart> parts;
  bool lossy = false;
  double nominalDb = 0;  // every part at the value it is built with
  std::vector<YieldFigure> yields;
  // The band the yields' `band` figures are for (0: none) and the
  // frequencies each build was taken at across it.
  double bandLo = 0, bandHi = 0;
  int bandPoints = 0;
  double cornerPlusDb = 0, cornerMinusDb = 0;  // every part at the top / bottom of its range
  ReturnLossHistogram histogram;
  std::vector<SensitivityRow> sensitivity;  // the largest effect first
  // No part brings 99 % of the builds back where none is given.
  std::optional<Trimmer> trimmer;
};

// The frequencies, evenly from F1 to F2 with both edges, on which each
// build's worst return loss across a band is taken.
inline constexpr int kBandYieldPoints = 21;

struct ToleranceRun {
  std::uint64_t seed = kToleranceSeed;
  int trials = kToleranceTrials;
  // A band (Hz) whose worst return loss the yields are given for too (0:
  // none).
  double bandLo = 0, bandHi = 0;
};

// The run over `parts` (load to device, at the values they are built with)
// with `varied` drawn uniformly, the rest as they are, between the load and
// the device as modelled, through the ladder evaluator of the networks.
ToleranceSection toleranceAnalysis(const std::vector<Part>& parts,
                                   const std::vector<VariedPart>& varied, const Termination& load,
                                   const Termination& device, double f0,
                                   const ToleranceRun& run = {});

}  // namespace zv::report
