/*
 * Keeps the registry of curve model types, creates the model for a curve and turns the service's
 * answers into rate points. QueryData sends a request through the shared TZrYCRequests object; the
 * answer handler stores what came back and calls Finished. The listener then has to run
 * CalcRateSeries before CalcSpecifyRates, which merges the wanted years into that series. A
 * forward-rate model works through a term structure model it owns. The registry and the request
 * object are unlocked statics shared by all models.
 */
#include "bond/yieldcurve/uZrYCModel.h"

#include <algorithm>
#include <cmath>

#include "bond/yieldcurve/uZrYCSpace.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve {

namespace {

struct ModelClass {
    std::string TypeID, Name;
    TBondCurveModel::TFactory Factory;
};
// The list is created on first use, so types can be registered whatever the order in which static
// objects are set up.
std::vector<ModelClass>& modelClasses() {
    static std::vector<ModelClass> list;
    return list;
}
// The pointer goes into the registry's vector, and registering another type may move the entries.
// Use it at once and don't keep it.
const ModelClass* findModel(std::string_view AID) {
    for (const ModelClass& c : modelClasses())
        if (platform::text::asciiEqualNoCase(c.TypeID, AID))
            return &c;
    return nullptr;
}

std::shared_ptr<TZrYCRequests>& requests() {
    static std::shared_ptr<TZrYCRequests> r;
    return r;
}

// Turns a fraction into percent: 0.0314 becomes 3.14. A failed calculation still gives a point for
// its year, marked null with rate 0, so the series keeps its spacing.
TZrYCBondRate rateOf(double t, const std::optional<double>& AValue) {
    TZrYCBondRate r;
    r.Year = t;
    if (AValue) {
        r.Rate = 100 * *AValue;
        r.IsNull = false;
    }
    return r;
}

// Inserts AYear's point before the first point beyond it; a year past the
// last point is not added.
void insertByYear(TZrYCBondRates& AList, const TZrYCBondRate& APoint) {
    // Relies on AList ascending by year. An empty list has no point beyond AYear and so stays
    // empty.
    const auto at =
        std::find_if(AList.begin(), AList.end(), [&](const TZrYCBondRate& r) { return r.Year > APoint.Year; });
    if (at != AList.end())
        AList.insert(at, APoint);
}

// Compares with a tolerance because the series years are sums of steps: three steps of 0.1 give
// 0.30000000000000004, which must still match a key year of 0.3.
bool hasYear(const TZrYCBondRates& AList, double AYear) {
    return std::any_of(AList.begin(), AList.end(), [&](const TZrYCBondRate& r) { return SameYears(r.Year, AYear); });
}

// The family marker of a caption from the grandparent's name.
std::string familyMarker(const std::string& AName) {
    if (TextLength(AName) < 4)
        return {};
    // The first marker found wins, so the order of this list matters for a name that holds two of
    // them.
    for (const char* marker : {"ChinaMoney", "央行票据", "短期融资券", "政策性金融债", "中期票据"})
        if (AName.find(marker) != std::string::npos)
            return marker;
    return TextLeft(AName, 4);
}

}  // namespace

void SetYCRequests(std::shared_ptr<TZrYCRequests> ARequests) { requests() = std::move(ARequests); }
std::shared_ptr<TZrYCRequests> GetYCRequests() { return requests(); }

// --- base -------------------------------------------------------------------------------

TBondCurveModel::TBondCurveModel() = default;
TBondCurveModel::~TBondCurveModel() = default;

// The answer handlers call this last, so the listener already sees the new date and data.
void TBondCurveModel::Finished() {
    if (OnDataDownloadFinished)
        OnDataDownloadFinished(*this);
}

std::string TBondCurveModel::GetTradeDateText() const {
    const std::string date = GetTradeDate();
    if (date.empty())
        return {};
    // An unreadable date becomes an empty text instead of an exception, so a caption can be built
    // at any time; without a date it ends in "[]".
    try {
        return YCDateToDashed(YYYYMMDDToDate(date));
    } catch (const std::exception&) {
        return {};
    }
}

