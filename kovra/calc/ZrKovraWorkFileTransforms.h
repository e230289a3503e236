#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/uZrKovraSeriesCalc.h"

// The fill steps of the transformation dialogs: from a dialog's choices to
// the derived series' operation (FuncIndex), its parameter bytes, its
// formula text and, where the operation says so, its unit, frequency and
// provisional dates. Qt-free; the dialogs only gather the choices.
namespace kovra {

// The identity of a series (code page 936 bytes), empty without a record.
std::string KovraIdentityOf(const TZrKovraWorkfileSeries& ASeries);
// Stores a formula (code page 936) in the series' record: at most 100
// bytes, a double-byte character that would be cut is dropped whole.
void SetKovraFormula(TZrKovraWorkfileSeries& ASeries, std::string_view AFormula);

// Period alignments (0 first) of the four aligned frequencies: the weekday
// ending each week (0 Monday), the months ending the quarters (0 January,
// April, July, October), the half-years (0 January and July) and the year
// (0 January ... 10 November; a year ending in December is annual).
int KovraTypeCount(TZrKovraFreqType AFreq);  // 7, 3, 6, 11; 0 for the others
inline bool KovraFreqHasType(TZrKovraFreqType AFreq) { return KovraTypeCount(AFreq) > 0; }
struct TKovraTypeIndices {
    int Weekly = 5, Quarterly = 2, SemiAnnual = 5, Yearly = 5;
    // 0 for a frequency without alignments.
    int Of(TZrKovraFreqType AFreq) const;
    // Ignored for a frequency without alignments or an index outside its count.
    void Set(TZrKovraFreqType AFreq, int AIndex);
};

// Transform Frequency (operations 0 to 7).
struct TKovraTranFrequencyChoice {
    TZrKovraFreqType NewFreq = TZrKovraFreqType::ftAnnual;
    // Period alignments (0 first): weekday ending the week, months ending
    // the quarters, the half-years and the year.
    int WeeklyTypeIndex = 5, QuarterlyTypeIndex = 2, SemiAnnualyTypeIndex = 5, YearlyTypeIndex = 5;
    int Aggregation = 0;     // Total, Average, First, Last, N'th, Biggest, Smallest
    int Disaggregation = 0;  // Distribute, Replicate, Ascending
    int Obs = 1;
    bool UseIncomplete = false;
    bool OverYear = false;
};
// The operation of a new frequency (-1 for ftUndated).
int KovraTranFrequencyFuncIndex(TZrKovraFreqType AFreq);
// ASeries.RefSeries must be AReference (the provisional dates come from it).
void FillKovraTranFrequency(const TKovraTranFrequencyChoice& AChoice, const TZrKovraWorkfileSeries& AReference,
                            TZrKovraWorkfileSeries& ASeries);
// The choices stored in a series made by FillKovraTranFrequency.
TKovraTranFrequencyChoice LoadKovraTranFrequency(const TZrKovraWorkfileSeries& ASeries,
                                                 const TKovraTranFrequencyChoice& ADefaults);

// Period To Date (32): running sums within the periods of APeriodFreq under
// its alignment ATypeIndex; the series keeps its frequency and begins with
// the first whole period of APeriodFreq in the reference's dates.
void FillKovraPeriodToDate(TZrKovraFreqType APeriodFreq, int ATypeIndex, const TZrKovraWorkfileSeries& AReference,
                           TZrKovraWorkfileSeries& ASeries);
// The sample start that Change Sample proposes for ADay: the latest end of a
// period of AFreq under ATypeIndex on or before it; ADay itself for the
// frequencies without alignments.
int KovraSampleEnd(TZrKovraFreqType AFreq, int ATypeIndex, int ADay);
// Change Sample (30): the reference's values re-dated one by one to
// consecutive periods of ANewFreq, the first ending on ADay (a day number).
void FillKovraChangeSample(int ADay, TZrKovraFreqType ANewFreq, int ATypeIndex,
                           const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);

// Changes: 0 percentage change (8; the unit becomes "%"), 1 difference
// (9), 2 growth rate (10), over a year or period on period.
struct TKovraChangesChoice {
    int Kind = 0;
    bool OverAYear = true;
    int BaseType = 0;  // period on period: 0 time frequency, 1 visible data
    int Periods = 1;   // period on period
    bool AnnualRate = false;
    bool LimitOneYear = false;
};
void FillKovraChanges(const TKovraChangesChoice& AChoice, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries);
TKovraChangesChoice LoadKovraChanges(const TZrKovraWorkfileSeries& ASeries);

// Sums: 0 moving average (11), 1 rolling sum (12), 2 accumulate (13),
// 3 capitalize (14), 4 accumulated average (50). Capitalize needs the
// initial value and the rate as numbers (false writes nothing).
enum class TKovraSumsKind : std::uint8_t { skMovingAverage, skRollingSum, skAccumulate, skCapitalize, skAccAverage };
bool FillKovraSums(TKovraSumsKind AKind, int APeriods, bool AOnlyThisYear, std::string_view AInitial,
                   std::string_view ARate, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);
int KovraSumsFuncIndex(TKovraSumsKind AKind);

// Smoothing: 0 centre moving average (15) of a whole positive number of
// terms, 1 exponential smoothing (17) with alpha from 0 to 1, 2 seasonal
// adjustment (18). The texts as typed; false writes nothing.
enum class TKovraSmoothingKind : std::uint8_t { skCentreMovingAverage, skExpSmoothing, skSeasonAdjust };
bool KovraCentreTermsValid(std::string_view ATerms);
bool KovraAlphaValid(std::string_view AAlpha);
bool FillKovraSmoothing(TKovraSmoothingKind AKind, std::string_view ATerms, std::string_view AAlpha,
                        const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);

// Index (19): base period from ABaseDay (a day number), the base value a
// whole number from 1 to 10000 as typed, APeriods periods in the base; the
// unit is cleared. False, and nothing written, for another base value.
bool KovraIndexBaseValid(std::string_view ABase);
bool FillKovraIndex(int ABaseDay, std::string_view ABase, int APeriods, const TZrKovraWorkfileSeries& AReference,
                    TZrKovraWorkfileSeries& ASeries);

// Extract Sample (29) between two day numbers.
void FillKovraExtract(int ABeginDay, int AEndDay, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries);
// The sample a new extract proposes: the series' last year of periods.
void KovraDefaultSample(const TZrKovraWorkfileSeries& ASeries, int& ABeginDay, int& AEndDay);

// Math Functions: 20 LN, 21 LOG, 22 SQRT, 23 EXP, 24 ANTILOG, 25 RECIPROCAL;
// the unit is cleared.
void FillKovraMathFunction(int AFuncIndex, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);

// Lag (26): positive periods lag, negative lead.
void FillKovraLag(int APeriods, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);

// k-Constant: operation 0..4 (add, subtract, multiply, divide, power) with
// the constant's text as typed, read by KovraParseNumber; false when it is
// no number (nothing is written).
bool FillKovraKConstant(int AOperation, std::string_view AText, const TZrKovraWorkfileSeries& AReference,
                        TZrKovraWorkfileSeries& ASeries);
// The constant as the shortest decimal text that reads back the same.
std::string KovraShortestNumberText(double AValue);

// Fill Gaps (27): method 0 previous, 1 linear, 2 next, 4 ascending.
void FillKovraFillGaps(TZrKovraFillGapMethod AMethod, bool AOmitWE, const TZrKovraWorkfileSeries& AReference,
                       TZrKovraWorkfileSeries& ASeries);

// Replace Observations (28): the value and its replacement as typed; each,
// when not blank, must be a number (false writes nothing).
bool FillKovraReplace(std::string_view AValue, std::string_view AReplacement, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries);

// Round (31) to APlaces decimal places. The evaluator rounds to 10 to the
// power of the stored number, so the places are stored negated; the
// formula keeps the places.
void FillKovraRound(int APlaces, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);
int KovraRoundPlacesOf(const TZrKovraWorkfileSeries& ASeries);

// Normalize: minimum and maximum (35) with the bounds as typed (false, and
// nothing written, when either is no number), or mean and standard
// deviation (36).
bool FillKovraMinMax(std::string_view AMin, std::string_view AMax, const TZrKovraWorkfileSeries& AReference,
                     TZrKovraWorkfileSeries& ASeries);
void FillKovraMeanStd(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);

// Two series. The Y series is found by its whole identity (up to 30
// characters): operations 37 to 41 keep it at byte 8; 33 and 34, whose
// first date sits at byte 19 (the splice's is 0), keep its first 10
// characters there and the whole identity at byte 264.
void SetKovraYIdentity(int AFuncIndex, TZrKovraParamsData& AParams, std::string_view AIdentity);
std::string KovraYIdentityOf(const TZrKovraWorkfileSeries& ASeries);
// Frequency classes: everyday and working days one, yearly and annual one.
int KovraFrequencyClass(TZrKovraFreqType AFreq);
// Y Series: operation 0..4 (add, subtract, multiply, divide, percentage)
// of the reference and AY; adding and subtracting keep the unit when AY's
// is the reference's, multiplying and dividing clear it, a percentage is "%".
void FillKovraYSeries(int AOperation, const TZrKovraWorkfileSeries& AY, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries);
// Update X with Y (33) from AObsFrom on (0: all of Y); Splice X onto Y (34).
void FillKovraUpdate(std::string_view AYIdentity, int AObsFrom, const TZrKovraWorkfileSeries& AReference,
                     TZrKovraWorkfileSeries& ASeries);
void FillKovraSplice(std::string_view AYIdentity, const TZrKovraWorkfileSeries& AReference,
                     TZrKovraWorkfileSeries& ASeries);

// Calculate Selected: the sum (48) or the average (49) of the identities
// (in selection order; the formula names them last first). The list joined
// by line breaks holds at most 255 characters (KovraSelectionFits).
bool KovraSelectionFits(const std::vector<std::string>& AIdentities);
std::string KovraSumSelectedFormula(const std::vector<std::string>& AIdentities, bool AAverage);
void FillKovraSumSelected(bool AAverage, const std::vector<std::string>& AIdentities, bool ACalcNull, bool AOmitNull,
                          bool ADifferentUnits, TZrKovraWorkfileSeries& ASeries);

// Reference series (47): the reference's identity, in the parameters and as
// the whole formula.
void FillKovraReference(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries);

}  // namespace kovra
