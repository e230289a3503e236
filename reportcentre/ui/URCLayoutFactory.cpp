/*
 * Turns a parsed layout description into live Qt widgets, timers and scripts inside a
 * TURCLayoutFrame. BuildLayoutInto applies the root's properties, then BuildChildren walks the
 * tree depth first: it looks a class name up in the LayoutClasses table, creates the object,
 * registers it with the frame by name and passes its properties through ApplyProperties. A
 * property is offered to the class's own setter, then to the setter for visual controls, then to
 * the ignore list; one that none of them takes ends the build with an EDfmError carrying its line.
 * Docking, visibility and timer switches are first recorded as dynamic properties on the objects
 * and acted on later, once the children or the whole tree exist. The table is built once and
 * shared by later builds.
 */
#include "reportcentre/ui/URCLayoutFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "Components/tzmchart/uZrZMChartClass.h"
#include "Components/tzmchart/ui/TZMChart.h"
#include "core/rtti/PublishedClass.h"
#include "core/ui/OutsideText.h"
#include "platform/gfx/ColorNames.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCLayoutLook.h"
#include "reportcentre/ui/URCLayoutValues.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui {

using layout::EDfmError;
using layout::TDfmObject;
using layout::TDfmProperty;
using layout::TDfmValue;

namespace {

// Properties read without an error where nothing takes them: on controls
// the look and manners among them are applied first (SetControlLook); the
// grids' columns and bands, chart series and components without a visible
// part take none of them; and some have no meaning on this desktop at all
// (3-D borders, designer sizes and offsets, input-method editors, help
// contexts, double buffering; Qt passes a parent's font and palette on by
// itself, so the Parent* switches need nothing either).
constexpr std::array<const char*, 48> kIgnoredLayoutProperties = {
    "Ctl3D",
    "ParentCtl3D",
    "ParentFont",
    "ParentColor",
    "ParentShowHint",
    "ParentBiDiMode",
    "ParentBackground",
    "TabOrder",
    "TabStop",
    "ExplicitLeft",
    "ExplicitTop",
    "ExplicitWidth",
    "ExplicitHeight",
    "PixelsPerInch",
    "TextHeight",
    "OldCreateOrder",
    "DesignSize",
    "Font.Charset",
    "Font.Color",
    "Font.Height",
    "Font.Name",
    "Font.Style",
    "Font.Size",
    "Color",
    "BevelOuter",
    "BevelInner",
    "BevelKind",
    "BevelWidth",
    "BorderStyle",
    "BorderWidth",
    "ClientHeight",
    "ClientWidth",
    "Anchors",
    "AutoSize",
    "Transparent",
    "Layout",
    "Alignment",
    "ShowHint",
    "ImeName",
    "ImeMode",
    "Constraints.MinHeight",
    "Constraints.MinWidth",
    "Constraints.MaxHeight",
    "Constraints.MaxWidth",
    "WordWrap",
    "Cursor",
    "HelpContext",
    "DoubleBuffered",
};

// Whether a layout's timer runs once the layout is built.
constexpr const char* kTimerEnabled = "urcEnabled";

// A layout control's docking to a side of its parent, kept on the widget.
enum class TLayoutAlign { None, Top, Bottom, Left, Right, Client };
// Written by SetControlProperty and read by BuildChildren and TLayoutAlignFilter. The mere
// presence of a valid value marks a child as docked, so an undocked control must have no value
// here rather than a stored None.
constexpr const char* kAlignProperty = "urcAlign";

// Lays the aligned children out whenever their parent changes size:
// top and bottom first, then left and right, the client child in what is
// left, each group in creation order.
class TLayoutAlignFilter : public QObject {
public:
    using QObject::QObject;
    // Cuts strips off a shrinking free rectangle. In a 200 by 100 parent, a top child 20 high gets
    // (0,0) 200x20, a left child 50 wide then gets (0,20) 50x80, and the client child is left with
    // (50,20) 150x80. Top and bottom children keep their own height, left and right ones their own
    // width; several client children would share the same rectangle.
    static void Apply(QWidget& AParent) {
        QRect free = AParent.contentsRect();
        std::vector<std::pair<QWidget*, TLayoutAlign>> aligned;
        for (QObject* o : AParent.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Children without the marker keep the position the layout gave them and take nothing
            // from the free space.
            if (!w || !w->property(kAlignProperty).isValid())
                continue;
            aligned.emplace_back(w, static_cast<TLayoutAlign>(w->property(kAlignProperty).toInt()));
        }
        // The pass order decides who owns the corners: top and bottom strips span the full width,
        // and the side strips fit between them. Within a pass the order of the parent's child list
        // holds, so of two top children the one created first sits higher.
        for (TLayoutAlign pass :
             {TLayoutAlign::Top, TLayoutAlign::Bottom, TLayoutAlign::Left, TLayoutAlign::Right, TLayoutAlign::Client}) {
            for (auto& [w, align] : aligned) {
                // A hidden child takes no strip, so its neighbours close up over it at the next
                // run.
                if (align != pass || w->isHidden())
                    continue;
                switch (align) {
                    case TLayoutAlign::Top:
                        w->setGeometry(free.left(), free.top(), free.width(), w->height());
                        free.setTop(free.top() + w->height());
                        break;
                    case TLayoutAlign::Bottom:
                        // QRect::bottom() is the last row inside the rectangle, not the one after
                        // it, hence the + 1. With rows 0 to 99 free and a child 20 high, the child
                        // starts at 80 and the free bottom becomes 79.
                        w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height());
                        free.setBottom(free.bottom() - w->height());
                        break;
                    case TLayoutAlign::Left:
                        w->setGeometry(free.left(), free.top(), w->width(), free.height());
                        free.setLeft(free.left() + w->width());
                        break;
                    case TLayoutAlign::Right:
                        // The same inclusive edge as for the bottom: with columns 0 to 199 free
                        // and a child 30 wide, the child starts at 170 and the free right edge
                        // becomes 169.
                        w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), free.height());
                        free.setRight(free.right() - w->width());
                        break;
                    case TLayoutAlign::Client:
                        w->setGeometry(free);
                        break;
                    case TLayoutAlign::None:
                        break;
                }
            }
        }
    }

