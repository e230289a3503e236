#include "app/ScreenDump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeView>
#include <QWidget>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"
#include "platform/gfx/WindowSurface.h"
#include "platform/thread/ThreadAffinity.h"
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

class TDump {
public:
    std::string Text() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                Widget(*top, 0);
        return FOut;
    }

private:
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
        if (AWidget.isWindow() && AWidget.isActiveWindow())
            head += " active";
        if (AWidget.hasFocus())
            head += " focus";
        Line(ADepth, head);
        Items(AWidget, ADepth + 1);
        if (auto* frameWindow = dynamic_cast<widgets::TFrameWindow*>(&AWidget))
            Frame(*frameWindow, ADepth + 1);
        else if (const gfx::WindowSurface* surface = gfx::WindowSurface::of(&AWidget))
            Texts(surface->bitmap().paintedTexts(), AWidget.mapToGlobal(QPoint(0, 0)), ADepth + 1);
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
        if (auto* combo = qobject_cast<const QComboBox*>(&AWidget))
            return Utf8(combo->currentText());
        return {};
    }

    // The entries of menus, menu bars, tab bars and item views.
    void Items(QWidget& AWidget, int ADepth) {
        if (qobject_cast<QMenuBar*>(&AWidget) || qobject_cast<QMenu*>(&AWidget)) {
            for (QAction* a : AWidget.actions())
                if (a->isVisible() && !a->isSeparator())
                    Line(ADepth, "item " + Quoted(ActionText(*a)) + (a->isEnabled() ? "" : " disabled") +
                                     (a->menu() ? " submenu" : ""));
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

bool ValidName(const std::string& AName) {
    if (AName.empty() || AName.size() > 64)
        return false;
    return std::all_of(AName.begin(), AName.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

}  // namespace

std::string ScreenDumpText() { return TDump().Text(); }

void WriteScreenDump(const std::filesystem::path& AFolder, const std::string& AName) {
    // The name comes over the bus: it may only name a file inside the folder.
    if (!ValidName(AName))
        throw EConvertError("Screen dump: not a dump name: " + AName);
    platform::file::writeFileAtomic(AFolder / (AName + ".txt"), {ScreenDumpText()}, platform::file::Flush::Lazily);
}

void InstallScreenDumpFromEnvironment() {
    const char* folder = std::getenv("TARSK_SCREEN_DUMP");
    if (!folder || !*folder)
        return;
    std::filesystem::path dir(folder);
    shell::SetScreenDumpWriter([dir, thread = platform::ThreadAffinity()](const std::string& AName) {
        thread.check();
        WriteScreenDump(dir, AName);
    });
}

}  // namespace app
