/*
 * Edits the short keys of a view's pages and components on copies, and lists the workspace's fixed
 * keys. ShortKeyEditor holds the pages and the rows made from the selected one; the dialog shows
 * them in its controls and passes choices back to the editor, which refuses duplicates. The
 * controls are refilled from the editor, so what it holds decides what is shown. The edits leave
 * through OnConfirm, and cancelling never calls it.
 */
#include "pad/ui/ShortKeyDialogs.h"

#include "core/ui/ModalSteps.h"
#include "pad/ui/PadDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pad::ui {

namespace {

QString shortKeyDialogsQs(const std::string& s) { return QString::fromStdString(s); }

// n must not be negative: the cast would turn it into a huge length.
std::string blanks(int n) { return std::string(std::size_t(n), ' '); }

}  // namespace

ShortKeyEditor::ShortKeyEditor(std::vector<ShortKeyPage> pages, const std::string& currentPage, CaptionOf captionOf)
    : pages_(std::move(pages)), captionOf_(std::move(captionOf)) {
    // The loop runs to the end, so of two pages with the same name the last is selected. Without a
    // match page_ stays -1 and there are no rows.
    for (int i = 0; i < int(pages_.size()); ++i)
        if (pages_[std::size_t(i)].name == currentPage)
            page_ = i;
    FillRows();
}

void ShortKeyEditor::SelectPage(int index) {
    // An index outside the pages becomes -1, the "no page" value that the other methods test
    // before they index pages_.
    page_ = (index >= 0 && index < int(pages_.size())) ? index : -1;
    FillRows();
}

// Rebuilds the rows from the selected page. Components without a caption are skipped, so a row
// number is not a component number, and layoutIndex keeps the link: with components A, B and C and
// B unknown, rows 0 and 1 carry layoutIndex 0 and 2.
void ShortKeyEditor::FillRows() {
    rows_.clear();
    if (page_ < 0)
        return;
    const ShortKeyPage& p = pages_[std::size_t(page_)];
    for (int j = 0; j < int(p.components.size()); ++j) {
        const ShortKeyComponent& c = p.components[std::size_t(j)];
        // Without a caption function no component gets a row.
        const std::optional<std::string> caption = captionOf_ ? captionOf_(c.name) : std::nullopt;
        if (!caption)
            continue;
        rows_.push_back({*caption + ":" + c.guid, c.shortKey.empty() ? std::string() : "Ctrl+" + c.shortKey, j});
    }
}

bool ShortKeyEditor::SetPageKey(const std::string& key) {
    if (page_ < 0)
        return false;
    // The empty key is exempt from the duplicate test, so several pages may have no key at once.
    if (!key.empty())
        for (int i = 0; i < int(pages_.size()); ++i)
            if (i != page_ && pages_[std::size_t(i)].shortKey == key)
                return false;
    pages_[std::size_t(page_)].shortKey = key;
    return true;
}

bool ShortKeyEditor::SetComponentKey(int row, const std::string& key) {
    if (page_ < 0 || row < 0 || row >= int(rows_.size()))
        return false;
    // Rows hold the shown text, so the bare key gets its prefix before the comparison: "F5" is
    // looked for as "Ctrl+F5". The search covers the selected page's rows, so another page may use
    // the same key for a component of its own.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (i != row && rows_[std::size_t(i)].key == "Ctrl+" + key)
            return false;
    // The shown row and the stored key change together, which keeps Rows() and Pages() in step
    // without a refill.
    Row& r = rows_[std::size_t(row)];
    r.key = "Ctrl+" + key;
    pages_[std::size_t(page_)].components[std::size_t(r.layoutIndex)].shortKey = key;
    return true;
}

void ShortKeyEditor::Clear() {
    if (page_ < 0)
        return;
    pages_[std::size_t(page_)].shortKey.clear();
    for (Row& r : rows_) {
        r.key.clear();
        pages_[std::size_t(page_)].components[std::size_t(r.layoutIndex)].shortKey.clear();
    }
}