protected:
    // Apply resizes the children, not the watched parent, so it does not set this filter off again
    // for the same widget. A docked child that has docked children of its own gets its own resize
    // event, and so the arrangement spreads downwards.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::LayoutRequest)
            if (auto* w = qobject_cast<QWidget*>(AWatched))
                Apply(*w);
        // The event is only observed; returning true would keep the parent from handling its own
        // resize.
        return false;
    }
};

// Installs at most one filter on a parent however often it is called; a second one would repeat
// the same arrangement on each resize. The parent owns the filter, so both go together.
void WatchAligns(QWidget& AParent) {
    // A marker, not findChild: the filter class has no meta-object of its own.
    if (AParent.property("urcAlignWatched").toBool())
        return;
    AParent.setProperty("urcAlignWatched", true);
    AParent.installEventFilter(new TLayoutAlignFilter(&AParent));
}

// Reads the alignment by name, ignoring ASCII case. An unknown name ends in BadLayoutValue, which
// must not return, since no value follows it.
TLayoutAlign LayoutAlign(const TDfmProperty& AProp) {
    static constexpr std::array<std::pair<const char*, TLayoutAlign>, 6> kAligns = {{
        {"alNone", TLayoutAlign::None},
        {"alTop", TLayoutAlign::Top},
        {"alBottom", TLayoutAlign::Bottom},
        {"alLeft", TLayoutAlign::Left},
        {"alRight", TLayoutAlign::Right},
        {"alClient", TLayoutAlign::Client},
    }};
    const std::string text = LayoutText(AProp).toStdString();
    for (const auto& [name, align] : kAligns)
        if (platform::text::asciiEqualNoCase(name, text))
            return align;
    BadLayoutValue(AProp, "an alignment");
}

// The report columns of a data grid: one per collection item, with its
// caption, width and display format.
void SetURCGridColumns(TZrURCF9Grid& AGrid, const TDfmProperty& AProp) {
    // Columns are appended to whatever the grid already holds. They go in one at a time while
    // reading, so an error in a later item leaves the earlier ones in the grid; the exception is
    // what tells the caller that the build failed.
    if (AProp.Value.FKind != TDfmValue::Kind::Collection)
        BadLayoutValue(AProp, "a collection");
    for (const layout::TDfmCollectionItem& item : AProp.Value.Collection) {
        // The column is added before its properties are read, so an item without properties still
        // makes a column, with the grid's own defaults.
        TZrURCF9Column* column = AGrid.AddURCColumn("");
        for (const TDfmProperty& p : item.Props) {
            if (platform::text::asciiEqualNoCase(p.Name, "Caption"))
                column->Caption = LayoutText(p).toStdString();
            else if (platform::text::asciiEqualNoCase(p.Name, "Width"))
                column->SetWidth(std::max(0, LayoutInt(p)));
            else if (platform::text::asciiEqualNoCase(p.Name, "Format"))
                column->Format = LayoutText(p).toStdString();
            else if (!IsIgnoredLayoutProperty(p.Name))
                throw EDfmError(p.Line, "Error reading Columns." + p.Name + ": Property " + p.Name + " does not exist");
        }
    }
}

// The bands of a report grid, each with its caption, fixed flag and
// columns (caption, report column name, width, format, kind).
void SetURCReportGridBands(TZrURCReportGrid& AGrid, const TDfmProperty& AProp) {
    // Works like SetURCGridColumns one level deeper: bands are appended, and the columns are added
    // to the band just made. Properties on the ignore list are passed over at both levels, and any
    // other unknown one stops the load with its own line.
    if (AProp.Value.FKind != TDfmValue::Kind::Collection)
        BadLayoutValue(AProp, "a collection");
    // The column kinds a layout may name; the comparison below ignores ASCII case.
    static constexpr std::array<std::pair<const char*, TZrColumnType>, 4> kKinds = {{
        {"wctData", wctData},
        {"wctSeqNo", wctSeqNo},
        {"wctZelmCode", wctZelmCode},
        {"wctURL", wctURL},
    }};
    for (const layout::TDfmCollectionItem& item : AProp.Value.Collection) {
        TZrGridBand& band = AGrid.AddBand();
        for (const TDfmProperty& p : item.Props) {
            if (platform::text::asciiEqualNoCase(p.Name, "Caption"))
                band.Caption = LayoutText(p).toStdString();
            else if (platform::text::asciiEqualNoCase(p.Name, "Fixed"))
                band.Fixed = LayoutBool(p);
            else if (platform::text::asciiEqualNoCase(p.Name, "Columns") &&
                     p.Value.FKind == TDfmValue::Kind::Collection) {
                // This branch is entered just for a collection. A Columns property with another
                // kind of value falls through to the error at the end of the chain.
                for (const layout::TDfmCollectionItem& c : p.Value.Collection) {
                    // The reference is used within this turn of the loop only, before the next
                    // AddColumn on the band, so it does not matter whether the band moves its
                    // columns when it grows.
                    TZrGridColumn& column = band.AddColumn();
                    for (const TDfmProperty& q : c.Props) {
                        if (platform::text::asciiEqualNoCase(q.Name, "Caption"))
                            column.Caption = LayoutText(q).toStdString();
                        else if (platform::text::asciiEqualNoCase(q.Name, "ColumnName"))
                            column.ColumnName = LayoutText(q).toStdString();
                        else if (platform::text::asciiEqualNoCase(q.Name, "Width"))
                            column.Width = std::max(0, LayoutInt(q));
                        else if (platform::text::asciiEqualNoCase(q.Name, "DataFormat"))
                            column.DataFormat = LayoutText(q).toStdString();
                        else if (platform::text::asciiEqualNoCase(q.Name, "ColumnType")) {
                            const std::string kind = LayoutText(q).toStdString();
                            const auto* k = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& e) {
                                return platform::text::asciiEqualNoCase(e.first, kind);
                            });
                            // An unknown kind is refused rather than read as plain data, so a
                            // misspelt name shows up at load time with its line.
                            if (k == kKinds.end())
                                BadLayoutValue(q, "a column kind");
                            column.SetColumnType(k->second);
                        } else if (!IsIgnoredLayoutProperty(q.Name))
                            throw EDfmError(q.Line, "Error reading Bands.Columns." + q.Name + ": Property " + q.Name +
                                                        " does not exist");
                    }
                }
            } else if (!IsIgnoredLayoutProperty(p.Name))
                throw EDfmError(p.Line, "Error reading Bands." + p.Name + ": Property " + p.Name + " does not exist");
        }
    }
}

