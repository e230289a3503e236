#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"

enum TZrAutoEventType : std::uint8_t { aetStartup, aetCondition, aetExit };

class ZR_INTERFACE IZrAutoEventItem : public virtual IZrUnknown {
public:
    virtual std::string GetName() = 0;
    virtual TZrAutoEventType GetEventType() = 0;
    virtual bool IsMatch() = 0;
    virtual void Fire() = 0;
};

// The list of automatic events; it holds its items by counted reference.
class ZR_INTERFACE IZrAutoEvent : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    virtual ZrPtr<IZrAutoEventItem> GetEvent(std::int32_t Index) = 0;
    virtual ZrPtr<IZrAutoEventItem> GetEventByName(const std::string& AName) = 0;
    // Ignored when an item of the same name (case ignored) is listed.
    virtual void Add(IZrAutoEventItem* AEvent) = 0;
    virtual void Remove(IZrAutoEventItem* AEvent) = 0;
    virtual void RemoveByName(const std::string& AName) = 0;
    virtual void RemoveByIndex(std::int32_t AIndex) = 0;
};
