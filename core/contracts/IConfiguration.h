#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"

class TZrCurrencyTable;

enum TZrProxyType : std::uint8_t { ptDirect, ptSockIV, ptSockV, ptHttp };

struct TZrProxySetting {
    bool FEnabled = false;
    bool FUsingIESetting = false;  // use the desktop's proxy settings
    TZrProxyType FProxyType = ptDirect;
    std::string FProxyServerAddress;
    std::int32_t FProxyServerPort = 0;
    std::string FUserName;
    std::string FPassword;
    std::string FDomain;
};

struct TZrUpgradeSetting {
    bool FIsDownloadExecutables = false;
    bool FIsReloadAfterUpgraded = false;
    bool FIsAutoUpgradeWithoutPrompt = false;
    bool FIsNeverUpgrade = false;
};

enum TZrConfigType : std::uint8_t { ctProxy, ctUpgrade, ctLayout, ctStyle, ctOther };
// A set of TZrConfigType, bit i = value i.
using TZrConfigTypeSet = std::uint8_t;

// Layout and style settings of the configuration; the shell implements them.
class ZR_INTERFACE IZrLayoutSetting : public virtual IZrUnknown {};
class ZR_INTERFACE IZrStyleSetting : public virtual IZrUnknown {};

class ZR_INTERFACE IZrConfiguration : public virtual IZrUnknown {
public:
    // The interface language, "CHS" for Chinese.
    virtual std::string GetLocale() = 0;
    virtual TZrProxySetting GetProxySetting() = 0;
    virtual void SetProxySetting(const TZrProxySetting& AValue) = 0;
    virtual TZrUpgradeSetting GetUpgradeSetting() = 0;
    virtual void SetUpgradeSetting(const TZrUpgradeSetting& AValue) = 0;
    virtual ZrPtr<IZrLayoutSetting> GetLayoutSetting() = 0;
    virtual ZrPtr<IZrStyleSetting> GetStyleSetting() = 0;
    // The configuration only refers to the table; its creator owns it.
    virtual TZrCurrencyTable* GetCurrencyTable() = 0;
    virtual void SetCurrencyTable(TZrCurrencyTable* AValue) = 0;
    virtual void SetupConfig(TZrConfigTypeSet AConfigTypes) = 0;
    virtual bool GetIsFullScreen() = 0;
    virtual void SetIsFullScreen(bool AValue) = 0;
};
