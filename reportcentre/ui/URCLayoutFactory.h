#pragma once

// Layouts from form text to live widgets: the 53 layout classes made by
// name as Qt widgets, their properties set from the layout, the components
// found by name afterwards. Main thread only.

#include <QObject>
#include <QWidget>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace reportcentre::layout {
struct TDfmObject;
}

namespace reportcentre::ui {

// A layout timer's interval in milliseconds: at least 50, so that a
// server's layout cannot keep the user interface busy with its ticks.
int LayoutTimerInterval(int AMilliseconds);

// The component of a layout that carries its binding document; no visible
// part.
class TURCScript : public QObject {
public:
    explicit TURCScript(QObject* AParent = nullptr) : QObject(AParent) {}
    std::string Lines = "Root\n";
};

// A series of a layout's chart: its name in the chart's series list.
class TURCChartSeries : public QObject {
public:
    TURCChartSeries(QObject* AParent, std::string AName, std::string AClassName)
        : QObject(AParent), SeriesName(std::move(AName)), ClassName(std::move(AClassName)) {}
    std::string SeriesName;
    std::string ClassName;
};

// The live layout: the frame every control of the layout sits on, with its
// components by name.
class TURCLayoutFrame : public QWidget {
public:
    explicit TURCLayoutFrame(QWidget* AParent = nullptr);

    // The component of that name (letter case ignored), or null.
    QObject* FindComponent(std::string_view AName) const;
    // Its layout class ("TZrURCF9Grid"), or empty.
    std::string ComponentClass(std::string_view AName) const;
    // Every component in layout order.
    const std::vector<std::pair<std::string, QObject*>>& Components() const { return FOrder; }
    void AddComponent(const std::string& AName, const std::string& AClassName, QObject* AObject);

private:
    struct TEntry {
        QObject* Object;
        std::string ClassName;
    };
    std::map<std::string, TEntry> FComponents;  // upper-case name
    std::vector<std::pair<std::string, QObject*>> FOrder;

protected:
    platform::ThreadAffinity FThread;
};

// Builds the root's children into the frame and sets the root's own
// properties on it. Throws layout::EDfmError (with the line) for a class
// that is no layout class or a property the class does not have; the
// frame may then hold part of the layout, which the caller drops.
void BuildLayoutInto(TURCLayoutFrame& AFrame, const layout::TDfmObject& ARoot);

// The properties that change nothing here (the layout designer's own and
// look-only properties).
bool IsIgnoredLayoutProperty(std::string_view AName);

}  // namespace reportcentre::ui
