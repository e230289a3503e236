/*
 * Shows the sector tree models in Qt widgets and turns clicks and keys back into model calls. The
 * tree form and the sector dialog each hold a model, and their tree widgets are rebuilt from its
 * nodes. Every tree item carries the address of its node, so a user action goes from the current
 * item to the node and on to the model, which decides what happens. The widget must therefore be
 * rebuilt when nodes are replaced, before an old item is used again. The start-up function at the
 * end registers the windows with the navigation code.
 */
#include "quotes/navigation/ui/SectorTreeForms.h"

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "quotes/navigation/ui/NavigationUiStartup.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "quotes/navigation/NavigationHost.h"
#include "quotes/navigation/PageContainers.h"
#include "widgets/dialogs/ufrmHQIndexConfig.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/framewin/FrameWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace quotes::navigation {

namespace {

// Data slot, on column 0, for the node's address. MirrorNodes writes it and NodeOfItem reads it,
// so both must use the same role, column and integer type.
constexpr int kNodeRole = Qt::UserRole + 1;

// A slot's exception goes to the application's handler, never into Qt.
template <class F>
void Guarded(void* sender, F&& f) {
    // A throw skips the rest of f, but the event loop carries on once the handler returns.
    try {
        f();
    } catch (const std::exception& e) {
        ZrModuleApplication::HandleException(sender, e);
    }
}

// Rebuilds a tree widget from nodes: bold for grouping sectors.
void MirrorNodes(QTreeWidget* tree, const TSectorTreeNodes& nodes) {
    // Clearing deletes the items, so item pointers held from before, and the current item, are
    // gone afterwards.
    tree->clear();
    // The lambda calls itself for the children, which needs a named std::function captured by
    // reference.
    std::function<void(QTreeWidgetItem*, const TSectorTreeNode&)> add = [&](QTreeWidgetItem* parent,
                                                                            const TSectorTreeNode& n) {
        // Passing the parent or the tree to the constructor also inserts the item and makes the
        // tree its owner. A null parent means a top-level item.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromUtf8(n.Text.c_str()));
        // The address is stored as a plain integer and does not keep the node alive.
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&n)));
        if (TZrSectorTree::IsGroupingSector(n.Sector.get())) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        for (const auto& c : n.Children)
            add(item, *c);
    };
    for (const auto& r : nodes.Roots)
        add(nullptr, *r);
}

// Searches all depths by the text of column 0. If several items share a text the first match wins,
// and no match gives null.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const std::string& text) {
    const auto found = tree->findItems(QString::fromUtf8(text.c_str()), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

TSectorTreeNode* NodeOfItem(QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TSectorTreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

// Reports key presses to a callback without consuming them: returning false lets the tree still
// handle arrows and other keys.
class TreeKeys : public QObject {
public:
    TreeKeys(QObject* parent, std::function<void(int)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            onKey_(static_cast<QKeyEvent*>(e)->key());
        return false;
    }

private:
    std::function<void(int)> onKey_;
};

}  // namespace

// The cast to TGPSectorTree is unchecked, so this form may only be created for such a widget.
// Registering it as that class's default form keeps the two together.
TFormSectorTree::TFormSectorTree(widgets::TGraphicsFrame& frame, widgets::TGraphicsObject& obj)
    : TGPForm(frame, obj), Model(static_cast<TGPSectorTree&>(obj)) {
    setWindowTitle(QString::fromUtf8("板块树"));
    auto* top = new QWidget(this);
    top->setFixedHeight(21);
    lblTip = new QLabel(QString::fromUtf8("请双击选择板块"), top);
    lblTip->move(8, 4);
    rzbitbtnClose = new QPushButton(top);
    rzbitbtnClose->setFixedWidth(30);
    rzbitbtnClose->setVisible(false);
    connect(rzbitbtnClose, &QPushButton::clicked, this, [this] {
        Guarded(this, [this] {
            // The cast also gives null for a null m_obj, and then the click does nothing.
            if (auto* w = dynamic_cast<widgets::THQBaseWidget*>(m_obj))
                w->FireSetVisible(false);
        });
    });
    treeSectors = new QTreeWidget(this);
    treeSectors->setHeaderHidden(true);
    treeSectors->setIndentation(20);
    // A double click chooses a sector here, so it must not start editing the item's text.
    treeSectors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(treeSectors, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded(this, [this] { treeSectorsDblClick(); }); });
    // installEventFilter takes no ownership; the filter is freed with the form, its parent.
    treeSectors->installEventFilter(
        new TreeKeys(this, [this](int key) { Guarded(this, [this, key] { treeSectorsKeyDown(key); }); }));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(top);
    box->addWidget(treeSectors);
    // Mirror writes to treeSectors, so the callback is set once that exists. The tree stays empty
    // until OnFirstShow has the model fill its nodes.
    Model.OnNodesChanged = [this] { Mirror(); };
}

