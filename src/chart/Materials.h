#pragma once

// Material numbers the program gives a meaning of its own. A picker's
// options are numbered from 1 in the order it shows them.
namespace kest::chart::material {

// Graphics charted without a choice of material, and the annotations.
inline constexpr int Sole = 1;

// The chart's material selector, for fillings.
inline constexpr int Amalgam = 1;
inline constexpr int Composite = 2;
inline constexpr int GlassIonomer = 3;

// Options of the crown picker drawn differently.
inline constexpr int TemporaryCrown = 6;

// The full dentures of the denture picker (the others are partial).
inline constexpr int FullResinDenture = 1;
inline constexpr int FullChromeDenture = 3;
inline constexpr int FullMetalDenture = 5;

} // namespace kest::chart::material
