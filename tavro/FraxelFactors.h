#pragma once

#include <atomic>
#include <cstdint>

// What the value decoders ask of the outside decimal-point library
// (loaded by FraxelLoader.h).
namespace tavro {

// Set while the library is loaded and its initialisation succeeded; read
// for every scaled value, so it is one relaxed load.
inline std::atomic<bool> g_fraxelFactors{false};

inline bool FraxelFactorsActive() { return g_fraxelFactors.load(std::memory_order_relaxed); }

// The library's unit code for (code, field id); call only while active.
int32_t FraxelGetFactor(const char* code, uint16_t fieldId);

}  // namespace tavro