// --- the classes -------------------------------------------------------------------

// One class's own properties; false when the class has none of that name.
using TPropertySetter = std::function<bool(QObject&, const TDfmProperty&)>;

// One entry of the class table: how to make the object and how to set what is particular to it.
// The entry holds no state of any one object, so the same entry serves all objects of its class.
struct TLayoutClass {
    // Null parent widget for non-visual components.
    std::function<QObject*(QWidget* AParent)> Create;
    // May be empty, as for TBevel; ApplyProperties then goes straight on to the common control
    // properties.
    TPropertySetter SetProperty;
    // False for timers and scripts: they are created without a parent, handed to the frame,
    // skipped by SetControlProperty and not allowed to have children.
    bool Visual = true;
};

// Property names compare without regard to ASCII case, so "caption" and "Caption" are the same
// property.
bool Is(const TDfmProperty& AProp, std::string_view AName) {
    return platform::text::asciiEqualNoCase(AProp.Name, AName);
}

// Uses dynamic_cast, so it also works for classes that declare no Qt meta-object, for which
// qobject_cast is no use. The result is null for another type. The setters in the class table use
// it without a test, because the table pairs each of them with a creator of that very type; keep
// the two in step when changing an entry.
template <class W>
W* As(QObject& AObject) {
    auto* w = dynamic_cast<W*>(&AObject);
    return w;
}

// Takes Caption and Text alike and puts the value where the widget shows it. The return value says
// that the name was recognised, not that something on screen changed.
bool SetCaptionOf(QObject& AObject, const TDfmProperty& AProp) {
    if (!Is(AProp, "Caption") && !Is(AProp, "Text"))
        return false;
    const QString text = LayoutText(AProp);
    // A layout is a server's: its captions are shown as written.
    if (auto* w = As<QLabel>(AObject))
        core::ui::SetOutsideText(w, text);
    else if (auto* b = As<QAbstractButton>(AObject))
        b->setText(text);
    else if (auto* g = As<QGroupBox>(AObject))
        g->setTitle(text);
    else if (auto* e = As<QLineEdit>(AObject))
        e->setText(text);
    else if (auto* w2 = As<QWidget>(AObject))
        w2->setWindowTitle(text);
    return true;
}

TPropertySetter CaptionSetter() { return SetCaptionOf; }

// --- the chart's published settings ------------------------------------------------

const core::rtti::TPublishedRegistry& ChartProperties() {
    // The static makes the registration run once, at the first use of the chart's properties; the
    // comma expression merely gives it a value to hold. Asking the registry before this would find
    // no chart settings.
    static const bool registered = (tzmchart::registerStartupTzmchart(), true);
    (void)registered;
    return core::rtti::PublishedClasses();
}

// One part of a chart font ("LegendFont.Height = -12") as the font text the
// chart's property takes: "name,size,charset,colour,bold", the parts left
// empty keeping the font's own.
std::string ChartFontPart(std::string_view APart, const TDfmProperty& AProp) {
    // The number of leading commas picks the field: ",9" sets the size, ",,134" the character set,
    // ",,,255" the colour. A layout therefore builds up a font over several properties without one
    // undoing another.
    if (platform::text::asciiEqualNoCase(APart, "Name"))
        return LayoutText(AProp).toStdString();
    if (platform::text::asciiEqualNoCase(APart, "Size"))
        return "," + std::to_string(std::clamp(LayoutInt(AProp), 1, 1000));
    if (platform::text::asciiEqualNoCase(APart, "Height")) {
        // Negative heights are character heights in pixels at 96 dots an inch.
        const int pixels = std::clamp(std::abs(LayoutInt(AProp)), 1, 1000);
        // Converts pixels to points (72 to the inch), adding half the divisor to round to the
        // nearest. A height of -12 gives (864 + 48) / 96 = 9; -13 gives (936 + 48) / 96 = 10, from
        // 9.75. The sign is dropped first, so 12 and -12 give the same size.
        return "," + std::to_string(std::max(1, (pixels * 72 + 48) / 96));
    }
    if (platform::text::asciiEqualNoCase(APart, "Charset")) {
        static constexpr std::array<std::pair<const char*, int>, 3> kCharsets = {
            {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"GB2312_CHARSET", 134}}};
        // An identifier must be one of the three names above, or the value is refused. A number is
        // taken as it is, held within 0 to 255.
        if (AProp.Value.FKind == TDfmValue::Kind::Ident) {
            for (const auto& [name, code] : kCharsets)
                if (platform::text::asciiEqualNoCase(name, AProp.Value.Text))
                    return ",," + std::to_string(code);
            BadLayoutValue(AProp, "a character set");
        }
        return ",," + std::to_string(std::clamp(LayoutInt(AProp), 0, 255));
    }
    if (platform::text::asciiEqualNoCase(APart, "Color"))
        return ",,," + std::to_string(LayoutColour(AProp));
    if (platform::text::asciiEqualNoCase(APart, "Style")) {
        // Bold is the one style the font text can carry, so the others in the set are dropped.
        // [fsBold, fsItalic] gives ",,,,1", and an empty set gives ",,,,0", which switches bold
        // off rather than leaving it as it was.
        if (AProp.Value.FKind != TDfmValue::Kind::Set)
            BadLayoutValue(AProp, "a set of font styles");
        const bool bold = std::any_of(AProp.Value.Set.begin(), AProp.Value.Set.end(), [](const std::string& m) {
            return platform::text::asciiEqualNoCase(m, "fsBold");
        });
        return std::string(",,,,") + (bold ? "1" : "0");
    }
    // An empty text tells SetChartProperty that the part is not known, and it then reports the
    // property as not taken.
    return {};
}

