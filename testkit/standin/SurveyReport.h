#pragma once

#include <string>

// The weekly market summary of the report centre's market-overview topic:
// a layout of one report grid captioned with the summary's names, whose
// double click asks the script function that writes the summary document,
// and the broker's one-record report for it.
namespace testkit::standin {

inline constexpr const char* kWeeklySurveyCommand = "URC_WEEKLYSURVEY";
// Catalogue and id under the topic's layouts.
inline constexpr const char* kWeeklySurveyLayoutPath = "Survey/URC00202";

std::string WeeklySurveyLayout();
std::string WeeklySurveyReport();

}  // namespace testkit::standin
