/*
 * Turns a layout's look properties into Qt settings, in stages. SetControlLook takes one property
 * at a time and either applies it at once or, where the result depends on other properties or on
 * other widgets, parks the value on the widget as a dynamic property. FinishControlLook,
 * FinishChildrenLook and AnchorControls read the parked values later, so a value parked after its
 * step has run shows no effect until that step runs again. AnchorControls also installs a filter
 * that repositions children at each resize of their parent. All state lives on the widgets
 * themselves.
 */
#include "reportcentre/ui/URCLayoutLook.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/text/Text.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/ui/URCLayoutValues.h"

namespace reportcentre::ui {

using layout::TDfmProperty;
using layout::TDfmValue;

namespace {

// Where a control keeps what a later step needs (Qt has no place for it).
constexpr const char* kLookAnchors = "urcAnchors";
// The place and size of the control, and below it the size of its parent, as they stood when
// AnchorControls ran. Both are written together, and a valid rectangle is what marks a control as
// anchored.
constexpr const char* kLookAnchorRect = "urcAnchorRect";
constexpr const char* kLookAnchorParent = "urcAnchorParent";
constexpr const char* kLookTabOrder = "urcTabOrder";
constexpr const char* kLookAutoSize = "urcAutoSize";
constexpr const char* kLookShowHint = "urcShowHint";
constexpr const char* kLookTransparent = "urcTransparent";
constexpr const char* kLookBevelOuter = "urcBevelOuter";
constexpr const char* kLookBevelInner = "urcBevelInner";
// Only read here: its mere presence, whatever the value, takes a control out of anchoring.
constexpr const char* kLookAlign = "urcAlign";

// One bit for each edge, so a set of anchors fits one int: left and right together are 5, the
// usual left and top are 3.
enum TLookAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
// The order must match the names given to LayoutChoice for the bevels, because the chosen index is
// stored and later compared with these values.
enum TLookBevel { bvNone, bvLowered, bvRaised, bvSpace };

bool LookIs(const TDfmProperty& AProp, std::string_view AName) {
    return platform::text::asciiEqualNoCase(AProp.Name, AName);
}

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
// Higher bits are dropped.
QColor LookQColour(gfx::Color AColour) {
    return QColor(static_cast<int>(AColour & 0xFF), static_cast<int>((AColour >> 8) & 0xFF),
                  static_cast<int>((AColour >> 16) & 0xFF));
}

// Starts from the widget's present palette and replaces just the given roles, so a text colour and
// a background colour can be set in either order. Without a colour group, setColor covers the
// disabled and inactive states too.
void LookColours(QWidget& AWidget, std::initializer_list<QPalette::ColorRole> ARoles, gfx::Color AColour) {
    QPalette palette = AWidget.palette();
    for (QPalette::ColorRole role : ARoles)
        palette.setColor(role, LookQColour(AColour));
    AWidget.setPalette(palette);
}

// Refuses a value that is not a set before its members are read; AWhat is the wording for what was
// expected.
std::vector<std::string> LookSetMembers(const TDfmProperty& AProp, const char* AWhat) {
    if (AProp.Value.FKind != TDfmValue::Kind::Set)
        BadLayoutValue(AProp, AWhat);
    return AProp.Value.Set;
}

// Changes one attribute on a copy of the widget's font and sets it back, so a name set earlier
// survives a later size. False means a font property not known here.
bool LookFont(QWidget& AWidget, const TDfmProperty& AProp) {
    QFont font = AWidget.font();
    if (LookIs(AProp, "Font.Name")) {
        font.setFamily(LayoutText(AProp));
    } else if (LookIs(AProp, "Font.Size")) {
        // Qt takes no point size of 0 or less, so 0 becomes 1. Size and height replace each other
        // in a QFont: the later property wins.
        font.setPointSize(std::clamp(LayoutInt(AProp), 1, 200));
    } else if (LookIs(AProp, "Font.Height")) {
        // Negative heights are character heights, positive ones cell
        // heights; both in pixels.
        font.setPixelSize(std::clamp(std::abs(LayoutInt(AProp)), 1, 200));
    } else if (LookIs(AProp, "Font.Style")) {
        const std::vector<std::string> styles = LookSetMembers(AProp, "a set of font styles");
        const auto has = [&styles](const char* AName) {
            return std::any_of(styles.begin(), styles.end(),
                               [AName](const std::string& s) { return platform::text::asciiEqualNoCase(s, AName); });
        };
        // The set states all four styles: one that is not in it is switched off, and an empty set
        // clears them all.
        font.setBold(has("fsBold"));
        font.setItalic(has("fsItalic"));
        font.setUnderline(has("fsUnderline"));
        font.setStrikeOut(has("fsStrikeOut"));
    } else if (LookIs(AProp, "Font.Color")) {
        // The colour belongs to the palette and not to the font, hence the early return past
        // setFont.
        LookColours(AWidget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, LayoutColour(AProp));
        return true;
    } else {
        return false;
    }
    AWidget.setFont(font);
    return true;
}

// Keeps the vertical half of the alignment, so that Alignment and Layout can come in either order.
// Widgets other than labels and line edits are left as they are, though the property still counts
// as handled.
void LookHorizontal(QWidget& AWidget, Qt::Alignment AAlign) {
    if (auto* label = qobject_cast<QLabel*>(&AWidget))
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | AAlign);
    else if (auto* edit = qobject_cast<QLineEdit*>(&AWidget))
        edit->setAlignment((edit->alignment() & Qt::AlignVertical_Mask) | AAlign);
}

void LookVertical(QWidget& AWidget, Qt::Alignment AAlign) {
    if (auto* label = qobject_cast<QLabel*>(&AWidget))
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | AAlign);
}