std::string TBondCurveModel::Caption() const {
    std::string caption = BondCurve ? BondCurve->NodeName : std::string();
    // The part in parentheses is the family marker followed by the parent group's name. It is left
    // out for a curve without a grandparent.
    if (const TRiskGroup* g = BondCurve ? BondCurve->GrandParent() : nullptr)
        caption += "(" + familyMarker(g->NodeName) + BondCurve->ParentGroup()->NodeName + ")";
    return caption + "[" + GetTradeDateText() + "]";
}

void TBondCurveModel::RegsiterModelType(TFactory AFactory, const std::string& AModelTypeID,
                                        const std::string& AModelTypeName) {
    // Registering a known ID again, in whatever letter case, replaces the entry where it stands.
    // Its place in EnumRegisterModelClass stays the same.
    for (ModelClass& c : modelClasses())
        if (platform::text::asciiEqualNoCase(c.TypeID, AModelTypeID)) {
            c = {AModelTypeID, AModelTypeName, std::move(AFactory)};
            return;
        }
    modelClasses().push_back({AModelTypeID, AModelTypeName, std::move(AFactory)});
}

bool TBondCurveModel::HasModelClass(std::string_view AModelTypeID) { return findModel(AModelTypeID) != nullptr; }

std::string TBondCurveModel::GetModelName(std::string_view AModelTypeID) {
    const ModelClass* c = findModel(AModelTypeID);
    return c ? c->Name : std::string();
}

TStringList TBondCurveModel::EnumRegisterModelClass() {
    TStringList ids;
    for (const ModelClass& c : modelClasses())
        ids.push_back(c.TypeID);
    return ids;
}

std::unique_ptr<TBondCurveModel> TBondCurveModel::CreateModel(std::string_view AModelTypeID) {
    // An unknown ID throws; HasModelClass lets a caller ask beforehand.
    const ModelClass* c = findModel(AModelTypeID);
    if (!c)
        throw EAssertionFailed("No found curve model class correspond to " + std::string(AModelTypeID));
    return c->Factory();
}

std::unique_ptr<TBondCurveModel> TBondCurveModel::CreateModel(TBondCurve* ABondCurve) {
    if (!ABondCurve)
        throw EAssertionFailed("No curve for a curve model");
    std::unique_ptr<TBondCurveModel> model = CreateModel(ABondCurve->ModelType);
    model->BondCurve = ABondCurve;
    // A forward-rate curve has no fit of its own: its rates come from the related term structure
    // curve named by RelatCurveID. That inner model gets its own BondCurve, so its queries ask for
    // the related curve's data.
    if (auto* forward = dynamic_cast<TBCMTFutureRate*>(model.get())) {
        const TZrYCSpace* space = ABondCurve->Curves() ? ABondCurve->Curves()->BondCurveSpace : nullptr;
        TRiskGroup* related = space ? space->FindRiskNodeByNodeID(ABondCurve->RelatCurveID)
                                    : ABondCurve->Curves()->FindRiskNodeByID(ABondCurve->RelatCurveID);
        TBondCurve* base = AsCurve(related);
        // Accepting just this type also keeps the nested CreateModel from going round in circles
        // when a forward curve refers to itself or to another forward curve.
        if (base && base->ModelType == "BCMTTermStructure") {
            std::unique_ptr<TBondCurveModel> ts = CreateModel(base);
            if (auto* term = dynamic_cast<TBCMTTermStructure*>(ts.get())) {
                // ts and term point to the same object. Ownership must leave ts before the new
                // unique_ptr takes it, or the model would be deleted twice.
                ts.release();
                forward->SetTermStructure(std::unique_ptr<TBCMTTermStructure>(term));
            }
        }
        // A forward model without its term structure is refused here, so one returned by this
        // function has it set.
        if (!forward->TermStructure())
            throw Exception("没有找到该曲线对应的期限结构曲线");
    }
    return model;
}

// --- fitted models -------------------------------------------------------------------

void TBondFitParamModel::ResetData() {
    // These bounds hold until an answer arrives; HandleZelmCurveParamsFinished then replaces the
    // maximum with the service's own.
    SetMaxYear(20);
    SetStartYear(0);
    FStep = 0.1;
    FKeyDatePoints.clear();
    FFitParam.clear();
    FRateSeries.clear();
    FSampleData.clear();
}

