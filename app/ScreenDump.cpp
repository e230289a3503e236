#include "app/ScreenDump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTreeView>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "app/TarskApplication.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/ZrExceptions.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/file/AtomicFile.h"
#include "platform/gfx/WindowSurface.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/uMainControl.h"
#include "shell/ui/uEventManager.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/framewin/FrameWindow.h"

namespace app {
namespace {

// Rows of a list or table that the dump names, at most.
constexpr int kMaxItemRows = 200;

std::string Demangled(const std::type_info& AType) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(AType.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : AType.name();
}

std::string Quoted(const std::string& AText) {
    std::string out = "\"";
    for (char c : AText) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r' || c == '\t')
            out += ' ';
        else
            out += c;
    }
    return out + '"';
}

std::string RectText(int ALeft, int ATop, int ARight, int ABottom) {
    return "rect=" + std::to_string(ALeft) + ',' + std::to_string(ATop) + ',' + std::to_string(ARight) + ',' +
           std::to_string(ABottom);
}

std::string ScreenRect(const QWidget& AWidget) {
    const QPoint tl = AWidget.mapToGlobal(QPoint(0, 0));
    return RectText(tl.x(), tl.y(), tl.x() + AWidget.width(), tl.y() + AWidget.height());
}

// A rectangle of a widget's own coordinates, on the screen.
std::string Placed(const QWidget& AWidget, const QRect& ARect) {
    const QPoint tl = AWidget.mapToGlobal(ARect.topLeft());
    return RectText(tl.x(), tl.y(), tl.x() + ARect.width(), tl.y() + ARect.height());
}

std::string Utf8(const QString& AText) { return AText.toStdString(); }

// An action's text without the mnemonic marks.
std::string ActionText(const QAction& AAction) {
    QString t = AAction.text();
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return Utf8(t);
}

// The widget Qt docks into the desktop's notification area for a tray
// icon: the tray line stands for it, not a window line.
bool IsTrayIconWidget(const QWidget& AWidget) {
    return std::strcmp(AWidget.metaObject()->className(), "QSystemTrayIconSys") == 0;
}

class TDump {
public:
    std::string Text() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !IsTrayIconWidget(*top))
                Widget(*top, 0);
        TrayLines();
        ClipboardLine();
        return FOut;
    }