// A published setting of the chart by its name, its value converted by the
// property's kind: string lists ("SeList.Strings") as their lines, fonts
// part by part. False when the chart has no such setting.
bool SetChartProperty(QObject& AObject, const TDfmProperty& AProp) {
    // Finds the setting in the registry by name, converts the value to the kind the registry
    // gives, and stores it by name. A new published setting of a kind handled here thus works in
    // layouts without a change to this function.
    auto* chart = As<tzmchart::TZMChart>(AObject);
    if (!chart)
        return false;
    const core::rtti::TPublishedRegistry& reg = ChartProperties();
    const std::string_view name = AProp.Name;
    const std::size_t dot = name.find('.');
    // The part before the dot names the setting: "SeList.Strings" looks up "SeList". Without a
    // dot, substr up to npos takes the whole name.
    const core::rtti::TPropInfo* info = reg.PropOf(*chart, name.substr(0, dot));
    // Names the chart does not publish, or publishes without a setter, get a last try as a
    // caption. For Left, Width and the like this returns false, which lets ApplyProperties go on
    // to SetControlProperty.
    if (!info || !info->Set)
        return SetCaptionOf(AObject, AProp);
    core::rtti::TPropValue value;
    if (dot != std::string_view::npos) {
        const std::string_view part = name.substr(dot + 1);
        // Dotted values travel as one text, so the setting itself must hold a string.
        if (!core::rtti::IsStringKind(info->Kind))
            return false;
        if (platform::text::asciiEqualNoCase(part, "Strings")) {
            value = LayoutStrings(AProp).join('\n').toStdString();
        } else {
            // The ending of the setting's name is what marks it as a font, since by kind it is an
            // ordinary string. A new font setting must keep to that ending for its parts to be
            // read.
            const std::string fontPart =
                platform::text::asciiUpper(info->Name).ends_with("FONT") ? ChartFontPart(part, AProp) : std::string();
            if (fontPart.empty())
                return false;
            value = fontPart;
        }
    } else if (info->Kind == core::rtti::TTypeKind::tkInteger) {
        // Colours are published as plain integers, so again the name's ending decides: settings
        // ending in "Color" are read with LayoutColour, the others as numbers.
        value = platform::text::asciiUpper(info->Name).ends_with("COLOR") ? std::int64_t{LayoutColour(AProp)}
                                                                          : std::int64_t{LayoutInt(AProp)};
    } else if (info->Kind == core::rtti::TTypeKind::tkEnumeration) {
        // Only an identifier is looked up among the members. A number leaves the ordinal empty and
        // is refused, even if it would be a valid ordinal.
        const std::optional<std::int64_t> ordinal =
            AProp.Value.FKind == TDfmValue::Kind::Ident ? info->EnumValue(AProp.Value.Text) : std::nullopt;
        // A first member called "False" shows that the enumeration is a Boolean; this affects the
        // wording of the error and nothing else.
        if (!ordinal)
            BadLayoutValue(AProp, info->EnumName(0) == "False" ? "True or False" : "one of its members");
        value = *ordinal;
    } else if (info->Kind == core::rtti::TTypeKind::tkFloat) {
        value = LayoutFloat(AProp);
    } else if (core::rtti::IsStringKind(info->Kind)) {
        value = LayoutText(AProp).toStdString();
    } else {
        // Members kept only so that stored layouts naming them still load.
        return true;
    }
    // The registry has the last word: a value it refuses is reported against the layout's line
    // instead of being dropped.
    if (!reg.SetProp(*chart, info->Name, value))
        BadLayoutValue(AProp, "a value of its kind");
    return true;
}

