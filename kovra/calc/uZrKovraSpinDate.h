#pragma once

#include <string>
#include <string_view>

#include "kovra/core/ZrKovraCommon.h"

// The date of a spin date picker: normalised to a series frequency, stepped
// by it and shown and read in the frequency's long date format. Month names
// are always the English ones, whatever the date settings, so what is shown
// can be typed back.
namespace kovra {

// Working days move back to the Friday, months and longer to the month's
// last day, annual to 31 December; other frequencies keep the day.
int NormalizeSpinDate(TZrKovraFreqType AFreq, int ADay);
// One step later (AUp) or earlier, normalised.
int StepSpinDate(TZrKovraFreqType AFreq, int ADay, bool AUp);
std::string FormatSpinDate(TZrKovraFreqType AFreq, int ADay);
// False, ADay untouched, for text that does not follow the format (years
// 1900 to 2050, months 1 to 12, real days).
bool ParseSpinDate(TZrKovraFreqType AFreq, std::string_view AText, int& ADay);

}  // namespace kovra
