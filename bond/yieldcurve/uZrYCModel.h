#pragma once

// Curve models turn one curve's data on one trade date into rates: spot
// rates from a spline discount function (term structure), a spline of
// yields (return rate), forward rates over a term structure, and the rates
// of on-the-run benchmark bonds. A model asks for its data through the
// module's requests (fitted parameters or on-the-run points) and hears back
// on the main thread; a model freed meanwhile is unhooked, and its late
// result dropped. Models are registered by type ID. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "core/contracts/ZrTypes.h"

namespace bond::yieldcurve {

class TBondCurve;

// The module's curve-data requests. Each result comes on the main thread
// and only while the handle it was given lives.
class TZrYCRequests {
public:
    virtual ~TZrYCRequests() = default;
    using TParamsDone = std::function<void(const std::string& ATradeDate, const FitCurveParam& AParams)>;
    using TOTRDone = std::function<void(const std::string& ATradeDate, const TZrYCOTRRates& ARates)>;
    virtual void QueryFitParams(const std::string& ACurveID, const std::string& ATradeDate, TDateChangeStyle AStyle,
                                std::weak_ptr<const void> AAlive, TParamsDone ADone) = 0;
    // ALongTerm in months; 0 sends none.
    virtual void QueryOTR(const std::string& ACurveID, const std::string& ATradeDate, TDateChangeStyle AStyle,
                          double ALongTerm, std::weak_ptr<const void> AAlive, TOTRDone ADone) = 0;
};
// The requests the models use (none: QueryData does nothing). Main thread.
void SetYCRequests(std::shared_ptr<TZrYCRequests> ARequests);
std::shared_ptr<TZrYCRequests> GetYCRequests();

class TBondCurveModel {
public:
    TBondCurveModel();
    virtual ~TBondCurveModel();
    TBondCurveModel(const TBondCurveModel&) = delete;
    TBondCurveModel& operator=(const TBondCurveModel&) = delete;

    // Curve name, "(" family marker + group ")", "[" trade date "]".
    std::string Caption() const;
    virtual std::string GetTradeDate() const { return FTradeDate; }
    virtual void SetTradeDate(const std::string& AValue) { FTradeDate = AValue; }
    // The trade date as "yyyy-MM-dd"; empty when it is none.
    virtual std::string GetTradeDateText() const;
    virtual double GetMaxYear() const { return FMaxYear; }
    virtual void SetMaxYear(double AValue) { FMaxYear = AValue; }
    virtual double GetStartYear() const { return FStartYear; }
    virtual void SetStartYear(double AValue) { FStartYear = AValue; }
    virtual TZrYCBondRates GetRateSeries() const = 0;

    virtual void InitRateSeriesData() {}
    // The series with the requested years merged in where no point lies
    // within 1e-5 and the series reaches them.
    virtual TZrYCBondRates CalcSpecifyRates(const std::vector<double>& AYearPoints) = 0;
    virtual void QueryData(TDateChangeStyle AStyle) = 0;
    virtual void ResetData() = 0;
    virtual TZrYCBondRate CalcRate(double t) const = 0;

    TBondCurve* BondCurve = nullptr;
    // Main thread, once the data came.
    std::function<void(TBondCurveModel&)> OnDataDownloadFinished;

    // --- the registry (type IDs compared without case) ----------------------------
    using TFactory = std::function<std::unique_ptr<TBondCurveModel>()>;
    static void RegsiterModelType(TFactory AFactory, const std::string& AModelTypeID,
                                  const std::string& AModelTypeName);
    static bool HasModelClass(std::string_view AModelTypeID);
    static std::string GetModelName(std::string_view AModelTypeID);
    static TStringList EnumRegisterModelClass();
    // Raises EAssertionFailed "No found curve model class correspond to " + ID.
    static std::unique_ptr<TBondCurveModel> CreateModel(std::string_view AModelTypeID);
    // A model for the curve; a forward curve gets its term structure, or
    // raises Exception "没有找到该曲线对应的期限结构曲线".
    static std::unique_ptr<TBondCurveModel> CreateModel(TBondCurve* ABondCurve);

protected:
    void Finished();
    std::weak_ptr<const void> AliveHandle() const { return FAlive; }

    std::string FTradeDate;
    double FMaxYear = 0, FStartYear = 0;

private:
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

class TBondFitParamModel : public TBondCurveModel {
public:
    TBondFitParamModel() { ResetData(); }