// The table from layout class name to creator and setter, filled on the first call and constant
// afterwards. Several layout classes may share one Qt widget. A name listed here must also pass
// layout::IsLayoutClass before BuildChildren will create it.
const std::map<std::string, TLayoutClass>& LayoutClasses() {
    static const std::map<std::string, TLayoutClass> classes = [] {
        std::map<std::string, TLayoutClass> m;
        // Keys are stored in upper case, so lookups must use asciiUpper too. Adding a name twice
        // would replace the earlier entry without notice.
        auto add = [&m](std::initializer_list<const char*> ANames, TLayoutClass AClass) {
            for (const char* name : ANames)
                m[platform::text::asciiUpper(name)] = AClass;
        };
        auto panel = [](QWidget* p) -> QObject* {
            auto* f = new QFrame(p);
            return f;
        };
        add({"TForm", "TFrame", "TPanel", "TScrollBox", "TTabSheet", "TRzSizePanel", "TRzPanel", "TDBNavigator",
             "TWebBrowser"},
            {panel, CaptionSetter()});
        // No setter of its own: a Caption on one of these would be reported as a property that
        // does not exist.
        add({"TBevel", "TSplitter"}, {[](QWidget* p) -> QObject* {
                                          auto* f = new QFrame(p);
                                          f->setFrameShape(QFrame::HLine);
                                          return f;
                                      },
                                      nullptr});
        add({"TGroupBox", "TRzGroupBox"}, {[](QWidget* p) -> QObject* { return new QGroupBox(p); }, CaptionSetter()});
        add({"TTabControl", "TPageControl"}, {[](QWidget* p) -> QObject* { return new QTabWidget(p); }, nullptr});
        add({"TLabel", "TStaticText", "TDBText", "TImage"},
            {[](QWidget* p) -> QObject* { return new QLabel(p); }, CaptionSetter()});
        add({"TButton", "TBitBtn", "TSpeedButton", "TRzButton", "TRzBitBtn"},
            {[](QWidget* p) -> QObject* { return new QPushButton(p); }, CaptionSetter()});
        add({"TCheckBox"}, {[](QWidget* p) -> QObject* { return new QCheckBox(p); },
                            [](QObject& o, const TDfmProperty& AProp) {
                                if (Is(AProp, "Checked")) {
                                    As<QCheckBox>(o)->setChecked(LayoutBool(AProp));
                                    return true;
                                }
                                return SetCaptionOf(o, AProp);
                            }});
        add({"TEdit", "TDBEdit", "TRzEdit", "TRzButtonEdit", "TRzNumericEdit"},
            {[](QWidget* p) -> QObject* { return new QLineEdit(p); },
             [](QObject& o, const TDfmProperty& AProp) {
                 if (Is(AProp, "ReadOnly")) {
                     As<QLineEdit>(o)->setReadOnly(LayoutBool(AProp));
                     return true;
                 }
                 if (Is(AProp, "MaxLength")) {
                     As<QLineEdit>(o)->setMaxLength(std::max(1, LayoutInt(AProp)));
                     return true;
                 }
                 if (Is(AProp, "Value")) {
                     As<QLineEdit>(o)->setText(QString::number(LayoutFloat(AProp)));
                     return true;
                 }
                 return SetCaptionOf(o, AProp);
             }});
        add({"TMemo", "TDBMemo"}, {[](QWidget* p) -> QObject* { return new QPlainTextEdit(p); },
                                   [](QObject& o, const TDfmProperty& AProp) {
                                       if (Is(AProp, "Lines.Strings")) {
                                           As<QPlainTextEdit>(o)->setPlainText(LayoutStrings(AProp).join('\n'));
                                           return true;
                                       }
                                       if (Is(AProp, "ReadOnly")) {
                                           As<QPlainTextEdit>(o)->setReadOnly(LayoutBool(AProp));
                                           return true;
                                       }
                                       // A bare Is() as the result accepts the property and drops
                                       // its value. The same form closes many setters below;
                                       // without it the name would reach the error in
                                       // ApplyProperties and the layout would not load.
                                       return Is(AProp, "ScrollBars");
                                   }});
        // Makes the items setter for both kinds of list; the flag is captured by value, because
        // the setter outlives this call inside the table.
        auto listItems = [](bool ACheckable) {
            return [ACheckable](QObject& o, const TDfmProperty& AProp) {
                if (!Is(AProp, "Items.Strings"))
                    return Is(AProp, "ItemHeight");
                auto* list = As<QListWidget>(o);
                for (const QString& line : LayoutStrings(AProp)) {
                    // Giving the list to the constructor appends the item and makes the list its
                    // owner, so nothing else has to add or delete it.
                    auto* item = new QListWidgetItem(line, list);
                    if (ACheckable) {
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        // Qt draws a check box once an item has a check state, so the unchecked
                        // state has to be set explicitly.
                        item->setCheckState(Qt::Unchecked);
                    }
                }
                return true;
            };
        };
        add({"TListBox"}, {[](QWidget* p) -> QObject* { return new QListWidget(p); }, listItems(false)});
        add({"TCheckListBox", "TRzCheckList"},
            {[](QWidget* p) -> QObject* { return new QListWidget(p); }, listItems(true)});
        add({"TComboBox"}, {[](QWidget* p) -> QObject* { return new QComboBox(p); },
                            [](QObject& o, const TDfmProperty& AProp) {
                                auto* combo = As<QComboBox>(o);
                                if (Is(AProp, "Items.Strings")) {
                                    combo->addItems(LayoutStrings(AProp));
                                    return true;
                                }
                                if (Is(AProp, "ItemIndex")) {
                                    combo->setCurrentIndex(LayoutInt(AProp));
                                    return true;
                                }
                                if (Is(AProp, "Text")) {
                                    // The combo is not made editable, so this selects the entry
                                    // with that text; a text that matches none leaves the
                                    // selection alone.
                                    combo->setCurrentText(LayoutText(AProp));
                                    return true;
                                }
                                return Is(AProp, "Style") || Is(AProp, "ItemHeight") || Is(AProp, "DropDownCount");
                            }});
        // A date picker reads as the terminal writes dates and drops down its
        // month, as the desktop's pickers do.
        add({"TDateTimePicker"}, {[](QWidget* p) -> QObject* {
                                      auto* edit = new QDateEdit(p);
                                      edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                                      edit->setCalendarPopup(true);
                                      return edit;
                                  },
                                  [](QObject&, const TDfmProperty& AProp) {
                                      // The display format is fixed when the picker is made, so a
                                      // Format in the layout is accepted without effect, and the
                                      // picker starts at Qt's default date.
                                      return Is(AProp, "Date") || Is(AProp, "Time") || Is(AProp, "Format") ||
                                             Is(AProp, "Kind");
                                  }});
        add({"TTreeView", "TListView"}, {[](QWidget* p) -> QObject* { return new QTreeWidget(p); },
                                         [](QObject&, const TDfmProperty& AProp) {
                                             return Is(AProp, "ReadOnly") || Is(AProp, "Indent") ||
                                                    Is(AProp, "ViewStyle") || Is(AProp, "RowSelect");
                                         }});
        // A string grid edits its cells only where its options say so
        // (goEditing), as it does without options.
        add({"TStringGrid"},
            {[](QWidget* p) -> QObject* {
                 auto* grid = new QTableWidget(p);
                 grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
                 return grid;
             },
             [](QObject& o, const TDfmProperty& AProp) {
                 auto* grid = As<QTableWidget>(o);
                 if (Is(AProp, "Options")) {
                     if (AProp.Value.FKind != TDfmValue::Kind::Set)
                         BadLayoutValue(AProp, "a set of grid options");
                     const auto has = [&](const char* AOption) {
                         return std::any_of(AProp.Value.Set.begin(), AProp.Value.Set.end(), [&](const std::string& m) {
                             return platform::text::asciiEqualNoCase(m, AOption);
                         });
                     };
                     // Options replaces both settings as a whole: an option that is missing from
                     // the set is switched off, not left as it was. [goRowSelect] gives a grid
                     // that selects whole rows and cannot be edited.
                     grid->setEditTriggers(
                         has("goEditing") ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                                          : QAbstractItemView::NoEditTriggers);
                     grid->setSelectionBehavior(has("goRowSelect") ? QAbstractItemView::SelectRows
                                                                   : QAbstractItemView::SelectItems);
                     return true;
                 }
                 if (Is(AProp, "ColCount")) {
                     // Both counts are clamped, so a wrong number in a layout cannot make the grid
                     // grow beyond 1000 columns or 100000 rows.
                     grid->setColumnCount(std::clamp(LayoutInt(AProp), 0, 1000));
                     return true;
                 }
                 if (Is(AProp, "RowCount")) {
                     grid->setRowCount(std::clamp(LayoutInt(AProp), 0, 100000));
                     return true;
                 }
                 return Is(AProp, "FixedCols") || Is(AProp, "FixedRows") || Is(AProp, "DefaultRowHeight");
             }});
        auto spin = [](QObject& o, const TDfmProperty& AProp) {
            auto* s = As<QSpinBox>(o);
            if (Is(AProp, "MaxValue")) {
                s->setMaximum(LayoutInt(AProp));
                return true;
            }
            if (Is(AProp, "MinValue")) {
                s->setMinimum(LayoutInt(AProp));
                return true;
            }
            if (Is(AProp, "Value")) {
                s->setValue(LayoutInt(AProp));
                return true;
            }
            return Is(AProp, "Increment");
        };
        add({"TSpinEdit", "TRzSpinEdit"}, {[](QWidget* p) -> QObject* {
                                               auto* s = new QSpinBox(p);
                                               // Qt's own range is 0 to 99 and a spin box pulls
                                               // values into its range: without the wider one, a
                                               // Value of 500 with no MaxValue would become 99.
                                               s->setRange(-1000000, 1000000);
                                               return s;
                                           },
                                           spin});
        add({"TProgressBar"}, {[](QWidget* p) -> QObject* { return new QProgressBar(p); },
                               [](QObject& o, const TDfmProperty& AProp) {
                                   auto* b = As<QProgressBar>(o);
                                   if (Is(AProp, "Max")) {
                                       b->setMaximum(LayoutInt(AProp));
                                       return true;
                                   }
                                   if (Is(AProp, "Position")) {
                                       b->setValue(LayoutInt(AProp));
                                       return true;
                                   }
                                   // The comma expression sets the minimum just when the name
                                   // matches, and then yields true; for another name the && stops
                                   // first and the result is false.
                                   return Is(AProp, "Min") && (b->setMinimum(LayoutInt(AProp)), true);
                               }});
        add({"TZrReportGrid", "TZrURCReportGrid"}, {[](QWidget* p) -> QObject* { return new TZrURCReportGridView(p); },
                                                    [](QObject& o, const TDfmProperty& AProp) {
                                                        // The settings go to the grid model that the view
                                                        // owns, not to the widget.
                                                        TZrURCReportGrid& grid = As<TZrURCReportGridView>(o)->grid();
                                                        if (Is(AProp, "Bands")) {
                                                            SetURCReportGridBands(grid, AProp);
                                                            return true;
                                                        }
                                                        if (Is(AProp, "ShowBandCaption")) {
                                                            grid.ShowBandCaption = LayoutBool(AProp);
                                                            return true;
                                                        }
                                                        if (Is(AProp, "CMD")) {
                                                            grid.CMD = LayoutText(AProp).toStdString();
                                                            return true;
                                                        }
                                                        return Is(AProp, "CanSort") || Is(AProp, "DefaultRowHeight");
                                                    }});
        add({"TZrURCF9Grid"},
            {[](QWidget* p) -> QObject* { return new widgets::TZrF9DataGridView(p, std::make_unique<TZrURCF9Grid>()); },
             [](QObject& o, const TDfmProperty& AProp) {
                 // The static_cast holds because the creator above hands the view a TZrURCF9Grid.
                 // Giving the view another model there would make this cast invalid without a
                 // compile error.
                 auto& grid = static_cast<TZrURCF9Grid&>(As<widgets::TZrF9DataGridView>(o)->grid());
                 if (Is(AProp, "Command")) {
                     grid.Command = LayoutText(AProp).toStdString();
                     return true;
                 }
                 if (Is(AProp, "Columns")) {
                     SetURCGridColumns(grid, AProp);
                     return true;
                 }
                 return Is(AProp, "DefaultRowHeight");
             }});
        add({"TChart", "TZMChart"},
            {[](QWidget* p) -> QObject* { return new tzmchart::TZMChart(p); }, SetChartProperty});
        add({"TTimer"}, {[](QWidget*) -> QObject* {
                             // The timer is made stopped, with a one-second interval and marked as
                             // enabled, so a layout that says nothing gets a running timer.
                             // BuildLayoutInto starts it once everything is built; starting it
                             // here could let it tick while controls are still missing.
                             auto* t = new QTimer();
                             t->setInterval(1000);
                             t->setProperty(kTimerEnabled, true);
                             return t;
                         },
                         [](QObject& o, const TDfmProperty& AProp) {
                             auto* t = As<QTimer>(o);
                             if (Is(AProp, "Interval")) {
                                 // The interval passes through the lower limit, so an Interval of
                                 // 10 is set as 50.
                                 t->setInterval(LayoutTimerInterval(LayoutInt(AProp)));
                                 return true;
                             }
                             if (Is(AProp, "Enabled")) {
                                 // Just noted for BuildLayoutInto; setting Enabled does not start
                                 // or stop the timer here.
                                 t->setProperty(kTimerEnabled, LayoutBool(AProp));
                                 return true;
                             }
                             return false;
                         },
                         false});
        add({"TURCScript"}, {[](QWidget*) -> QObject* { return new TURCScript(); },
                             [](QObject& o, const TDfmProperty& AProp) {
                                 if (!Is(AProp, "Lines.Strings"))
                                     return false;
                                 // The script is stored as one text with its line breaks restored;
                                 // it is not run here.
                                 As<TURCScript>(o)->Lines = LayoutStrings(AProp).join('\n').toStdString();
                                 return true;
                             },
                             false});
        return m;
    }();
    return classes;
}