Qt::CursorShape LookCursor(const TDfmProperty& AProp) {
    // crDefault is set as an explicit arrow, so such a control does not take over the cursor of
    // its parent.
    static constexpr std::array<std::pair<const char*, Qt::CursorShape>, 14> kCursors = {{
        {"crDefault", Qt::ArrowCursor},
        {"crArrow", Qt::ArrowCursor},
        {"crHandPoint", Qt::PointingHandCursor},
        {"crHourGlass", Qt::WaitCursor},
        {"crAppStart", Qt::BusyCursor},
        {"crIBeam", Qt::IBeamCursor},
        {"crCross", Qt::CrossCursor},
        {"crSizeAll", Qt::SizeAllCursor},
        {"crSizeNS", Qt::SizeVerCursor},
        {"crSizeWE", Qt::SizeHorCursor},
        {"crSizeNESW", Qt::SizeBDiagCursor},
        {"crSizeNWSE", Qt::SizeFDiagCursor},
        {"crNo", Qt::ForbiddenCursor},
        {"crHelp", Qt::WhatsThisCursor},
    }};
    const std::string name = LayoutText(AProp).toStdString();
    for (const auto& [n, shape] : kCursors)
        if (platform::text::asciiEqualNoCase(n, name))
            return shape;
    // BadLayoutValue must not return, as no cursor shape follows it.
    BadLayoutValue(AProp, "a cursor");
}

// Joins the members into one mask; a repeated member changes nothing. An empty set gives 0, which
// is not the same as no Anchors property: it makes the control move with the middle of its parent.
int LookAnchors(const TDfmProperty& AProp) {
    int anchors = 0;
    for (const std::string& m : LookSetMembers(AProp, "a set of anchors")) {
        static constexpr std::array<std::pair<const char*, int>, 4> kNames = {
            {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}};
        const auto* it = std::find_if(kNames.begin(), kNames.end(),
                                      [&m](const auto& e) { return platform::text::asciiEqualNoCase(e.first, m); });
        if (it == kNames.end())
            BadLayoutValue(AProp, "a set of anchors");
        anchors |= it->second;
    }
    return anchors;
}

// Moves and sizes the anchored children when their parent is resized: an
// edge anchored to the parent's keeps its distance to it; a control
// anchored on neither side of an axis keeps its place in the middle.
class TLookAnchorFilter : public QObject {
public:
    using QObject::QObject;
    static void Apply(QWidget& AParent) {
        for (QObject* o : AParent.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Skips children that AnchorControls has not recorded and those that carry an
            // alignment.
            if (!w || !w->property(kLookAnchorRect).isValid() || w->property(kLookAlign).isValid())
                continue;
            const int anchors = w->property(kLookAnchors).toInt();
            // Each pass starts from the recorded rectangle and not from the present one. Rounding
            // and the cut at width 0 therefore do not add up, and a parent back at its first size
            // has its children back in their first places.
            const QRect base = w->property(kLookAnchorRect).toRect();
            const QSize was = w->property(kLookAnchorParent).toSize();
            const int dx = AParent.width() - was.width(), dy = AParent.height() - was.height();
            // Works out one axis; ADelta is the parent's growth since the record. With position
            // 300, size 80 and growth 100: both edges give 300 and 180, the far edge alone 400 and
            // 80, neither 350 and 80, the near edge alone 300 and 80. With growth -100 and both
            // edges, the size would be -20 and is held at 0.
            const auto axis = [](bool ALow, bool AHigh, int APos, int ASize, int ADelta) {
                if (ALow && AHigh)
                    return std::pair{APos, std::max(0, ASize + ADelta)};
                if (AHigh)
                    return std::pair{APos + ADelta, ASize};
                if (!ALow)
                    return std::pair{APos + ADelta / 2, ASize};
                return std::pair{APos, ASize};
            };
            const auto [x, width] = axis(anchors & akLeft, anchors & akRight, base.x(), base.width(), dx);
            const auto [y, height] = axis(anchors & akTop, anchors & akBottom, base.y(), base.height(), dy);
            w->setGeometry(x, y, width, height);
        }
    }

protected:
    // The parent already has its new size when the resize event arrives. Returning false lets the
    // event go on to the parent itself.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Resize)
            if (auto* w = qobject_cast<QWidget*>(AWatched))
                Apply(*w);
        return false;
    }
};

}  // namespace