private:
    // The program's icons in the desktop's notification area (children of
    // the application or of a top-level widget, shown or hidden): where the
    // tray shows them (an empty rectangle where the desktop has none), their
    // hint and, where the owner says, the index of the picture in its image
    // list.
    void TrayLines() {
        if (!QCoreApplication::instance())
            return;
        QList<QSystemTrayIcon*> icons =
            QCoreApplication::instance()->findChildren<QSystemTrayIcon*>(Qt::FindDirectChildrenOnly);
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QSystemTrayIcon* icon : top->findChildren<QSystemTrayIcon*>(Qt::FindDirectChildrenOnly))
                icons.push_back(icon);
        for (QSystemTrayIcon* icon : icons) {
            if (!icon->isVisible())
                continue;
            const QRect r = icon->geometry();
            std::string line = "tray class=" + Demangled(typeid(*icon)) + ' ' +
                               RectText(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
            if (!icon->objectName().isEmpty())
                line += " name=" + Quoted(Utf8(icon->objectName()));
            line += " hint=" + Quoted(Utf8(icon->toolTip()));
            if (const QVariant index = icon->property("iconIndex"); index.isValid())
                line += " icon=" + std::to_string(index.toInt());
            Line(0, line);
        }
    }

    // The size of a picture the program put on the clipboard (a screen
    // capture's); another program's clipboard is not asked for.
    void ClipboardLine() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard || !clipboard->mimeData() || !clipboard->mimeData()->hasImage())
            return;
        // Only the X11 clipboard can belong to another program.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard->ownsClipboard())
            return;
        const QImage image = clipboard->image();
        Line(0, "clipboard image=" + std::to_string(image.width()) + 'x' + std::to_string(image.height()));
    }

    void Line(int ADepth, const std::string& AText) {
        FOut.append(std::size_t(ADepth) * 2, ' ');
        FOut += AText;
        FOut += '\n';
    }

    void Widget(QWidget& AWidget, int ADepth) {
        std::string head = (AWidget.isWindow() ? "window class=" : "widget class=") + Demangled(typeid(AWidget)) + ' ' +
                           ScreenRect(AWidget);
        // A window's caption; inside, a widget that shows a document (a
        // browser view) carries the document's title.
        if (!AWidget.windowTitle().isEmpty())
            head += " title=" + Quoted(Utf8(AWidget.windowTitle()));
        if (!AWidget.objectName().isEmpty())
            head += " name=" + Quoted(Utf8(AWidget.objectName()));
        if (const std::string text = TextOf(AWidget); !text.empty())
            head += " text=" + Quoted(text);
        if (const std::string pictures = PicturesOf(AWidget); !pictures.empty())
            head += " pictures=" + Quoted(pictures);
        if (AWidget.isWindow() && AWidget.isActiveWindow())
            head += " active";
        if (AWidget.isWindow() && AWidget.windowHandle() && AWidget.windowHandle()->isExposed())
            head += " exposed";
        if (AWidget.hasFocus())
            head += " focus";
        if (!AWidget.isEnabled())
            head += " disabled";
        Line(ADepth, head);
        Items(AWidget, ADepth + 1);
        if (auto* frameWindow = dynamic_cast<widgets::TFrameWindow*>(&AWidget))
            Frame(*frameWindow, ADepth + 1);
        else if (const gfx::WindowSurface* surface = gfx::WindowSurface::of(&AWidget))
            Texts(surface->bitmap().paintedTexts(), AWidget.mapToGlobal(QPoint(0, 0)), ADepth + 1);
        // The chart control paints its picture below its tool panel.
        else if (const auto* chart = dynamic_cast<const tzmchart::TZMChart*>(&AWidget))
            Texts(chart->ChartLayer().paintedTexts(), AWidget.mapToGlobal(QPoint(0, chart->PanelHeight())), ADepth + 1);
        for (QObject* child : AWidget.children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isWindow() && w->isVisible())
                Widget(*w, ADepth + 1);
        }
    }

    static std::string TextOf(const QWidget& AWidget) {
        if (auto* label = qobject_cast<const QLabel*>(&AWidget))
            return Utf8(label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(&AWidget))
            return Utf8(button->text());
        if (auto* edit = qobject_cast<const QLineEdit*>(&AWidget))
            return Utf8(edit->text());
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(&AWidget))
            return Utf8(plain->toPlainText());
        // Rich text views and inputs (a chat's conversation, its input, its history).
        if (auto* rich = qobject_cast<const QTextEdit*>(&AWidget))
            return Utf8(rich->toPlainText());
        if (auto* combo = qobject_cast<const QComboBox*>(&AWidget))
            return Utf8(combo->currentText());
        // A browser view's document.
        if (const QVariant document = AWidget.property("documentText"); document.isValid())
            return Utf8(document.toString());
        return {};
    }

    // The file names of the pictures a rich text view shows, in its order
    // (a chat's conversation: a picture that waits, then arrives).
    static std::string PicturesOf(const QWidget& AWidget) {
        const auto* rich = qobject_cast<const QTextEdit*>(&AWidget);
        if (!rich)
            return {};
        std::string out;
        for (QTextBlock b = rich->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat())
                    continue;
                const QString name = QUrl(f.toImageFormat().name()).fileName();
                out += (out.empty() ? "" : ",") + Utf8(name.isEmpty() ? f.toImageFormat().name() : name);
            }
        return out;
    }

    // The entries of menus, menu bars, tab bars and item views.
    void Items(QWidget& AWidget, int ADepth) {
        if (qobject_cast<QMenuBar*>(&AWidget) || qobject_cast<QMenu*>(&AWidget)) {
            for (QAction* a : AWidget.actions())
                if (a->isVisible() && !a->isSeparator())
                    Line(ADepth, "item " + Quoted(ActionText(*a)) + (a->isEnabled() ? "" : " disabled") +
                                     (a->menu() ? " submenu" : "") + (a->isChecked() ? " checked" : ""));
        } else if (auto* tabs = qobject_cast<QTabBar*>(&AWidget)) {
            for (int i = 0; i < tabs->count(); ++i)
                Line(ADepth, "item " + Quoted(Utf8(tabs->tabText(i))) + ' ' + Placed(*tabs, tabs->tabRect(i)) +
                                 (i == tabs->currentIndex() ? " current" : ""));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(&AWidget); view && view->model()) {
            int budget = kMaxItemRows;
            Rows(*view, QModelIndex(), ADepth, budget);
        }
    }

    // The rows below AParent; in a tree, the rows of an open row follow it
    // one level deeper.
    void Rows(QAbstractItemView& AView, const QModelIndex& AParent, int ADepth, int& ABudget) {
        const QAbstractItemModel& model = *AView.model();
        const QModelIndex current = AView.currentIndex();
        auto* tree = qobject_cast<QTreeView*>(&AView);
        for (int r = 0; r < model.rowCount(AParent) && ABudget > 0; ++r, --ABudget) {
            // The cells apart by tabs; empty cells at the end are left out
            // (a tree that paints its columns keeps only its names).
            std::string row;
            int cells = model.columnCount(AParent);
            while (cells > 1 && model.index(r, cells - 1, AParent).data().toString().isEmpty())
                --cells;
            for (int c = 0; c < cells; ++c) {
                if (c > 0)
                    row += '\t';
                row += Utf8(model.index(r, c, AParent).data().toString());
            }
            const QModelIndex index = model.index(r, 0, AParent);
            // A row scrolled out of sight has no place on the screen.
            const QRect place = AView.visualRect(index);
            const bool seen = place.isValid() && AView.viewport()->rect().intersects(place);
            Line(ADepth,
                 "item " + Quoted(row) + (seen ? ' ' + Placed(*AView.viewport(), place) : std::string()) +
                     (current.isValid() && current.row() == r && current.parent() == AParent ? " current" : ""));
            if (tree && tree->isExpanded(index))
                Rows(AView, index, ADepth + 1, ABudget);
        }
    }

    // The graphics objects of a quote component, each with the texts whose
    // centre lies in it and in none of its smaller visible neighbours.
    void Frame(widgets::TFrameWindow& AWindow, int ADepth) {
        widgets::TGraphicsFrame& frame = AWindow.Frame();
        const QPoint origin = AWindow.mapToGlobal(QPoint(0, 0));
        struct TObject {
            widgets::TGraphicsObject* obj;
            gfx::Rect rect;
            std::vector<const gfx::PaintedText*> texts;
        };
        std::vector<TObject> objects;
        for (const auto& [name, obj] : frame.Objects()) {
            if (!obj || !obj->GetVisible())
                continue;
            const gfx::Rect r = obj->GetControlRect();
            if (r.isEmpty())
                continue;
            objects.push_back({obj, r, {}});
        }
        // Larger first, so the order reads from the page down to its parts.
        std::stable_sort(objects.begin(), objects.end(), [](const TObject& a, const TObject& b) {
            return std::int64_t(a.rect.width()) * a.rect.height() > std::int64_t(b.rect.width()) * b.rect.height();
        });
        std::vector<const gfx::PaintedText*> loose;
        const gfx::Bitmap* surface = AWindow.Surface();
        // Widgets of their own laid over the frame (a tree form, an editor)
        // hide what the surface holds beneath them.
        std::vector<QRect> covered;
        for (QObject* child : AWindow.children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->isVisible())
                covered.push_back(w->geometry());
        if (surface) {
            for (const gfx::PaintedText& t : surface->paintedTexts()) {
                const gfx::Point centre{t.rect.left + t.rect.width() / 2, t.rect.top + t.rect.height() / 2};
                if (std::any_of(covered.begin(), covered.end(),
                                [&](const QRect& r) { return r.contains(centre.x, centre.y); }))
                    continue;
                TObject* owner = nullptr;
                for (TObject& o : objects)
                    if (o.rect.contains(centre))
                        owner = &o;  // the last that holds it is the smallest
                (owner ? owner->texts : loose).push_back(&t);
            }
        }
        const std::uint32_t focused = frame.FocusedControlID();
        for (TObject& o : objects) {
            const gfx::Rect s = o.rect.offset(origin.x(), origin.y());
            Line(ADepth, "object class=" + std::string(o.obj->ClassName()) + " id=" + std::to_string(o.obj->ID()) +
                             ' ' + RectText(s.left, s.top, s.right, s.bottom) +
                             (focused != 0 && focused == o.obj->ID() ? " focus" : ""));
            TextLines(o.texts, origin, ADepth + 1);
        }
        TextLines(loose, origin, ADepth);
    }

    void Texts(const std::vector<gfx::PaintedText>& ATexts, QPoint AOrigin, int ADepth) {
        std::vector<const gfx::PaintedText*> all;
        for (const gfx::PaintedText& t : ATexts)
            all.push_back(&t);
        TextLines(all, AOrigin, ADepth);
    }

    // In reading order: rows top to bottom, each left to right.
    void TextLines(std::vector<const gfx::PaintedText*> ATexts, QPoint AOrigin, int ADepth) {
        std::stable_sort(ATexts.begin(), ATexts.end(), [](const gfx::PaintedText* a, const gfx::PaintedText* b) {
            return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
        });
        for (const gfx::PaintedText* t : ATexts) {
            const gfx::Rect s = t->rect.offset(AOrigin.x(), AOrigin.y());
            Line(ADepth, "text " + RectText(s.left, s.top, s.right, s.bottom) + ' ' + Quoted(t->text));
        }
    }

    std::string FOut;
};

