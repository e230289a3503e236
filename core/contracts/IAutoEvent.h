#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrWeakHandle.h"

enum TZrAutoEventType : std::uint8_t { aetStartup, aetCondition, aetExit };

// An item carries the weak handle the auto-event list keeps of it; whoever
// added it (as a rule its add-in) holds it.
class ZR_INTERFACE IZrAutoEventItem : public virtual IZrUnknown, public virtual core::WeakTarget {
public:
    virtual std::string GetName() = 0;
    virtual TZrAutoEventType GetEventType() = 0;
    virtual bool IsMatch() = 0;
    virtual void Fire() = 0;
};

// The list of automatic events. It keeps weak handles of its items: an item
// that is freed leaves the list by itself.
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