void TFormSectorTree::Mirror() { MirrorNodes(treeSectors, Model.Nodes); }
TSectorTreeNode* TFormSectorTree::NodeOf(QTreeWidgetItem* item) const { return NodeOfItem(item); }
QTreeWidgetItem* TFormSectorTree::ItemOf(const std::string& text) const { return FindItem(treeSectors, text); }

void TFormSectorTree::OnFirstShow() {
    FThread.check();
    Model.OnFirstShow();
}
void TFormSectorTree::OnChangeVisible() {
    FThread.check();
    // A form without its widget object counts as hidden.
    Model.OnChangeVisible(m_obj && m_obj->Visible());
}
void TFormSectorTree::OnUserConfigChange(std::uint32_t dwType) {
    FThread.check();
    // Visibility goes along because a hidden tree only notes the change and catches up in
    // OnChangeVisible.
    Model.OnUserConfigChange(dwType, m_obj && m_obj->Visible());
}

// Without a current item the model receives null, which it accepts.
void TFormSectorTree::treeSectorsDblClick() { Model.DblClick(NodeOf(treeSectors->currentItem())); }

void TFormSectorTree::treeSectorsKeyDown(int key) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. Unlike a double click,
    // this also selects groups.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Model.EnterKey(NodeOf(treeSectors->currentItem()));
}

// ---- TfrmSectorSelect ---------------------------------------------------------------------------

namespace {
// Asks the context afresh on each call, and a missing add-in or context gives null. The static
// pointer holds the reference, so the raw pointer returned stays valid until a later call replaces
// it.
IZrCache* AppCache() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    static ZrPtr<IZrCache> cache;
    cache = context ? context->GetCache() : nullptr;
    return cache.get();
}
}  // namespace

// Loads only the system sectors; the user's are added by FormShow, which has to run before each
// display.
TfrmSectorSelect::TfrmSectorSelect(widgets::TGraphicsFrame* frame, QWidget* parent) : QDialog(parent), m_frame(frame) {
    setWindowTitle(QString::fromUtf8("选择板块"));
    treeSectors = new QTreeWidget(this);
    treeSectors->setHeaderHidden(true);
    lsbMembers = new QListWidget(this);
    lblCount = new QLabel(QString::fromUtf8("总数[0]"), this);
    btnOK = new QPushButton(QString::fromUtf8("确定"), this);
    btnCancel = new QPushButton(QString::fromUtf8("退出"), this);
    auto* grid = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QString::fromUtf8("待选板块"), this));
    left->addWidget(treeSectors);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QString::fromUtf8("成分"), this));
    right->addWidget(lsbMembers);
    right->addWidget(lblCount);
    lists->addLayout(left);
    lists->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(lists);
    grid->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(treeSectors, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded(this, [this] { treeSectorsChange(); }); });
    // FormCreate: the system tree once.
    Model.FormCreate(SystemSectorRoot(m_frame).get());
    Mirror();
}