int TBondFitParamModel::SeriesCount() const {
    const double n = (GetMaxYear() - GetStartYear()) / FStep;
    // The defaults give 20 / 0.1 = 200 points. A zero step makes the quotient infinite or NaN and
    // yields no points, and the cap of a million bounds the loop and the memory for a tiny step.
    return std::isfinite(n) && n > 0 ? static_cast<int>(std::min(n, 1e6)) : 0;
}

void TBondFitParamModel::CalcRateSeries() {
    FRateSeries.clear();
    if (GetFitParam().empty())
        return;
    const int n = SeriesCount();
    FRateSeries.reserve(static_cast<std::size_t>(n));
    double t = GetStartYear();
    for (int i = 0; i < n; ++i) {
        // The step is added before the first calculation, so the series runs 0.1, 0.2 and so on.
        // With a start of 0 this avoids t = 0, where a spot rate cannot be computed.
        t += FStep;
        FRateSeries.push_back(CalcRate(t));
    }
}

TZrYCBondRates TBondFitParamModel::CalcSpecifyRates(const std::vector<double>& AYearPoints) {
    // Works on a copy, so the stored series keeps its even steps. With steps of 0.1, the year 0.25
    // goes in between 0.2 and 0.3, while 1 is already there. Without a prior CalcRateSeries the
    // list is empty and stays so.
    TZrYCBondRates list = FRateSeries;
    for (const double y : AYearPoints)
        if (!hasYear(list, y))
            insertByYear(list, CalcRate(y));
    return list;
}

void TBondFitParamModel::QueryData(TDateChangeStyle AStyle) {
    // The local copy keeps the request object alive through the call, even if SetYCRequests
    // replaces it meanwhile. Without a request object or a curve nothing is sent, and Finished is
    // not called.
    const std::shared_ptr<TZrYCRequests> r = requests();
    if (!r || !BondCurve)
        return;
    r->QueryFitParams(BondCurve->NodeID, GetTradeDate(), AStyle, AliveHandle(),
                      [this](const std::string& ADate, const FitCurveParam& AParams) {
                          HandleZelmCurveParamsFinished(ADate, AParams);
                      });
}

void TBondFitParamModel::HandleZelmCurveParamsFinished(const std::string& ATradeDate, const FitCurveParam& AParams) {
    // A list with a part that is no number throws out of here, and Finished is then not reached.
    SetFitParam(ParseDoubleList(AParams.FitParam));
    SetKeyDatePoints(ParseDoubleList(AParams.KeyDatePointes));
    SetMaxYear(AParams.MaxYear);
    // Stores the date the service answered for, which can differ from the one asked for, depending
    // on the date-change style. The series is not computed here.
    SetTradeDate(ATradeDate);
    Finished();
}

// Reads the parameters as a discount function and derives the spot rate. TBCMTReturnRate reads its
// parameters as the yield curve itself, so the two kinds of parameter list cannot be swapped.
TZrYCBondRate TBCMTTermStructure::CalcRate(double t) const {
    return rateOf(t, SpotRate(GetFitParam(), GetKeyDatePoints(), t));
}

TZrYCBondRate TBCMTReturnRate::CalcRate(double t) const {
    return rateOf(t, SplineYield(GetFitParam(), GetKeyDatePoints(), t));
}

// --- forward rates -----------------------------------------------------------------

TBCMTFutureRate::TBCMTFutureRate() = default;