    virtual void SetFitParam(std::vector<double> AValue) { FFitParam = std::move(AValue); }
    virtual void SetKeyDatePoints(std::vector<double> AValue) { FKeyDatePoints = std::move(AValue); }
    virtual void SetStep(double AValue) { FStep = AValue; }
    virtual void SetSampleData(TZrYCSampleDatas AValue) { FSampleData = std::move(AValue); }
    virtual const std::vector<double>& GetFitParam() const { return FFitParam; }
    virtual const std::vector<double>& GetKeyDatePoints() const { return FKeyDatePoints; }
    virtual const TZrYCSampleDatas& GetSampleData() const { return FSampleData; }
    double Step() const { return FStep; }

    TZrYCBondRates GetRateSeries() const override { return FRateSeries; }
    void InitRateSeriesData() override { CalcRateSeries(); }
    TZrYCBondRates CalcSpecifyRates(const std::vector<double>& AYearPoints) override;
    void QueryData(TDateChangeStyle AStyle) override;
    void ResetData() override;
    // Stores the service's parameters and trade date, then tells the owner.
    // Raises EConvertError for a list that is no numbers.
    void HandleZelmCurveParamsFinished(const std::string& ATradeDate, const FitCurveParam& AParams);

protected:
    virtual void CalcRateSeries();
    // The points of the series: n steps after the start year.
    virtual int SeriesCount() const;

    std::vector<double> FKeyDatePoints, FFitParam;
    TZrYCBondRates FRateSeries;
    double FStep = 0.1;
    TZrYCSampleDatas FSampleData;
};

class TBCMTTermStructure : public TBondFitParamModel {
public:
    TZrYCBondRate CalcRate(double t) const override;
};

class TBCMTReturnRate : public TBondFitParamModel {
public:
    TZrYCBondRate CalcRate(double t) const override;
};

// Forward rates over a term-structure model, whose values it reads and
// writes through.
class TBCMTFutureRate : public TBondFitParamModel {
public:
    TBCMTFutureRate();

    std::string GetTradeDate() const override;
    void SetTradeDate(const std::string& AValue) override;
    std::string GetTradeDateText() const override;
    double GetMaxYear() const override;
    void SetMaxYear(double AValue) override;
    double GetStartYear() const override;
    void SetStartYear(double AValue) override;
    void SetFitParam(std::vector<double> AValue) override;
    void SetKeyDatePoints(std::vector<double> AValue) override;
    void SetStep(double AValue) override;
    void SetSampleData(TZrYCSampleDatas AValue) override;
    const std::vector<double>& GetFitParam() const override;
    const std::vector<double>& GetKeyDatePoints() const override;
    const TZrYCSampleDatas& GetSampleData() const override;
    void QueryData(TDateChangeStyle AStyle) override;
    TZrYCBondRate CalcRate(double t) const override;

    TBCMTTermStructure* TermStructure() const { return FTermStructure.get(); }
    void SetTermStructure(std::unique_ptr<TBCMTTermStructure> AValue) { FTermStructure = std::move(AValue); }
    double BaseT = 0.5;

protected:
    int SeriesCount() const override;

private:
    std::unique_ptr<TBCMTTermStructure> FTermStructure;
};

class TBCMTOTR : public TBondCurveModel {
public:
    TBCMTOTR() { ResetData(); }

    TZrYCBondRates GetRateSeries() const override;
    void InitRateSeriesData() override { CalcRateSeries(); }
    TZrYCBondRates CalcSpecifyRates(const std::vector<double>& AYearPoints) override;
    void QueryData(TDateChangeStyle AStyle) override;
    void ResetData() override;
    TZrYCBondRate CalcRate(double t) const override;
    void HandleOtherCurveDataFinished(const std::string& ATradeDate, const TZrYCOTRRates& ARates);

    const TZrYCOTRRates& OTRRateSeries() const { return FOTRRateSeries; }
    // The stored series of null points the key years fill in.
    const TZrYCBondRates& StoredRateSeries() const { return FRateSeries; }
    double BaseT = 0;  // years; sent as months
    bool IsShortTerm = false;

private:
    void CalcRateSeries();

    TZrYCOTRRates FOTRRateSeries;
    TZrYCBondRates FRateSeries;
    double FStep = 0.1;
};

// Registers the four models; once at start.
void RegisterYieldCurveModels();

}  // namespace bond::yieldcurve