// The class of the top-level widget a window of the platform shows.
std::string WindowClass(const QWindow* AWindow) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == AWindow)
            return Demangled(typeid(*top));
    return AWindow ? "QWindow" : "";
}

// The presses and keys that reached a window of the program. A window that a
// modal dialog blocks never gets the input sent to it, so the tests read
// here whether their clicks and keys arrived, and where.
class TInputTally : public QObject {
public:
    using QObject::QObject;
    int Presses = 0;
    int Keys = 0;
    std::string PressWindow;
    std::string KeyWindow;
    // When the last key arrived (steady-clock microseconds).
    std::int64_t KeyAt = 0;
    // Top-level widgets in the order they were last shown: of two modal
    // windows, the one shown later blocks the other.
    std::vector<QPointer<QWidget>> Shown;

    // First among the application's filters (the last installed runs
    // first), so that a filter which takes an input event does not hide it;
    // put there again at every dump, after filters installed since.
    void PutFirst() {
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        const QEvent::Type type = AEvent->type();
        if (type == QEvent::Show && AWatched->isWidgetType() && static_cast<QWidget*>(AWatched)->isWindow()) {
            core::Guarded(this, [&] {
                auto* window = static_cast<QWidget*>(AWatched);
                std::erase_if(Shown, [&](const QPointer<QWidget>& w) { return !w || w == window; });
                Shown.emplace_back(window);
            });
            return false;
        }
        // A key that a short-cut takes comes as the short-cut's event, not
        // to the window.
        if (type == QEvent::Shortcut) {
            ++Keys;
            KeyWindow = "shortcut";
            KeyAt = SteadyMicroseconds();
            return false;
        }
        // At the window, before it hands the event to a widget (and a widget
        // to its parent): each event once.
        if ((type != QEvent::MouseButtonPress && type != QEvent::KeyPress) || !AWatched->isWindowType())
            return false;
        core::Guarded(this, [&] {
            const std::string window = WindowClass(static_cast<QWindow*>(AWatched));
            if (type == QEvent::KeyPress) {
                ++Keys;
                KeyWindow = window;
                KeyAt = SteadyMicroseconds();
            } else {
                ++Presses;
                PressWindow = window;
            }
        });
        return false;
    }
};