void TfrmSectorSelect::Mirror() {
    // Clearing and selecting would otherwise fire currentItemChanged and run treeSectorsChange in
    // the middle of the rebuild.
    const QSignalBlocker block(treeSectors);
    MirrorNodes(treeSectors, Model.Nodes);
    // The rebuild lost the current item, so it is found again by the text of the node the model
    // remembers.
    if (Model.Selected)
        treeSectors->setCurrentItem(FindItem(treeSectors, Model.Selected->Text));
}

QTreeWidgetItem* TfrmSectorSelect::ItemOf(const std::string& text) const { return FindItem(treeSectors, text); }

void TfrmSectorSelect::FormShow() {
    widgets::TGraphicsFrame* f = m_frame;
    // The lookup captures the frame pointer by value and does not depend on the dialog.
    Model.FormShow(UserSectorRoot(f).get(), [f](const std::string& n) { return SectorByName(f, n); });
    Mirror();
}

void TfrmSectorSelect::treeSectorsChange() {
    TSectorTreeNode* node = NodeOfItem(treeSectors->currentItem());
    // With no usable node the member list and count stay as they were.
    if (!node || !node->Sector)
        return;
    // Change must come first, because it fills the members and the count read below. The cache may
    // be null: a fund with two elements then still shows 总数[0].
    Model.Change(node, AppCache());
    lsbMembers->clear();
    for (const std::string& m : Model.Members)
        lsbMembers->addItem(QString::fromUtf8(m.c_str()));
    core::ui::SetOutsideText(lblCount, QString::fromUtf8(Model.CountText().c_str()));
}

}  // namespace quotes::navigation

void registerStartupQuoteNavigationUi() {
    // A static initialiser runs once, so repeated calls register nothing again.
    static const bool once = [] {
        using namespace quotes::navigation;
        TGPSectorTree::DefaultFormClass() = widgets::FormClassOf<TFormSectorTree>();
        SetSectorSelectRunner(
            [](widgets::TGraphicsFrame* frame, std::shared_ptr<void>& dialog) -> std::optional<std::string> {
                // The caller keeps the dialog between runs, so it is built only on first use.
                // shared_ptr<void> still destroys it as a TfrmSectorSelect, but the cast back
                // requires that the holder was filled here.
                if (!dialog)
                    dialog = std::make_shared<TfrmSectorSelect>(frame);
                auto* d = static_cast<TfrmSectorSelect*>(dialog.get());
                d->FormShow();
                // The holder of the dialog may go during its loop, and the dialog with it.
                const QPointer<TfrmSectorSelect> watched(d);
                // Cancelling and a dialog destroyed during the loop both give no name; watched
                // turns null in the second case, so it is tested before the name is read.
                if (core::ui::ExecWatched(d, true) != QDialog::Accepted || !watched)
                    return std::nullopt;
                return watched->GetSectorName();
            });
        // The bar's settings: a dialog owned by the frame's window (freed
        // with it), modal to it, answering through its accepted signal.
        SetIndexBarConfigRunner([](widgets::TGraphicsFrame* frame, const std::vector<std::string>& all,
                                   const std::vector<std::string>& shown,
                                   std::function<void(const std::vector<std::string>&)> chosen) {
            // Without a frame or a window for it, the dialog opens with no parent.
            QWidget* owner = frame ? widgets::TFrameWindow::Of(*frame) : nullptr;
            auto* d = new widgets::TfrmIndexConfig(owner ? owner->window() : nullptr);
            d->setAttribute(Qt::WA_DeleteOnClose);
            // The lookup fetches the cache each time it is called, and without one every code
            // resolves to null.
            d->SetAllIndexList(all, [](const std::string& code) -> ZrPtr<IZrSecurity> {
                IZrCache* cache = AppCache();
                return cache ? cache->GetSecurity(code) : nullptr;
            });
            d->SetShowIndexList(shown);
            // The callback is moved into the connection because this function returns before the
            // user answers. OK passes on the names then shown, while cancelling never calls it.
            QObject::connect(d, &QDialog::accepted, d, [d, chosen = std::move(chosen)] { chosen(d->ShowIndexList()); });
            // open() returns at once, so the connection has to be in place before it.
            d->open();
        });
        return true;
    }();
    (void)once;
}
