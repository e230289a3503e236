#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

// The window part shared by child pages and browser pages.
class ZR_INTERFACE IZrForm : public virtual IZrUnknown {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void BringToFront() = 0;
    virtual void Close() = 0;
    virtual ZrHandle GetPageHandle() = 0;
    virtual std::string GetPageCaption() = 0;
    virtual void SetPageCaption(const std::string& Value) = 0;
    virtual std::int32_t GetPageLeft() = 0;
    virtual void SetPageLeft(std::int32_t Value) = 0;
    virtual std::int32_t GetPageTop() = 0;
    virtual void SetPageTop(std::int32_t Value) = 0;
    virtual std::int32_t GetPageWidth() = 0;
    virtual void SetPageWidth(std::int32_t Value) = 0;
    virtual std::int32_t GetPageHeight() = 0;
    virtual void SetPageHeight(std::int32_t Value) = 0;
    virtual void SwitchLanguage() = 0;
};