std::string TBCMTFutureRate::GetTradeDate() const {
    // While a term structure is set, its values win in the getters. The setters write to both, so
    // the model's own fields follow but are read just when there is no term structure.
    return FTermStructure ? FTermStructure->GetTradeDate() : FTradeDate;
}
void TBCMTFutureRate::SetTradeDate(const std::string& AValue) {
    FTradeDate = AValue;
    if (FTermStructure)
        FTermStructure->SetTradeDate(AValue);
}
std::string TBCMTFutureRate::GetTradeDateText() const {
    // BaseT is in years and shown in months: 0.25 adds "(3)" after the date.
    return TBondCurveModel::GetTradeDateText() + "(" + YCNumberText(BaseT * 12) + ")";
}
double TBCMTFutureRate::GetMaxYear() const { return FTermStructure ? FTermStructure->GetMaxYear() : FMaxYear; }
void TBCMTFutureRate::SetMaxYear(double AValue) {
    FMaxYear = AValue;
    if (FTermStructure)
        FTermStructure->SetMaxYear(AValue);
}
double TBCMTFutureRate::GetStartYear() const { return FTermStructure ? FTermStructure->GetStartYear() : FStartYear; }
void TBCMTFutureRate::SetStartYear(double AValue) {
    FStartYear = AValue;
    if (FTermStructure)
        FTermStructure->SetStartYear(AValue);
}
void TBCMTFutureRate::SetFitParam(std::vector<double> AValue) {
    // The term structure gets its copy before the move below empties AValue; in the other order it
    // would receive an empty list. SetKeyDatePoints and SetSampleData depend on the same order.
    if (FTermStructure)
        FTermStructure->SetFitParam(AValue);
    FFitParam = std::move(AValue);
}
void TBCMTFutureRate::SetKeyDatePoints(std::vector<double> AValue) {
    if (FTermStructure)
        FTermStructure->SetKeyDatePoints(AValue);
    FKeyDatePoints = std::move(AValue);
}
void TBCMTFutureRate::SetStep(double AValue) {
    FStep = AValue;
    if (FTermStructure)
        FTermStructure->SetStep(AValue);
}
void TBCMTFutureRate::SetSampleData(TZrYCSampleDatas AValue) {
    if (FTermStructure)
        FTermStructure->SetSampleData(AValue);
    FSampleData = std::move(AValue);
}
const std::vector<double>& TBCMTFutureRate::GetFitParam() const {
    return FTermStructure ? FTermStructure->GetFitParam() : FFitParam;
}
const std::vector<double>& TBCMTFutureRate::GetKeyDatePoints() const {
    return FTermStructure ? FTermStructure->GetKeyDatePoints() : FKeyDatePoints;
}
const TZrYCSampleDatas& TBCMTFutureRate::GetSampleData() const {
    return FTermStructure ? FTermStructure->GetSampleData() : FSampleData;
}

int TBCMTFutureRate::SeriesCount() const {
    // A forward rate at t also needs the curve at t + BaseT, so the series ends that much earlier.
    // With a maximum of 20, BaseT 1 and step 0.1 there are 190 points; the last lies at 19 and
    // looks ahead to 20.
    const double n = (GetMaxYear() - GetStartYear() - BaseT) / Step();
    return std::isfinite(n) && n > 0 ? static_cast<int>(std::min(n, 1e6)) : 0;
}

void TBCMTFutureRate::QueryData(TDateChangeStyle AStyle) {
    if (!FTermStructure)
        return;
    // The term structure fetches; its news is this model's.
    FTermStructure->OnDataDownloadFinished = [this](TBondCurveModel&) { Finished(); };
    FTermStructure->QueryData(AStyle);
}

TZrYCBondRate TBCMTFutureRate::CalcRate(double t) const {
    // BaseT serves as the forward period h.
    return rateOf(t, ForwardRate(GetFitParam(), GetKeyDatePoints(), t, BaseT));
}

// --- on-the-run rates -----------------------------------------------------------------

void TBCMTOTR::ResetData() {
    FOTRRateSeries.clear();
    FMaxYear = 50;
    FStartYear = 0;
    FStep = 0.1;
    IsShortTerm = false;
}

void TBCMTOTR::CalcRateSeries() {
    FRateSeries.clear();
    const double count = (GetMaxYear() - GetStartYear()) / FStep;
    const int n = std::isfinite(count) && count > 0 ? static_cast<int>(std::min(count, 1e6)) : 0;
    double t = GetStartYear();
    for (int i = 0; i < n; ++i) {
        t += FStep;
        // Lays out an even grid of null points, since on-the-run data exists just at certain
        // terms. CalcSpecifyRates fills in the rates.
        FRateSeries.push_back({t, 0, true});
    }
}

TZrYCBondRates TBCMTOTR::GetRateSeries() const {
    TZrYCBondRates rates;
    rates.reserve(FOTRRateSeries.size());
    // Gives the service's own points in the order received, without the null grid.
    for (const TZrYCOTRRate& r : FOTRRateSeries)
        rates.push_back({r.Year, r.Rate, false});
    return rates;
}