// Made on the first dump, owned by the application (none without one).
// Set when the application is about to quit: from then on windows go while
// their own events are still sent, so the tally stops looking at them.
bool gQuitting = false;

QPointer<TInputTally>& TallyInstance() {
    static QPointer<TInputTally> tally;
    return tally;
}

TInputTally* InputTally() {
    QPointer<TInputTally>& tally = TallyInstance();
    if (gQuitting)
        return nullptr;
    if (!tally && QCoreApplication::instance())
        tally = new TInputTally(QCoreApplication::instance());
    if (tally)
        tally->PutFirst();
    return tally.data();
}

std::string WindowLine(const QWidget& ATop) {
    std::string line = "window class=" + Demangled(typeid(ATop)) + ' ' + ScreenRect(ATop);
    if (ATop.isActiveWindow())
        line += " active";
    if (ATop.windowHandle() && ATop.windowHandle()->isExposed())
        line += " exposed";
    if (ATop.isMinimized())
        line += " minimized";
    return line + '\n';
}

bool ValidName(const std::string& AName) {
    if (AName.empty() || AName.size() > 64)
        return false;
    return std::all_of(AName.begin(), AName.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

}  // namespace

std::string ScreenDumpText() { return TDump().Text(); }

namespace {

// Whether a modal window keeps the input from AWindow: the modal window
// shown last, unless it is AWindow or holds it; a window-modal one only
// over its own parents.
bool BlockedByModal(const QWindow* AWindow) {
    const QWidget* target = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (AWindow && top->windowHandle() == AWindow)
            target = top;
    if (!target)
        return false;
    const auto modal = [](const QWidget* w) { return w && w->isVisible() && w->windowModality() != Qt::NonModal; };
    const QWidget* last = nullptr;
    if (const TInputTally* tally = InputTally())
        for (auto it = tally->Shown.rbegin(); it != tally->Shown.rend() && !last; ++it)
            if (modal(it->data()))
                last = it->data();
    // One shown before the tally began to watch.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!last && modal(top))
            last = top;
    if (!last || last == target)
        return false;
    // Its parents, or the windows it stands over (a window the modal one
    // holds as its transient child is not blocked by it).
    const auto within = [](const QWidget* AInner, const QWidget* AOuter) {
        for (const QWidget* w = AInner; w; w = w->parentWidget()) {
            if (w == AOuter)
                return true;
            for (const QWindow* t = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; t;
                 t = t->transientParent())
                if (t == AOuter->windowHandle())
                    return true;
        }
        return false;
    };
    if (within(target, last))
        return false;
    return last->windowModality() == Qt::ApplicationModal || within(last, target);
}

// The short report the tests ask for around each click and key: the input
// tally, the visible windows, the widget at the point, the keyboard focus.
std::string ScreenProbeText(std::optional<QPoint> APoint) {
    std::string out;
    if (const TInputTally* tally = InputTally())
        out = "input presses=" + std::to_string(tally->Presses) + " keys=" + std::to_string(tally->Keys) +
              " press=" + Quoted(tally->PressWindow) + " key=" + Quoted(tally->KeyWindow) + '\n';
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !IsTrayIconWidget(*top))
            out += WindowLine(*top);
    if (APoint) {
        // The widget the window server shows there, through the stacking of
        // the windows (an item of a view: the item).
        if (QWidget* at = QApplication::widgetAt(*APoint)) {
            out += "at class=" + Demangled(typeid(*at)) + " window=" + Quoted(Demangled(typeid(*at->window()))) + ' ' +
                   ScreenRect(*at);
            if (auto* view = qobject_cast<QAbstractItemView*>(at->parentWidget()); view && view->viewport() == at) {
                const QModelIndex index = view->indexAt(at->mapFromGlobal(*APoint));
                if (index.isValid())
                    out += " item=" + Quoted(Utf8(index.data().toString())) + " item" +
                           Placed(*at, view->visualRect(index));
            }
            out += '\n';
        }
    }
    const QWindow* focus = QGuiApplication::focusWindow();
    out += "focus window=" + Quoted(WindowClass(focus));
    if (focus && focus->isExposed())
        out += " exposed";
    if (QApplication::activePopupWidget())
        out += " popup";
    else if (BlockedByModal(focus))
        out += " blocked";
    return out + '\n';
}

// The commands the application's command manager holds, in its order.
std::string CommandListText() {
    std::string out;
    TZrMainControl* control = TZrMainControl::Instance();
    ZrPtr<IZrCommand> commands = control ? control->GetCommands() : nullptr;
    if (!commands)
        return out;
    const std::int32_t count = commands->GetCount();
    for (std::int32_t i = 0; i < count; ++i)
        if (TZrCommand* c = commands->GetCommand(i))
            out += "command id=" + std::to_string(c->CommandID()) + " name=" + Quoted(c->CommandName()) +
                   " caption=" + Quoted(c->Caption()) + '\n';
    return out;
}

// The active window painted again as it stands, at once: the time a
// repaint takes when nothing changed.
std::string IdleRepaintText() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return {};
    const std::int64_t start = SteadyMicroseconds();
    window->repaint();
    return "repaint class=" + Demangled(typeid(*window)) + " us=" + std::to_string(SteadyMicroseconds() - start) + '\n';
}

}  // namespace

