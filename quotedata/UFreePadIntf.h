#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"

class QWidget;

// The types that the quote pages' graphics frames and the pad workspace
// exchange: the code cell linked widgets pass on, the page reference, screen
// resolutions, component names and the layout record of one floating
// component.
namespace quotedata {

constexpr std::size_t kCodeDataChars = 51;  // UTF-16 units with the terminating zero

// A security code and/or a sector name, stored by value and copied whole.
struct CodeData {
    std::int32_t t;  // bit 0: a code is set, bit 1: a sector name is set
    char16_t FZelmCode[kCodeDataChars];
    char16_t FSectorName[kCodeDataChars];

    // The text up to the terminating zero.
    std::string GetZelmCode() const;
    std::string GetSectorName() const;
    // Copies a text of at most 50 UTF-16 units; a longer one is ignored and
    // the field keeps its value. The flags are not changed.
    void SetZelmCode(std::string_view AText);
    void SetSectorName(std::string_view AText);
    // Flags 0 and both texts zeroed.
    void Clear();
};
static_assert(sizeof(CodeData) == 208, "the code cell is 208 bytes");

// Equal flags and equal set parts; two cells without flags are not equal.
bool Equal(const CodeData& a, const CodeData& b);
bool NotEqual(const CodeData& a, const CodeData& b);

struct PageData {
    std::string strPageGroup;
    std::string strPageID;
};

struct TResolution {
    std::int32_t nScreenID = 0;
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;
};

struct TComponentNameID {
    std::string Name;
    std::string GUID;
};

enum TComponentsType : std::uint8_t { fctNormal, fctTechanalyze };

class ZR_INTERFACE IComponentsLayoutInfo : public virtual IZrUnknown {
public:
    virtual std::string GetComponentName() = 0;
    virtual void SetComponentName(const std::string& Value) = 0;
    virtual std::string GetGUID() = 0;
    virtual void SetGUID(const std::string& Value) = 0;
    virtual QWidget* GetComposite() = 0;
    virtual void SetComposite(QWidget* Value) = 0;
    virtual std::int32_t GetScreenID() = 0;
    virtual void SetScreenID(std::int32_t Value) = 0;
    virtual std::int32_t GetFlags() = 0;
    virtual void SetFlags(std::int32_t Value) = 0;
    virtual std::int32_t GetShowCmd() = 0;
    virtual void SetShowCmd(std::int32_t Value) = 0;
    virtual std::int32_t GetRelateX() = 0;
    virtual void SetRelateX(std::int32_t Value) = 0;
    virtual std::int32_t GetRelateY() = 0;
    virtual void SetRelateY(std::int32_t Value) = 0;
    virtual std::int32_t GetWidth() = 0;
    virtual void SetWidth(std::int32_t Value) = 0;
    virtual std::int32_t GetHeight() = 0;
    virtual void SetHeight(std::int32_t Value) = 0;
    virtual std::string GetShortKey() = 0;
    virtual void SetShortKey(const std::string& Value) = 0;
    virtual CodeData GetCode() = 0;
    virtual void SetCode(const CodeData& Value) = 0;
    virtual PageData GetPage() = 0;
    virtual void SetPage(const PageData& Value) = 0;
};

// The layout of one floating component: plain fields, each getter returns
// its field and each setter stores it. The composite form is not owned.
class TComponentsLayoutInfo : public TZrRefCounted, public IComponentsLayoutInfo {
public:
    TComponentsLayoutInfo();
    std::string GetComponentName() override { return FComponentName; }
    void SetComponentName(const std::string& Value) override { FComponentName = Value; }
    std::string GetGUID() override { return FGUID; }
    void SetGUID(const std::string& Value) override { FGUID = Value; }
    QWidget* GetComposite() override { return FComposite; }
    void SetComposite(QWidget* Value) override { FComposite = Value; }
    std::int32_t GetScreenID() override { return FScreenID; }
    void SetScreenID(std::int32_t Value) override { FScreenID = Value; }
    std::int32_t GetFlags() override { return FFlags; }
    void SetFlags(std::int32_t Value) override { FFlags = Value; }
    std::int32_t GetShowCmd() override { return FShowCmd; }
    void SetShowCmd(std::int32_t Value) override { FShowCmd = Value; }
    std::int32_t GetRelateX() override { return FRelateX; }
    void SetRelateX(std::int32_t Value) override { FRelateX = Value; }
    std::int32_t GetRelateY() override { return FRelateY; }
    void SetRelateY(std::int32_t Value) override { FRelateY = Value; }
    std::int32_t GetWidth() override { return FWidth; }
    void SetWidth(std::int32_t Value) override { FWidth = Value; }
    std::int32_t GetHeight() override { return FHeight; }
    void SetHeight(std::int32_t Value) override { FHeight = Value; }
    std::string GetShortKey() override { return FShortKey; }
    void SetShortKey(const std::string& Value) override { FShortKey = Value; }
    CodeData GetCode() override { return FCodeData; }
    void SetCode(const CodeData& Value) override { FCodeData = Value; }
    PageData GetPage() override { return FPageData; }
    void SetPage(const PageData& Value) override { FPageData = Value; }

private:
    std::string FComponentName;
    std::string FGUID;
    QWidget* FComposite = nullptr;
    std::int32_t FScreenID = 0;
    std::int32_t FFlags = 0;
    std::int32_t FShowCmd = 0;
    std::int32_t FRelateX = 0;
    std::int32_t FRelateY = 0;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    std::string FShortKey;
    CodeData FCodeData;
    PageData FPageData;
};

}  // namespace quotedata
