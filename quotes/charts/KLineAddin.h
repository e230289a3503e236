#pragma once

// The K-line add-in contract: an object a K-line pane hosts to add one
// feature (a layer behind or over the bars, buttons, a request of its own)
// without the pane knowing its details, and the host side: the add-ins of a
// pane sorted by name without regard to case, created once from the pane's
// `Addins` attribute through factories registered by class name, and called
// in that order at every hook. Main thread only: add-ins run inside their
// pane's handlers, which the graphics frame checks, and the factories keep a
// platform::ThreadAffinity of their own.

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/chart/ChartLines.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {

class TKLineCycleLogic;

// What an add-in reads from and writes to its pane (the price pane, or an
// indicator pane together with its container's price pane). The panes
// implement it.
class IKLineAddinHost {
public:
    virtual double HighestValue() const = 0;
    virtual double LowestValue() const = 0;
    // Brackets a change of the pane's child controls (counted, never blocks).
    virtual void SetLockVirtualControlList(bool bLock) = 0;
    virtual const widgets::KDataArray& KLineData() const = 0;
    // Asks for one later rebuild (bNoRecalc false) or redraw of the pane.
    virtual void PostAddinRefresh(bool bNoRecalc) = 0;

protected:
    ~IKLineAddinHost() = default;
};

class TKLineAddin {
public:
    virtual ~TKLineAddin() = default;

    // ---- virtual operations, in slot order ----
    virtual std::string Name() const { return {}; }
    virtual void InitAddin() {}
    virtual bool Enabled() const { return FEnabled; }
    virtual void SetEnable(bool bEnable) { FEnabled = bEnable; }
    // The hosting pane's own range: an add-in that leaves these alone never
    // widens it.
    virtual double GetHighestValue();
    virtual double GetLowestValue();
    virtual void OnPrepareData() {}
    virtual void FireAddinRequest() {}
    virtual void RecalcAllDrawData() {}
    virtual void PaintBkgndBefore(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    virtual void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    virtual void OnInitializeShow() {}
    virtual bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse);
    // True consumes the key for the add-ins after this one and for the pane.
    virtual bool OnKeyDown(std::uint16_t CharCode, int KeyData);
    virtual bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual void OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnMouseWheel(bool bUp);
    virtual void OnChangeCode() {}
    virtual void OnSizeChange() {}
    virtual void OnKLineCycleViewChange() {}

    // ---- context, handed over by the pane ----
    // The price pane (none when an indicator pane has no container).
    void SetGPKLine(IKLineAddinHost* pane) { m_gpKLine = pane; }
    // The hosting indicator pane; none on the price pane.
    void SetGPKLineIndex(IKLineAddinHost* pane) { m_gpKLineIndex = pane; }
    void SetHasData(bool b) { FHasData = b; }
    void SetVCKLine(const TKLineCycleLogic* vc) { FVCKLine = vc; }

    IKLineAddinHost* GPKLine() const { return m_gpKLine; }
    IKLineAddinHost* GPKLineIndex() const { return m_gpKLineIndex; }
    // The pane the add-in lives on.
    IKLineAddinHost* ParentControl() const { return m_gpKLineIndex ? m_gpKLineIndex : m_gpKLine; }
    const TKLineCycleLogic* VCKLine() const { return FVCKLine; }
    // A price pane and a data object are set: the data hooks may run.
    bool HadSetData() const { return m_gpKLine != nullptr && FHasData; }
    void SetLockVirtualControlList(bool bLock);
    widgets::KDataArray KLineData() const;
    double HighestValue() { return GetHighestValue(); }
    double LowestValue() { return GetLowestValue(); }
    void Refresh(bool bNoRecalc);

private:
    IKLineAddinHost* m_gpKLine = nullptr;
    IKLineAddinHost* m_gpKLineIndex = nullptr;
    const TKLineCycleLogic* FVCKLine = nullptr;
    bool FHasData = false;
    bool FEnabled = true;
};

// Add-in factories by class name; the add-in module registers its classes.
class TKLineAddinFactories {
public:
    using Factory = std::function<std::unique_ptr<TKLineAddin>()>;
    void Register(const std::string& className, Factory factory);
    // None for a name without a factory.
    std::unique_ptr<TKLineAddin> Create(std::string_view className) const;

private:
    std::map<std::string, Factory, std::less<>> m_factories;
    platform::ThreadAffinity FThread;
};

// The class names an `Addins` attribute may ask for, in creation order.
const std::vector<std::string>& KnownAddinClassNames();

// A pane's add-ins, sorted by name without regard to case; owns them.
class TKLineAddinList {
public:
    // Runs after every registration and once more after an `Addins` list.
    std::function<void()> InitAddinData;

    // False, freeing the offered object, when the name is present already.
    bool RegisterAddin(const std::string& strAddinName, std::unique_ptr<TKLineAddin> addin);
    bool UnRegisterAddin(std::string_view strAddinName);
    TKLineAddin* GetAddinByName(std::string_view strAddinName) const;
    bool IsAddinExist(std::string_view strAddinName) const { return GetAddinByName(strAddinName) != nullptr; }

    // The `Addins` attribute: only the first non-empty value counts.
    const std::string& Addins() const { return FAddins; }
    void SetAddins(const std::string& value, const TKLineAddinFactories* factories);

    int Count() const { return static_cast<int>(m_items.size()); }
    // In name order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& e : m_items)
            f(*e.Addin);
    }
    // In name order, only add-ins that hold their data.
    template <class F>
    void ForEachReady(F&& f) const {
        for (const auto& e : m_items)
            if (e.Addin->HadSetData())
                f(*e.Addin);
    }
    // Asks each add-in in order; true when one consumed the key.
    bool KeyDown(std::uint16_t CharCode, int KeyData) const;

private:
    struct Entry {
        std::string Name;
        std::unique_ptr<TKLineAddin> Addin;
    };
    std::vector<Entry>::const_iterator Find(std::string_view name) const;

    std::vector<Entry> m_items;
    std::string FAddins;
};

// The counted lock of a pane's child-control list: each true is matched by a
// false; a false without a true is ignored. While held, child repaints are
// deferred and run once when the last holder lets go. Nothing blocks.
class TVirtualControlListLock {
public:
    std::function<void()> OnRepaint;

    void Set(bool bLock);
    bool Locked() const { return m_count > 0; }
    // Repaints now, or once after the lock is released.
    void Repaint();

private:
    int m_count = 0;
    bool m_pending = false;
};

}  // namespace quotes::charts