// Names are compared without regard to case. A font property that LookFont does not know matches
// no branch below either and so ends in false.
bool SetControlLook(QWidget& AWidget, const TDfmProperty& AProp) {
    if (platform::text::asciiUpper(AProp.Name).starts_with("FONT.") && LookFont(AWidget, AProp))
        return true;
    if (LookIs(AProp, "Color")) {
        LookColours(AWidget, {QPalette::Window, QPalette::Base, QPalette::Button}, LayoutColour(AProp));
        // Together with the Transparent branch this makes the order of the two irrelevant for a
        // transparent control: the background stays unfilled whether the colour comes first or
        // last.
        AWidget.setAutoFillBackground(!AWidget.property(kLookTransparent).toBool());
    } else if (LookIs(AProp, "Transparent")) {
        AWidget.setProperty(kLookTransparent, LayoutBool(AProp));
        if (LayoutBool(AProp))
            AWidget.setAutoFillBackground(false);
    } else if (LookIs(AProp, "Alignment")) {
        // Indexed by the place of the chosen name in the list below, so both lists must keep the
        // same order.
        static constexpr std::array<Qt::AlignmentFlag, 3> kAligns = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        LookHorizontal(AWidget, kAligns[static_cast<std::size_t>(LayoutChoice(
                                    AProp, {"taLeftJustify", "taRightJustify", "taCenter"}, "an alignment"))]);
    } else if (LookIs(AProp, "Layout")) {
        static constexpr std::array<Qt::AlignmentFlag, 3> kLayouts = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        LookVertical(AWidget, kLayouts[static_cast<std::size_t>(
                                  LayoutChoice(AProp, {"tlTop", "tlCenter", "tlBottom"}, "a text layout"))]);
    } else if (LookIs(AProp, "WordWrap")) {
        if (auto* label = qobject_cast<QLabel*>(&AWidget))
            label->setWordWrap(LayoutBool(AProp));
    } else if (LookIs(AProp, "AutoSize")) {
        // Only noted here, because the size depends on the final font, text and wrapping.
        AWidget.setProperty(kLookAutoSize, LayoutBool(AProp));
    } else if (LookIs(AProp, "Anchors")) {
        AWidget.setProperty(kLookAnchors, LookAnchors(AProp));
    } else if (LookIs(AProp, "TabOrder")) {
        // A negative order counts as 0.
        AWidget.setProperty(kLookTabOrder, std::max(0, LayoutInt(AProp)));
    } else if (LookIs(AProp, "TabStop")) {
        // A control left out of the Tab chain is still focused by a click.
        if (AWidget.focusPolicy() != Qt::NoFocus)
            AWidget.setFocusPolicy(LayoutBool(AProp) ? Qt::StrongFocus : Qt::ClickFocus);
    } else if (LookIs(AProp, "ShowHint")) {
        AWidget.setProperty(kLookShowHint, LayoutBool(AProp));
    } else if (LookIs(AProp, "Cursor")) {
        AWidget.setCursor(LookCursor(AProp));
    } else if (LookIs(AProp, "Constraints.MinWidth")) {
        AWidget.setMinimumWidth(std::max(0, LayoutInt(AProp)));
    } else if (LookIs(AProp, "Constraints.MinHeight")) {
        AWidget.setMinimumHeight(std::max(0, LayoutInt(AProp)));
    } else if (LookIs(AProp, "Constraints.MaxWidth")) {
        // 0: no limit.
        AWidget.setMaximumWidth(LayoutInt(AProp) > 0 ? LayoutInt(AProp) : QWIDGETSIZE_MAX);
    } else if (LookIs(AProp, "Constraints.MaxHeight")) {
        AWidget.setMaximumHeight(LayoutInt(AProp) > 0 ? LayoutInt(AProp) : QWIDGETSIZE_MAX);
    } else if (LookIs(AProp, "ClientWidth")) {
        AWidget.resize(std::max(0, LayoutInt(AProp)), AWidget.height());
    } else if (LookIs(AProp, "ClientHeight")) {
        AWidget.resize(AWidget.width(), std::max(0, LayoutInt(AProp)));
    } else if (LookIs(AProp, "BorderStyle")) {
        // A form's border kinds are its window's, which a layout never is.
        const bool none =
            LayoutChoice(AProp, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
                         "a border style") == 0;
        // QLabel derives from QFrame, so it has to be excluded by name to keep a border style from
        // framing labels.
        if (auto* edit = qobject_cast<QLineEdit*>(&AWidget))
            edit->setFrame(!none);
        else if (auto* frame = qobject_cast<QFrame*>(&AWidget); frame && !qobject_cast<QLabel*>(&AWidget))
            frame->setFrameStyle(none ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
    } else if (LookIs(AProp, "BevelOuter") || LookIs(AProp, "BevelInner")) {
        // Parked until FinishControlLook, since the frame drawn depends on both bevels.
        AWidget.setProperty(LookIs(AProp, "BevelOuter") ? kLookBevelOuter : kLookBevelInner,
                            LayoutChoice(AProp, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, "a bevel"));
    } else if (LookIs(AProp, "BevelWidth")) {
        if (auto* frame = qobject_cast<QFrame*>(&AWidget))
            frame->setLineWidth(std::clamp(LayoutInt(AProp), 1, 10));
    } else if (LookIs(AProp, "BorderWidth")) {
        const int m = std::clamp(LayoutInt(AProp), 0, 50);
        AWidget.setContentsMargins(m, m, m, m);
    } else {
        return false;
    }
    return true;
}

// Must follow the control's text, font, wrapping and hint: a hint set afterwards would show
// despite ShowHint being false.
void FinishControlLook(QWidget& AWidget) {
    if (auto* label = qobject_cast<QLabel*>(&AWidget); label && label->property(kLookAutoSize).toBool()) {
        // A wrapped text keeps its width and takes the height it needs.
        if (label->wordWrap())
            label->resize(label->width(), label->heightForWidth(label->width()));
        else
            label->adjustSize();
    }
    // Only a stated false removes the hint; without the property it stays.
    if (AWidget.property(kLookShowHint).isValid() && !AWidget.property(kLookShowHint).toBool())
        AWidget.setToolTip({});
    auto* frame = qobject_cast<QFrame*>(&AWidget);
    // Without an outer bevel property the frame keeps its style, even if an inner bevel was given.
    if (frame && !qobject_cast<QLabel*>(&AWidget) && AWidget.property(kLookBevelOuter).isValid()) {
        const int outer = AWidget.property(kLookBevelOuter).toInt();
        const int inner =
            AWidget.property(kLookBevelInner).isValid() ? AWidget.property(kLookBevelInner).toInt() : bvNone;
        // Qt draws one bevel here, so the outer one wins and the inner one shows only when the
        // outer is neither lowered nor raised. Outer bvNone with inner bvLowered gives a sunken
        // panel; bvSpace alone gives no frame.
        const int shown = outer == bvLowered || outer == bvRaised ? outer : inner;
        if (shown == bvLowered || shown == bvRaised)
            frame->setFrameStyle(QFrame::Panel | (shown == bvRaised ? QFrame::Raised : QFrame::Sunken));
        else
            frame->setFrameStyle(QFrame::NoFrame);
        // Two visible bevels are hinted at by a line at least 2 wide; a BevelWidth of 5 stays 5.
        if ((outer == bvLowered || outer == bvRaised) && (inner == bvLowered || inner == bvRaised))
            frame->setLineWidth(std::max(2, frame->lineWidth()));
    }
}

void FinishChildrenLook(QWidget& AParent) {
    std::vector<std::pair<int, QWidget*>> order;
    for (QObject* o : AParent.children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property(kLookTabOrder).isValid())
            order.emplace_back(w->property(kLookTabOrder).toInt(), w);
    // A stable sort keeps controls with equal orders in child order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links neighbours pairwise: orders 2, 0, 1 become the chain 0 to 1 to 2. With fewer than two
    // entries nothing is linked.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

// Covers all widgets below ARoot at any depth, but not ARoot itself. The sizes found now become
// the base for later resizes, and another call takes a new base.
void AnchorControls(QWidget& ARoot) {
    for (QWidget* w : ARoot.findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        const int anchors = w->property(kLookAnchors).isValid() ? w->property(kLookAnchors).toInt() : akLeft | akTop;
        // The usual left and top anchors keep the place as it is.
        if (!parent || anchors == (akLeft | akTop) || w->property(kLookAlign).isValid())
            continue;
        w->setProperty(kLookAnchorRect, w->geometry());
        w->setProperty(kLookAnchorParent, parent->size());
        // One filter serves all anchored children of a parent, so the mark prevents a second one.
        // The parent owns the filter, which is deleted with it.
        if (!parent->property("urcAnchorsWatched").toBool()) {
            parent->setProperty("urcAnchorsWatched", true);
            parent->installEventFilter(new TLookAnchorFilter(parent));
        }
    }
}

}  // namespace reportcentre::ui
