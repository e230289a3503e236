#pragma once

#include <string>

// The survey documents of the report centre's market-overview topic (the
// weekly market summary, the monthly stock-market brief and the market
// bulletin): for each a layout of one report grid captioned with the
// document's names, whose double click asks the script function that
// writes the document, and the broker's one-record report for it.
namespace testkit::standin {

inline constexpr const char* kWeeklySurveyCommand = "URC_WEEKLYSURVEY";
inline constexpr const char* kMonthlySurveyCommand = "URC_MONTHLYSURVEY";
inline constexpr const char* kMarketSurveyCommand = "URC_MARKETSURVEY";
// Catalogue and id under the topic's layouts.
inline constexpr const char* kWeeklySurveyLayoutPath = "Survey/URC00202";
inline constexpr const char* kMonthlySurveyLayoutPath = "Survey/URC00203";
inline constexpr const char* kMarketSurveyLayoutPath = "Survey/URC00204";

std::string WeeklySurveyLayout();
std::string WeeklySurveyReport();
std::string MonthlySurveyLayout();
std::string MonthlySurveyReport();
std::string MarketSurveyLayout();
std::string MarketSurveyReport();

}  // namespace testkit::standin
