// Lists every layout tag with the widget class it makes and the attributes a
// layout can set on it (its published properties, with their kinds and the
// values of a new widget), for the people who write the shipped layouts:
//   WidgetCatalogue [TAG...]
// Without tags it lists every tag, the attributes all widgets share first.
#include <QApplication>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/StartupList.h"
#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetTagTable.h"

namespace {

std::string kindName(const core::rtti::TPropInfo& p) {
    using core::rtti::TTypeKind;
    switch (p.Kind) {
        case TTypeKind::tkInteger:
            return "integer";
        case TTypeKind::tkEnumeration: {
            std::string members;
            for (const std::string& m : p.EnumNames)
                members += (members.empty() ? "" : "|") + m;
            return "enum(" + members + ")";
        }
        case TTypeKind::tkFloat:
            return "float";
        case TTypeKind::tkPointer:
            return "pointer";
        default:
            return core::rtti::IsStringKind(p.Kind) ? "text" : "other";
    }
}

std::string valueText(const core::rtti::TPropInfo& p, const core::rtti::TPropValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return p.Kind == core::rtti::TTypeKind::tkEnumeration ? p.EnumName(*i) : std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v))
        return core::format::FormatFixed(*d, 6);
    if (const auto* s = std::get_if<std::string>(&v))
        return "\"" + *s + "\"";
    return "-";
}

// Attributes every widget has are listed once, under the base class.
bool listAll = false;

bool isBaseProp(const core::rtti::TPropInfo& p) {
    const core::rtti::TPublishedClass* base = core::rtti::PublishedClasses().Find("THQBaseWidget");
    return !listAll && base && base->FindProp(p.Name);
}

void describe(const std::string& tag) {
    widgets::THQBaseWidget* w = widgets::WidgetRegistry().CreateWidgetByTag(tag);
    if (!w) {
        std::printf("%s: no widget\n", tag.c_str());
        return;
    }
    const auto& registry = core::rtti::PublishedClasses();
    const core::rtti::TPublishedClass* cls = registry.ClassOf(*w);
    std::printf("%s: %s (type %d)\n", tag.c_str(), std::string(w->ClassName()).c_str(), w->GetWidgetType());
    if (cls) {
        for (const core::rtti::TPropInfo* p : cls->AllProps()) {
            if (isBaseProp(*p))
                continue;
            std::string value = "(write only)";
            if (p->Get) {
                try {
                    value = valueText(*p, p->Get(*w));
                } catch (...) {
                    value = "(unreadable alone)";
                }
            }
            std::printf("  %s %s = %s%s\n", p->Name.c_str(), kindName(*p).c_str(), value.c_str(),
                        p->Set ? "" : " (read only)");
        }
    }
    delete w;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerStartupTarsk();
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            describe(argv[i]);
        return 0;
    }
    listAll = true;
    std::printf("Every widget (THQBaseWidget):\n");
    describe("CONTAINER");
    listAll = false;
    for (const auto& row : widgets::WidgetTagTable())
        describe(row.Tag);
    return 0;
}