void WriteScreenDump(const std::filesystem::path& AFolder, const std::string& AName) {
    // The name comes over the bus: it may only name a file inside the folder.
    if (!ValidName(AName))
        throw EConvertError("Screen dump: not a dump name: " + AName);
    std::string text;
    if (AName.rfind("probe-", 0) == 0) {
        // "probe-<n>" or "probe-<n>-<x>-<y>": the short report, at a point.
        const std::vector<std::string> parts = platform::text::splitText(AName.substr(6), '-');
        std::optional<QPoint> at;
        if (parts.size() == 3 && platform::text::parseInt32(parts[0]))
            if (const auto x = platform::text::parseInt32(parts[1]), y = platform::text::parseInt32(parts[2]); x && y)
                at = QPoint(*x, *y);
        text = ScreenProbeText(at);
    } else if (AName.rfind("commands-", 0) == 0) {
        text = CommandListText();
    } else if (AName.rfind("repaint-", 0) == 0) {
        text = IdleRepaintText();
    } else if (AName.rfind("timed-", 0) == 0) {
        const TInputTally* tally = InputTally();
        text = "clock key_at=" + std::to_string(tally ? tally->KeyAt : 0) +
               " painted_at=" + std::to_string(LastPaintEnd()) + " now=" + std::to_string(SteadyMicroseconds()) + '\n' +
               ScreenDumpText();
    } else {
        InputTally();
        text = ScreenDumpText();
    }
    platform::file::writeFileAtomic(AFolder / (AName + ".txt"), {text}, platform::file::Flush::Lazily);
}

void InstallScreenDumpFromEnvironment() {
    const char* folder = std::getenv("TARSK_SCREEN_DUMP");
    if (!folder || !*folder)
        return;
    std::filesystem::path dir(folder);
    // Connected before any add-in's own clean-up at quit, so the tally is off
    // before their windows (a browser's among them) are torn down.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
            gQuitting = true;
            if (QPointer<TInputTally>& tally = TallyInstance())
                QCoreApplication::instance()->removeEventFilter(tally.data());
        });
    shell::SetScreenDumpWriter([dir, thread = platform::ThreadAffinity()](const std::string& AName) {
        thread.check();
        WriteScreenDump(dir, AName);
    });
}

}  // namespace app