// Series have no entry in LayoutClasses because they are not objects of their own in Qt's tree:
// BuildChildren adds them to the chart that is their parent.
bool IsSeriesClass(std::string_view AClassName) {
    for (const char* name : {"TLineSeries", "TBarSeries", "TPieSeries"})
        if (platform::text::asciiEqualNoCase(name, AClassName))
            return true;
    return false;
}

// The properties every visual control has.
bool SetControlProperty(QWidget& AWidget, const TDfmProperty& AProp) {
    // The four position and size properties arrive one by one, so each keeps the other coordinate
    // or dimension as it stands. They can therefore come in whatever order the layout has them.
    // Negative sizes are read as 0.
    if (Is(AProp, "Left")) {
        AWidget.move(LayoutInt(AProp), AWidget.y());
    } else if (Is(AProp, "Top")) {
        AWidget.move(AWidget.x(), LayoutInt(AProp));
    } else if (Is(AProp, "Width")) {
        AWidget.resize(std::max(0, LayoutInt(AProp)), AWidget.height());
    } else if (Is(AProp, "Height")) {
        AWidget.resize(AWidget.width(), std::max(0, LayoutInt(AProp)));
    } else if (Is(AProp, "Visible")) {
        // Kept as a note and applied by BuildChildren after the control's own children and look
        // are done.
        AWidget.setProperty("urcVisible", LayoutBool(AProp));
    } else if (Is(AProp, "Enabled")) {
        AWidget.setEnabled(LayoutBool(AProp));
    } else if (Is(AProp, "Hint")) {
        core::ui::SetOutsideToolTip(&AWidget, LayoutText(AProp));
    } else if (Is(AProp, "Align")) {
        const TLayoutAlign align = LayoutAlign(AProp);
        // Setting an invalid QVariant removes the dynamic property. Storing None as a number would
        // leave a valid value, and the control would count as docked.
        if (align == TLayoutAlign::None)
            AWidget.setProperty(kAlignProperty, QVariant());
        else
            AWidget.setProperty(kAlignProperty, static_cast<int>(align));
    } else {
        // What is left may concern fonts, colours and the like; the answer of SetControlLook
        // decides whether the property counts as taken.
        return SetControlLook(AWidget, AProp);
    }
    return true;
}