TfrmFreePadShortKeySet::TfrmFreePadShortKeySet(ShortKeyEditor editor, QWidget* owner)
    : QDialog(owner), editor_(std::move(editor)) {
    setWindowTitle(QString::fromUtf8("快捷键编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QString::fromUtf8("页面选择"), this));
    cbbPageSelect = new QComboBox(this);
    for (const auto& p : editor_.Pages())
        cbbPageSelect->addItem(shortKeyDialogsQs(p.name));
    top->addWidget(cbbPageSelect);
    top->addWidget(new QLabel(QString::fromUtf8("激活本页面"), this));
    top->addWidget(new QLabel(QStringLiteral("Ctrl +"), this));
    cbbPageShortCut = new QComboBox(this);
    // The empty entry at index 0 stands for "no key", so the index of each other entry is its
    // function key number: index 5 is F5.
    cbbPageShortCut->addItem(QString());
    for (int i = 1; i <= 9; ++i)
        cbbPageShortCut->addItem(QStringLiteral("F%1").arg(i));
    top->addWidget(cbbPageShortCut);
    layout->addLayout(top);
    lvComponents = new QTreeWidget(this);
    lvComponents->setColumnCount(2);
    lvComponents->setHeaderLabels({QString::fromUtf8("组件名"), QString::fromUtf8("快捷键")});
    lvComponents->setRootIsDecorated(false);
    lvComponents->header()->resizeSection(0, 100);
    lvComponents->header()->resizeSection(1, 60);
    layout->addWidget(lvComponents);
    layout->addWidget(new QLabel(QString::fromUtf8("说明:1.页面激活快捷键，仅可定义为Ctrl+Fn格式；\n     "
                                                   "2.组件激活快捷键，仅可在对应的页面下使用。"),
                                 this));
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromUtf8("确认"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    auto* clear = new QPushButton(QString::fromUtf8("清空"), this);
    ok->setDefault(true);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Asks for a key with the modal input dialog. A value refused by the check returns false to
    // that dialog and leaves chosen empty. The handler refers to locals of this lambda, which
    // works because ExecWatched returns only when the dialog is done. AskKey is a public member,
    // so a caller can put another way of asking in its place.
    AskKey = [this](const std::function<bool(const std::string&)>& check) -> std::optional<std::string> {
        auto* input = new TfrmShortKeyInput(this);
        std::optional<std::string> chosen;
        input->OnShortKeyInput = [&](const std::string& v) {
            if (!check(v))
                return false;
            chosen = v;
            return true;
        };
        // A dialog that went with its owner chose nothing.
        if (!core::ui::ExecWatched(input))
            return std::optional<std::string>();
        return chosen;
    };
    // The controls are filled from the editor before the signals are connected, so the first fill
    // starts no handler.
    cbbPageSelect->setCurrentIndex(editor_.SelectedPage());
    ShowPageKey();
    FillComponents();
    // activated comes from a user's choice and not from setCurrentIndex, so the handlers can set
    // the combo boxes themselves without being called again.
    QObject::connect(cbbPageSelect, &QComboBox::activated, this, [this](int i) {
        editor_.SelectPage(i);
        ShowPageKey();
        FillComponents();
    });
    QObject::connect(cbbPageShortCut, &QComboBox::activated, this, [this](int i) { PageKeyChosen(i); });
    QObject::connect(lvComponents, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* item) { RowDoubleClicked(lvComponents->indexOfTopLevelItem(item)); });
    QObject::connect(clear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFreePadShortKeySet::ShowPageKey() {
    FThread.check();
    const int page = editor_.SelectedPage();
    const std::string key = page >= 0 ? editor_.Pages()[std::size_t(page)].shortKey : std::string();
    // A stored key that is not among the entries is shown as the empty one; the editor still keeps
    // it.
    const int index = cbbPageShortCut->findText(shortKeyDialogsQs(key));
    cbbPageShortCut->setCurrentIndex(index < 0 ? 0 : index);
}

// Items are added in the order of the editor's rows, so an item's top-level index is the row
// number that RowDoubleClicked needs.
void TfrmFreePadShortKeySet::FillComponents() {
    FThread.check();
    lvComponents->clear();
    for (const auto& r : editor_.Rows())
        lvComponents->addTopLevelItem(new QTreeWidgetItem({shortKeyDialogsQs(r.caption), shortKeyDialogsQs(r.key)}));
}

void TfrmFreePadShortKeySet::PageKeyChosen(int index) {
    FThread.check();
    // The box is set here as well, because this public method can be called without a choice in
    // the box. When the editor refuses the key, ShowPageKey puts the stored one back.
    cbbPageShortCut->setCurrentIndex(index);
    if (!editor_.SetPageKey(cbbPageShortCut->itemText(index).toStdString())) {
        PadWarning()(this, "该快捷键已被其它页面注册");
        ShowPageKey();
    }
}

void TfrmFreePadShortKeySet::RowDoubleClicked(int row) {
    FThread.check();
    // Covers the -1 that indexOfTopLevelItem gives for an item it does not find, and an AskKey
    // that was set to nothing.
    if (row < 0 || row >= int(editor_.Rows().size()) || !AskKey)
        return;
    // Applies the same duplicate rule as SetComponentKey, but while the input dialog is still
    // open, so the user can try another key there. The row itself is left out, so its present key
    // can be entered again.
    const auto key = AskKey([this, row](const std::string& v) {
        for (int i = 0; i < int(editor_.Rows().size()); ++i)
            if (i != row && editor_.Rows()[std::size_t(i)].key == "Ctrl+" + v)
                return false;
        return true;
    });
    // No key means that the question was cancelled, and the row keeps what it had.
    if (key && editor_.SetComponentKey(row, *key))
        FillComponents();
}

void TfrmFreePadShortKeySet::btnClearClick() {
    FThread.check();
    // The editor is emptied first, since FillComponents reads the rows back from it.
    editor_.Clear();
    cbbPageShortCut->setCurrentIndex(0);
    FillComponents();
}

void TfrmFreePadShortKeySet::btnOKClick() {
    FThread.check();
    // The caller receives the pages before the dialog closes. Without a handler the edits are
    // dropped.
    if (OnConfirm)
        OnConfirm(editor_.Pages());
    accept();
}

// Makes one string per entry, with label, blanks and key together, because the tree shows them in
// a single column. The number of blanks belongs to its label, so a changed label needs a new
// count. Two monitors add the lines for Ctrl+1 and Ctrl+2 to the nine fixed ones, eleven in all; a
// count of zero adds none.
std::vector<std::string> ShortKeyViewTexts(int monitorCount) {
    std::vector<std::string> out;
    out.push_back("定位到ZelmPad管理器" + blanks(6) + "Ctrl+0");
    for (int i = 1; i <= monitorCount; ++i)
        out.push_back("定位到" + std::to_string(i) + "号显示屏" + blanks(10) + "Ctrl+" + std::to_string(i));
    out.push_back("显示/隐藏组件标题栏" + blanks(6) + "Ctrl+H");
    out.push_back("保存当前监控屏" + blanks(11) + "Ctrl+S");
    out.push_back("放缩字体大小" + blanks(13) + "Ctrl+滚轮");
    out.push_back("切换到Tarsk主程序" + blanks(10) + "..0");
    out.push_back("切换至对应序号页面" + blanks(7) + "..1~9");
    out.push_back("激活对应编号组件" + blanks(9) + ".n");
    out.push_back("深度资料" + blanks(17) + "F9");
    out.push_back("基本资料" + blanks(17) + "F10");
    return out;
}

TfrmShortKeyView::TfrmShortKeyView(int monitorCount, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8("快捷键查看"));
    auto* layout = new QVBoxLayout(this);
    tvShortKeyList = new QTreeWidget(this);
    tvShortKeyList->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem({QString::fromUtf8("系统")});
    for (const auto& t : ShortKeyViewTexts(monitorCount))
        root->addChild(new QTreeWidgetItem({shortKeyDialogsQs(t)}));
    // The tree takes over the root and its children here, so nothing deletes them by hand.
    // expandAll acts on items already in the tree and therefore comes after.
    tvShortKeyList->addTopLevelItem(root);
    tvShortKeyList->expandAll();
    layout->addWidget(tvShortKeyList);
}

}  // namespace pad::ui