TZrYCBondRate TBCMTOTR::CalcRate(double t) const {
    TZrYCBondRate r{t, 0, true};
    // Takes the first point at or beyond t, so the points must ascend. With points at 1 and 3, t =
    // 2 gets the rate of 3 but stays null, t = 3 is a real value, and t = 5 gives rate 0 and null.
    // The year must match exactly here, without the tolerance of SameYears.
    for (const TZrYCOTRRate& p : FOTRRateSeries)
        if (p.Year >= t) {
            r.Rate = p.Rate;
            r.IsNull = p.Year != t;
            break;
        }
    return r;
}

TZrYCBondRates TBCMTOTR::CalcSpecifyRates(const std::vector<double>& AYearPoints) {
    const TRiskGroup* g = BondCurve ? BondCurve->GrandParent() : nullptr;
    // Short-term curves and this family are shown at their own terms: AYearPoints is ignored and
    // no grid is merged in.
    if (IsShortTerm || (g && g->NodeName == "中证收益率曲线"))
        return GetRateSeries();
    TZrYCBondRates entries;
    for (const double y : AYearPoints) {
        // Each wanted year gets an entry, and it stays null when the service sent no point within
        // the tolerance.
        TZrYCBondRate e{y, 0, true};
        for (const TZrYCOTRRate& p : FOTRRateSeries)
            if (SameYears(p.Year, y)) {
                e.Rate = p.Rate;
                e.IsNull = false;
                break;
            }
        entries.push_back(e);
    }
    // Writes into the stored series, not a copy, so the filled points stay until CalcRateSeries
    // builds the grid anew. The whole entry is copied, which also replaces a summed year such as
    // 0.30000000000000004 by the exact key year.
    for (TZrYCBondRate& point : FRateSeries)
        for (const TZrYCBondRate& e : entries)
            if (SameYears(point.Year, e.Year)) {
                point = e;
                break;
            }
    TZrYCBondRates list = FRateSeries;
    // Wanted years between grid points, such as 0.25, go into the returned copy alone. Those past
    // the last grid point are dropped by insertByYear.
    for (const TZrYCBondRate& e : entries)
        if (!hasYear(list, e.Year))
            insertByYear(list, e);
    return list;
}

void TBCMTOTR::QueryData(TDateChangeStyle AStyle) {
    const std::shared_ptr<TZrYCRequests> r = requests();
    if (!r || !BondCurve)
        return;
    // The period goes out in months, BaseT being in years. The callback holds a bare this, so it
    // must not run once the model is destroyed; AliveHandle goes along with the request.
    r->QueryOTR(
        BondCurve->NodeID, GetTradeDate(), AStyle, BaseT * 12, AliveHandle(),
        [this](const std::string& ADate, const TZrYCOTRRates& ARates) { HandleOtherCurveDataFinished(ADate, ARates); });
}

void TBCMTOTR::HandleOtherCurveDataFinished(const std::string& ATradeDate, const TZrYCOTRRates& ARates) {
    SetTradeDate(ATradeDate);
    FOTRRateSeries = ARates;
    Finished();
}

void RegisterYieldCurveModels() {
    // Must run before the first CreateModel, which throws for an ID it does not find. The IDs have
    // to equal the ModelType texts of the curves, and CreateModel also compares with
    // "BCMTTermStructure" literally, so that ID cannot be changed here alone. Running this twice
    // does no more than replace the entries.
    TBondCurveModel::RegsiterModelType([] { return std::make_unique<TBCMTTermStructure>(); }, "BCMTTermStructure",
                                       "期限结构");
    TBondCurveModel::RegsiterModelType([] { return std::make_unique<TBCMTFutureRate>(); }, "BCMTFutureRate",
                                       "远期利率");
    TBondCurveModel::RegsiterModelType([] { return std::make_unique<TBCMTReturnRate>(); }, "BCMTReturnRate", "收益率");
    TBondCurveModel::RegsiterModelType([] { return std::make_unique<TBCMTOTR>(); }, "BCMTOTR", "OTR");
}

}  // namespace bond::yieldcurve