// The first taker wins. A class can thus give a common name its own meaning: Enabled on a timer is
// caught by the timer's setter. Properties are applied in the order the layout lists them, which
// matters where one depends on another, such as a combo's ItemIndex on its items.
void ApplyProperties(QObject& AObject, const TDfmObject& ADesc, const TLayoutClass& AClass) {
    for (const TDfmProperty& prop : ADesc.Props) {
        if (AClass.SetProperty && AClass.SetProperty(AObject, prop))
            continue;
        if (auto* w = qobject_cast<QWidget*>(&AObject); w && AClass.Visual && SetControlProperty(*w, prop))
            continue;
        // Asked last, so a name on the ignore list still takes effect wherever a setter above
        // knows it.
        if (IsIgnoredLayoutProperty(prop.Name))
            continue;
        throw EDfmError(
            prop.Line, "Error reading " + ADesc.Name + "." + prop.Name + ": Property " + prop.Name + " does not exist");
    }
}

// A series of a layout's chart with its caption and colour; a colour the
// layout gives is the series' own, so the chart's template colours leave it.
void ApplySeriesProperties(tzmchart::TZMChart* AChart, const TDfmObject& ADesc) {
    // Both values are collected before the chart is touched, so an unknown property stops the load
    // without leaving a half-set series behind.
    std::optional<gfx::Color> colour;
    std::optional<std::string> title;
    for (const TDfmProperty& prop : ADesc.Props) {
        if (Is(prop, "SeriesColor"))
            colour = LayoutColour(prop);
        else if (Is(prop, "Title"))
            title = LayoutText(prop).toStdString();
        else if (!IsIgnoredLayoutProperty(prop.Name) && !platform::text::asciiUpper(prop.Name).starts_with("MARKS.") &&
                 !Is(prop, "ParentChart"))
            throw EDfmError(prop.Line, "Error reading " + ADesc.Name + "." + prop.Name + ": Property " + prop.Name +
                                           " does not exist");
    }
    // The chart is null when the series' parent is some other control. Errors in the series'
    // properties are reported before this one.
    if (!AChart)
        throw EDfmError(ADesc.Line, "Series " + ADesc.Name + " has no chart");
    // Bar and pie series both become bars; a line series is the only one drawn as a line.
    const tzmchart::TSeriesStyle style = platform::text::asciiEqualNoCase(ADesc.ClassName, "TLineSeries")
                                             ? tzmchart::TSeriesStyle::ssLine
                                             : tzmchart::TSeriesStyle::ssBar;
    const gfx::Color line = colour.value_or(0x0000FF);
    AChart->AddSeries(ADesc.Name, tzmchart::TImgPosition::ipTop, tzmchart::TAxisPosition::apLeft, style, line, line,
                      false);
    // The series is looked up again by its name to get at the stored object, and a negative index
    // shows that the chart did not take it.
    const int index = AChart->AllSe().GetSeriesIndex(ADesc.Name);
    if (index < 0)
        throw EDfmError(ADesc.Line, "Series " + ADesc.Name + " cannot be added to its chart");
    tzmchart::TZrSeries& series = *AChart->AllSe().Series[std::size_t(index)];
    if (title)
        series.Text = *title;
    // Set just for a colour from the layout. With the default colour the flag is left alone, and
    // the chart's template may still colour the series.
    if (colour)
        series.IsUsedTemplateColor = true;
}

