#pragma once

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The shared list of recommended stocks (code, recommendation page, custom
// list page) and the two 16 x 16 icons the report widgets draw in their
// recommendation and custom-list columns. One manager per process, kept in
// the shared cache under "IRecommendStockMgr". Main thread only.
namespace quotedata {

// A 16 x 16 image, rows top down, each pixel 0xAARRGGBB.
using TIcon16 = std::array<std::uint32_t, 16 * 16>;

class ZR_INTERFACE IRecommendStock : public virtual IZrUnknown {
public:
    virtual std::string GetZelmCode() = 0;
    virtual void SetZelmCode(const std::string& Value) = 0;
    virtual std::string GetRecommendURL() = 0;
    virtual void SetRecommendURL(const std::string& Value) = 0;
    virtual std::string GetCustomListURL() = 0;
    virtual void SetCustomListURL(const std::string& Value) = 0;
};

class ZR_INTERFACE IRecommendStockMgr : public virtual IZrUnknown {
public:
    virtual void AddRecommendStock(const std::string& AZelmCode, const std::string& ARecommendURL,
                                   const std::string& ACustomListURL) = 0;
    virtual void RemoveAll() = 0;
    virtual std::int32_t GetStockTotalCount() = 0;
    virtual ZrPtr<IRecommendStock> GetRecommendStockByIndex(std::uint32_t AIndex) = 0;
    virtual ZrPtr<IRecommendStock> GetRecommendStockByCode(const std::string& AZelmCode) = 0;
    virtual const TIcon16& GetCustomImage() = 0;
    virtual const TIcon16& GetRecommendImage() = 0;
};

class TRecommendStock final : public TZrRefCounted, public IRecommendStock {
public:
    std::string GetZelmCode() override { return FZelmCode; }
    void SetZelmCode(const std::string& Value) override { FZelmCode = Value; }
    std::string GetRecommendURL() override { return FRecommendURL; }
    void SetRecommendURL(const std::string& Value) override { FRecommendURL = Value; }
    std::string GetCustomListURL() override { return FCustomListURL; }
    void SetCustomListURL(const std::string& Value) override { FCustomListURL = Value; }

private:
    std::string FZelmCode, FRecommendURL, FCustomListURL;
};

class TRecommendStockMgr final : public TZrRefCounted, public IRecommendStockMgr {
public:
    TRecommendStockMgr();
    // Only a code not listed yet (compared exactly) is added; a listed one keeps its addresses.
    void AddRecommendStock(const std::string& AZelmCode, const std::string& ARecommendURL,
                           const std::string& ACustomListURL) override;
    void RemoveAll() override { m_lstStocks.clear(); }
    std::int32_t GetStockTotalCount() override { return static_cast<std::int32_t>(m_lstStocks.size()); }
    ZrPtr<IRecommendStock> GetRecommendStockByIndex(std::uint32_t AIndex) override;
    // The first entry of the code ignoring case.
    ZrPtr<IRecommendStock> GetRecommendStockByCode(const std::string& AZelmCode) override;
    const TIcon16& GetCustomImage() override { return FCustomImage; }
    const TIcon16& GetRecommendImage() override { return FRecommendImage; }

private:
    std::vector<ZrPtr<IRecommendStock>> m_lstStocks;
    TIcon16 FCustomImage{};
    TIcon16 FRecommendImage{};
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
