#pragma once

// The values of the workstation's `Region` setting that change the rules;
// any other value takes the rules of none of them.
namespace kest::practice::region {

inline constexpr int England = 1;         // the oral health advice code is added at login
inline constexpr int AgeRemission = 2;    // patients of 65 and over are remitted by age
inline constexpr int NorthernIreland = 4; // the HS45 form and observations, no yearly charge bands
inline constexpr int Wales = 6;           // the Welsh fee scales and remission rules

} // namespace kest::practice::region
