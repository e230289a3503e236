#pragma once

// The indicator lines of an indicator pane: polylines, dotted polylines,
// volume bars, bars from a base line, filled bars, circles, OHLC bars,
// tower bars, candlesticks with signal letters and buy/sell letters. A line
// holds the pixel data the pane prepared for the bars now visible, draws it
// on the canvas it is given and answers hit tests. Every line draws and
// hits at most the entries its arrays hold, whatever CycleCount says; pens,
// brushes and colours come from the scheme at paint time. Not synchronised:
// one thread at a time, their pane's.

#include "widgets/chart/ChartLines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace widgets {

// One parameter of a line: shown in the pane's title when AsShowValue.
struct TIndexParam {
    using TValue = std::variant<std::int32_t, std::uint16_t, double>;
    std::string Name;
    std::uint32_t ID = 0;
    TValue Value = std::int32_t(0);
    bool AsShowValue = true;
};

// A buy/sell signal at a bar: its pixels and the signal code.
struct TBSData {
    int XPos = 0;
    int nHigh = 0;
    int nLow = 0;
    double bsType = 0;
};
using BSDataArray = std::vector<TBSData>;

class TIndexKLine : public TLine {
public:
    explicit TIndexKLine(TGraphicsObject* AOwner) : TLine(AOwner), m_owner(AOwner) {}

    std::uint32_t LineType = 0;
    std::uint32_t DrawType = 0;
    gfx::Color LineColor = 0;
    int StartCycle = 0;
    int CycleCount = 0;
    std::string Name;
    bool IsDrawRiseRange = false;
    std::string SecurityId;
    gfx::Rect m_rcGlyph;
    int m_nKLineWidth = 0;
    std::vector<int> m_SubscribeIndexArray;
    const KDataArray* m_klinedata = nullptr;
    std::vector<TIndexParam> m_lstParams;
    CArray<int> m_data{true};
    CArray<TCircleData> m_circle{true};
    CArray<TAmericaData> m_america{true};
    CArray<TMACDBarData> m_macdbar{true};
    CArray<TTWRData> m_twr{true};
    KDataArray m_candle;
    int m_nValidStartCycle = 0;
    bool m_bShowName = true;

    // Empties the five data arrays (the pane switches indicators).
    void ResetData();

protected:
    // The bars both the array and CycleCount cover.
    template <class T>
    int Bars(const CArray<T>& a) const {
        return std::max(0, std::min(CycleCount, a.Count()));
    }
    const KDataArray* Klines() const { return m_klinedata; }
    int KlineCount() const { return m_klinedata ? static_cast<int>(m_klinedata->size()) : 0; }
    const TKLineData& Kline(int i) const { return (*m_klinedata)[static_cast<std::size_t>(i)]; }

    TGraphicsObject* m_owner;
};

class TIndexNormalLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

protected:
    virtual gfx::PenStyle Style() const { return gfx::PenStyle::Solid; }
};

class TIndexDotLine : public TIndexNormalLine {
public:
    using TIndexNormalLine::TIndexNormalLine;

protected:
    gfx::PenStyle Style() const override { return gfx::PenStyle::Dot; }
};

class TIndexVolumeLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

private:
    int Count() const;
};

class TIndexTWRLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;
};

class TIndexBarLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;
    int m_nPenWidth = 1;

protected:
    gfx::Color BarColor(double value) const;
};

class TIndexBar2Line : public TIndexBarLine {
public:
    using TIndexBarLine::TIndexBarLine;
    void Draw(gfx::Canvas& dc) override;
};

class TIndexCircleLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

private:
    std::unique_ptr<TCircleLine> Temp() const;
};

class TIndexAmericaLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

private:
    std::unique_ptr<TAmericanLine> Temp() const;
};

class TIndexCandleLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

private:
    std::unique_ptr<TKLine> Temp() const;
};

class TIndexBSLine : public TIndexKLine {
public:
    using TIndexKLine::TIndexKLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point) const override { return false; }

    void AddIndex(int AIndex) { m_IndexList.push_back(AIndex); }
    void DelIndex(int AIndex);
    const std::vector<int>& IndexList() const { return m_IndexList; }
    BSDataArray& BSData() { return m_bsData; }
    // Above 0: that many zeroed signals; otherwise the old ones stay.
    void SetBSDataLength(int ALength);
    // The letter heights the signals of a code need above (AIsHigh) or
    // below the bar.
    static double GetBSTextHight(bool AIsHigh, double ABSType);
    // The letter's height, measured on the canvas with the font of the
    // current bar width.
    int YOff(gfx::Canvas& dc);
    double Highest = 0;
    double Lowest = 0;

    // A letter to draw: 0 close, 1 buy, 2 sell colour.
    struct TLetter {
        const char* text;
        int colour;
        int y;
    };
    // The letters of a code at a bar for letters h pixels high.
    static std::vector<TLetter> Letters(double bsType, int nHigh, int nLow, int h);

private:
    void Measure(gfx::Canvas& dc);

    std::vector<int> m_IndexList;
    BSDataArray m_bsData;
    int m_xOff = 0;
    int m_YOff = 0;
};

}  // namespace widgets
