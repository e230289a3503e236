#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The transfer rate a file frame shows, in kilobytes a second: measured
// between reports at least 500 ms apart, and 0 once no report came for the
// timer's 2 s. The clock and the timer are the caller's (the frame's timer
// calls Tick), so the meter runs on one thread and holds no timer itself.
namespace im {

class TIMFileRateMeter {
public:
    static constexpr std::int64_t kMinGapMs = 500;
    static constexpr std::int64_t kStallMs = 2000;

    std::function<void(double)> OnUpdateRate;

    // Starts measuring from now and no bytes.
    void BeginWork(std::int64_t ANowMs);
    bool IsWorking() const { return FWorking; }
    // Bytes so far.
    void UpdateFileRate(std::uint64_t ABytes, std::int64_t ANowMs);
    // The timer's tick, every 2 s while working.
    void Tick(std::int64_t ANowMs);
    double CurrentRate() const { return FCurrentRate; }

private:
    bool FWorking = false;
    std::int64_t FLastTime = 0;
    double FLastSize = 0;
    double FCurrentRate = 0;
};

// "12.5KB/s", with grouping ("1,024.0KB/s").
std::string RateText(double ARate);
// The rate's colour as 0x00BBGGRR: red below 10, blue above 80, else black.
std::uint32_t RateColour(double ARate);
// "0.500M / 20.000M": the amount so far and the size, in megabytes.
std::string SizeText(std::uint64_t ABytes, std::uint64_t ASize);

}  // namespace im