// Builds the children of one parent and, through them, the whole subtree. For a control the order
// is: create, register, set properties, build children, finish the look, set visibility. When the
// last child is done, the parent's own look and docking are settled, since both depend on the full
// set of children.
void BuildChildren(TURCLayoutFrame& AFrame, QWidget& AParent, const TDfmObject& ADesc) {
    bool aligned = false;
    for (const TDfmObject& child : ADesc.Children) {
        if (IsSeriesClass(child.ClassName)) {
            // Null when the parent is not a chart; ApplySeriesProperties then throws, so the
            // component below is made for a real chart.
            auto* chart = dynamic_cast<tzmchart::TZMChart*>(&AParent);
            ApplySeriesProperties(chart, child);
            AFrame.AddComponent(child.Name, child.ClassName, new TURCChartSeries(chart, child.Name, child.ClassName));
            continue;
        }
        const auto& classes = LayoutClasses();
        const auto it = classes.find(platform::text::asciiUpper(child.ClassName));
        // Two gates: the class needs an entry here and must be one the layout reader admits.
        // Either failing gives the same error.
        if (it == classes.end() || !layout::IsLayoutClass(child.ClassName))
            throw EDfmError(child.Line, "Class " + child.ClassName + " not found");
        const TLayoutClass& cls = it->second;
        // A visual control is created directly under its parent, so Qt owns it from the start, and
        // the parent's child list follows the layout's order, on which the docking relies.
        QObject* object = cls.Create(cls.Visual ? &AParent : nullptr);
        // Non-visual objects belong to the frame however deep in the layout they stand. That is
        // where BuildLayoutInto looks for timers.
        if (!cls.Visual)
            object->setParent(&AFrame);
        object->setObjectName(QString::fromStdString(child.Name));
        // An unnamed control is built and shown like the others but cannot be found by
        // FindComponent.
        if (!child.Name.empty())
            AFrame.AddComponent(child.Name, child.ClassName, object);
        ApplyProperties(*object, child, cls);
        if (auto* w = qobject_cast<QWidget*>(object); w && cls.Visual) {
            // One docked child is enough to make the parent need the arrangement after the loop.
            aligned = aligned || w->property(kAlignProperty).isValid();
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                // Tab sheets become the pages of their control.
                for (const TDfmObject& sheet : child.Children) {
                    // A tab control takes nothing but tab sheets as direct children; other
                    // controls must sit on a sheet.
                    if (!platform::text::asciiEqualNoCase(sheet.ClassName, "TTabSheet"))
                        throw EDfmError(sheet.Line, "Class " + sheet.ClassName + " cannot sit on " + child.ClassName);
                    auto* page = new QFrame;
                    page->setObjectName(QString::fromStdString(sheet.Name));
                    AFrame.AddComponent(sheet.Name, sheet.ClassName, page);
                    // A sheet is set up with the TTabSheet entry's setter, although the page is
                    // created here rather than by that entry, because it has to be handed to the
                    // tab control.
                    ApplyProperties(*page, sheet, classes.at("TTABSHEET"));
                    const TDfmProperty* caption = sheet.FindProp("Caption");
                    // The tab's label is read from the property separately, because the caption
                    // setter has put it in the page's window title, which the tab control does not
                    // show. A sheet without a caption gets an empty label.
                    tabs->addTab(page, caption ? QString::fromStdString(caption->Value.Text) : QString());
                    BuildChildren(AFrame, *page, sheet);
                }
            } else {
                BuildChildren(AFrame, *w, child);
            }
            FinishControlLook(*w);
            // The chart's tool panel and layers follow the settings just read.
            if (auto* chart = dynamic_cast<tzmchart::TZMChart*>(w))
                chart->Repaint();
            // Visible unless the layout says otherwise. This must come before the docking below,
            // which passes hidden children over.
            w->setVisible(w->property("urcVisible").isValid() ? w->property("urcVisible").toBool() : true);
        } else if (!child.Children.empty()) {
            // A timer or script with children is an error, reported at the line of its first
            // child.
            throw EDfmError(child.Children.front().Line, "Component " + child.Name + " cannot own controls");
        }
    }
    FinishChildrenLook(AParent);
    // The filter takes care of later size changes; the direct call does the first arrangement, as
    // the parent may not be resized again before it is shown.
    if (aligned) {
        WatchAligns(AParent);
        TLayoutAlignFilter::Apply(AParent);
    }
}

}  // namespace

TURCLayoutFrame::TURCLayoutFrame(QWidget* AParent) : QWidget(AParent) {}

// Finds a component whatever the case of the name, or returns null. The pointer is borrowed: the
// caller must not delete the object.
QObject* TURCLayoutFrame::FindComponent(std::string_view AName) const {
    const auto it = FComponents.find(platform::text::asciiUpper(AName));
    return it == FComponents.end() ? nullptr : it->second.Object;
}

// The class name as the layout wrote it, not that of the Qt widget made for it; empty for an
// unknown name.
std::string TURCLayoutFrame::ComponentClass(std::string_view AName) const {
    const auto it = FComponents.find(platform::text::asciiUpper(AName));
    return it == FComponents.end() ? std::string() : it->second.ClassName;
}

// Names are unique across the whole frame, not just within one parent, and regardless of case:
// "Edit1" and "EDIT1" clash. An empty name is passed over without an error.
void TURCLayoutFrame::AddComponent(const std::string& AName, const std::string& AClassName, QObject* AObject) {
    FThread.check();
    if (AName.empty())
        return;
    if (!FComponents.emplace(platform::text::asciiUpper(AName), TEntry{AObject, AClassName}).second)
        throw EDfmError(0, "A component named " + AName + " already exists");
    // Reached after the map has accepted the name, so the list and the map hold the same
    // components; the list adds the order of creation and keeps the name's spelling.
    FOrder.emplace_back(AName, AObject);
}

// Holds intervals at 50 ms or more: 0 and 10 both become 50, while 200 stays. Qt fires a timer
// with interval 0 whenever the event loop is idle, which would keep the main thread busy.
int LayoutTimerInterval(int AMilliseconds) { return std::max(50, AMilliseconds); }

// Compares against the full name including the dot, so "Font.Name" is ignored while a bare "Font"
// is not.
bool IsIgnoredLayoutProperty(std::string_view AName) {
    return std::any_of(kIgnoredLayoutProperties.begin(), kIgnoredLayoutProperties.end(),
                       [&](const char* n) { return platform::text::asciiEqualNoCase(n, AName); });
}

// The root is set up as a TFrame whatever class the layout gives it, and its name becomes the
// object name without being registered as a component. Anchoring comes after the children and the
// docking have settled the sizes. If the layout is faulty, the exception leaves the frame partly
// filled, and no timer has been started yet.
void BuildLayoutInto(TURCLayoutFrame& AFrame, const layout::TDfmObject& ARoot) {
    AFrame.setObjectName(QString::fromStdString(ARoot.Name));
    ApplyProperties(AFrame, ARoot, LayoutClasses().at("TFRAME"));
    BuildChildren(AFrame, AFrame, ARoot);
    FinishControlLook(AFrame);
    AnchorControls(AFrame);
    // Timers enabled in the layout run from now on, as a loaded form's do;
    // their ticks reach the script once it has given them a handler.
    for (QTimer* t : AFrame.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->property(kTimerEnabled).toBool())
            t->start();
}

}  // namespace reportcentre::ui
