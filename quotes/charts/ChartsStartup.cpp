#include "quotes/charts/ChartsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/frame/WidgetRegistry.h"

namespace quotes::charts {

void RegisterChartWidgetClasses(::widgets::TWidgetRegistry& reg) {
    reg.RegisterWidgetClass("KLINE", [] { return new TGPKLine(); });
    reg.RegisterWidgetClass("KLINECONTAINER", [] { return new TGPKLineContainer(); });
    reg.RegisterWidgetClass("KLINEINDEX", [] { return new TGPKLineIndex(); });
}

void RegisterChartPublishedClasses(core::rtti::TPublishedRegistry& reg) {
    using core::rtti::TClassBuilder;
    using B = TGPKLineBase;
    TClassBuilder<B>(reg.Register("TGPKLineBase", "THQBaseWidget"))
        .String(
            "Addins", [](const B& b) { return b.AddinsText(); }, [](B& b, const std::string& v) { b.SetAddinsText(v); })
        .String(
            "OnDbClickSwitchPage", [](const B& b) { return b.OnDbClickSwitchPage(); },
            [](B& b, const std::string& v) { b.SetOnDbClickSwitchPage(v); })
        .Boolean(
            "ClickShowDialog", [](const B& b) { return b.ClickShowDialog(); },
            [](B& b, bool v) { b.SetClickShowDialog(v); })
        .Boolean(
            "ShowRButtonMenu", [](const B& b) { return b.ShowRButtonMenu(); },
            [](B& b, bool v) { b.SetShowRButtonMenu(v); })
        .Boolean(
            "ShowConfigButton", [](const B& b) { return b.ShowConfigButton(); },
            [](B& b, bool v) { b.SetShowConfigButton(v); })
        .Boolean(
            "LockVirtualControlList", [](const B& b) { return b.ControlsLocked(); },
            [](B& b, bool v) { b.SetLockVirtualControlList(v); });

    using K = TGPKLine;
    TClassBuilder<K>(reg.Register("TGPKLine", "TGPKLineBase"))
        .Integer(
            "CycleType", [](const K& k) { return const_cast<K&>(k).CycleType(); },
            [](K& k, std::int64_t v) { k.SetCycleType(static_cast<std::int32_t>(v)); })
        .Boolean(
            "ShowMinuteCycle", [](const K& k) { return k.ShowMinuteCycle(); },
            [](K& k, bool v) { k.SetShowMinuteCycle(v); })
        .Boolean(
            "Suspention", [](const K& k) { return k.Suspention(); }, [](K& k, bool v) { k.SetSuspention(v); })
        .Integer(
            "KLineType", [](const K& k) { return k.KLineType(); },
            [](K& k, std::int64_t v) { k.SetKLineType(static_cast<int>(v)); })
        .Integer(
            "KLineCoord", [](const K& k) { return k.KLineCoord(); },
            [](K& k, std::int64_t v) { k.SetKLineCoord(static_cast<int>(v)); })
        .Boolean(
            "ShowGraduation", [](const K& k) { return k.ShowGraduation(); },
            [](K& k, bool v) { k.SetShowGraduation(v); })
        .Integer(
            "MaxMANumber", [](const K& k) { return k.MaxMANumber(); },
            [](K& k, std::int64_t v) { k.SetMaxMANumber(static_cast<int>(v)); })
        .Integer(
            "MAGroup", [](const K& k) { return k.MAGroup(); },
            [](K& k, std::int64_t v) { k.SetMAGroup(static_cast<std::int32_t>(v)); })
        .Boolean(
            "ShowMA", [](const K& k) { return k.IsShowMA(); }, [](K& k, bool v) { k.ShowMA(v, true); })
        .Integer(
            "IndexGlyphCount", [](const K& k) { return const_cast<K&>(k).IndexGlyphCount(); },
            [](K& k, std::int64_t v) { k.SetIndexGlyphCount(static_cast<int>(v)); })
        .String(
            "CustomizeMA", [](const K&) { return std::string(); },
            [](K& k, const std::string& v) { k.SetCustomizeMAByStr(v); });
    RegisterKLineLayoutAttributes(reg);

    using I = TGPKLineIndex;
    TClassBuilder<I>(reg.Register("TGPKLineIndex", "TGPKLineBase"))
        .Integer(
            "IndexType", [](const I& i) { return i.IndexType(); },
            [](I& i, std::int64_t v) { i.SetIndexType(static_cast<std::int32_t>(v)); })
        .Boolean(
            "LockIndex", [](const I& i) { return i.LockIndex(); }, [](I& i, bool v) { i.SetLockIndex(v); })
        .Float(
            "HighestValue", [](const I& i) { return i.HighestValue(); }, [](I& i, double v) { i.SetHighestValue(v); })
        .Float(
            "LowestValue", [](const I& i) { return i.LowestValue(); }, [](I& i, double v) { i.SetLowestValue(v); })
        .String(
            "AttachKLine", [](const I& i) { return i.AttachKLine(); },
            [](I& i, const std::string& v) { i.SetAttachKLine(v); })
        .String("StartDate", [](const I& i) { return i.StartDate(); })
        .String("EndDate", [](const I& i) { return i.EndDate(); })
        .Boolean(
            "IsDoF5Action", [](const I& i) { return i.IsDoF5Action(); }, [](I& i, bool v) { i.SetIsDoF5Action(v); })
        .Boolean(
            "IsShowHelpBtn", [](const I& i) { return i.IsShowHelpBtn(); }, [](I& i, bool v) { i.SetIsShowHelpBtn(v); })
        .String(
            "NoUse", [](const I& i) { return i.NoUse(); }, [](I& i, const std::string& v) { i.SetNoUse(v); });

    reg.Register("TGPKLineContainer", "TMouseTrackContainer");
}

}  // namespace quotes::charts

void registerStartupCharts() {
    static const bool once = [] {
        quotes::charts::RegisterChartPublishedClasses(core::rtti::PublishedClasses());
        quotes::charts::RegisterChartWidgetClasses(::widgets::WidgetRegistry());
        return true;
    }();
    (void)once;
}
