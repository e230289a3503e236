#include "widgets/dialogs/ufrmHQIndexConfig.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"

namespace widgets {

namespace {

QString HQIndexConfigQ(const std::string& s) { return QString::fromUtf8(s); }

QPushButton* Button(QWidget* AParent, const char* AText, int x, int y, int w, int h, bool ABold = false) {
    auto* b = new QPushButton(QString::fromUtf8(AText), AParent);
    b->setGeometry(x, y, w, h);
    if (ABold) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    return b;
}

QListWidget* ListBox(QWidget* AParent, int x, int y) {
    auto* l = new QListWidget(AParent);
    l->setGeometry(x, y, 220, 343);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

void ApplyFont(QWidget* AForm) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    AForm->setFont(f);
}

// The list box's selection into the model's entries.
template <class T>
void TakeSelection(const QListWidget* ABox, typename TTwoListChooser<T>::List& AList) {
    for (int i = 0; i < ABox->count() && static_cast<std::size_t>(i) < AList.size(); ++i)
        AList[static_cast<std::size_t>(i)].Selected = ABox->item(i)->isSelected();
}

template <class T, class F>
void Fill(QListWidget* ABox, const typename TTwoListChooser<T>::List& AList, F AText) {
    ABox->clear();
    for (const auto& e : AList) {
        auto* item = new QListWidgetItem(HQIndexConfigQ(AText(e.Item)), ABox);
        item->setSelected(e.Selected);
    }
}

// Wires the buttons and double clicks of a chooser to its model; ARefresh
// shows the model again after every change.
template <class T>
void Wire(QDialog* AForm, TChooserControls& c, TTwoListChooser<T>& AModel, std::function<void()> ARefresh) {
    auto step = [&c, &AModel, ARefresh](void (TTwoListChooser<T>::*op)()) {
        return [&c, &AModel, ARefresh, op] {
            TakeSelection<T>(c.lsbAvailable, AModel.Available);
            TakeSelection<T>(c.lsbChosen, AModel.Chosen);
            (AModel.*op)();
            ARefresh();
        };
    };
    QObject::connect(c.btnSel, &QPushButton::clicked, AForm, step(&TTwoListChooser<T>::Add));
    QObject::connect(c.btnDel, &QPushButton::clicked, AForm, step(&TTwoListChooser<T>::Remove));
    if (c.btnSelAll)
        QObject::connect(c.btnSelAll, &QPushButton::clicked, AForm, step(&TTwoListChooser<T>::AddAll));
    if (c.btnDelAll)
        QObject::connect(c.btnDelAll, &QPushButton::clicked, AForm, step(&TTwoListChooser<T>::RemoveAll));
    QObject::connect(c.btnUp, &QPushButton::clicked, AForm, step(&TTwoListChooser<T>::Up));
    QObject::connect(c.btnDown, &QPushButton::clicked, AForm, step(&TTwoListChooser<T>::Down));
    QObject::connect(c.lsbAvailable, &QListWidget::itemDoubleClicked, AForm,
                     [add = step(&TTwoListChooser<T>::Add)](QListWidgetItem*) { add(); });
    QObject::connect(c.lsbChosen, &QListWidget::itemDoubleClicked, AForm,
                     [del = step(&TTwoListChooser<T>::Remove)](QListWidgetItem*) { del(); });
    QObject::connect(c.btnOk, &QPushButton::clicked, AForm, &QDialog::accept);
    QObject::connect(c.btnCancel, &QPushButton::clicked, AForm, &QDialog::reject);
}

}  // namespace

// ---- one index bar ----

TfrmIndexConfig::TfrmIndexConfig(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QString::fromUtf8("指数栏设置"));
    ApplyFont(this);
    setFixedSize(623, 423);
    auto* title = new QLabel(QString::fromUtf8("待选指数"), this);
    title->move(17, 15);
    lblSelIndex = new QLabel(QString::fromUtf8("已选指数  总数[0]"), this);
    lblSelIndex->move(346, 15);
    for (QLabel* l : {title, lblSelIndex}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    c.lsbAvailable = ListBox(this, 17, 34);
    c.lsbChosen = ListBox(this, 346, 34);
    c.btnSel = Button(this, ">", 243, 151, 92, 25, true);
    c.btnDel = Button(this, "<", 243, 208, 92, 25, true);
    c.btnUp = Button(this, "^", 572, 56, 33, 33);
    c.btnDown = Button(this, "V", 572, 103, 33, 33);
    c.btnOk = Button(this, "确定", 432, 393, 75, 25);
    c.btnCancel = Button(this, "取消", 521, 393, 75, 25);
    Wire(this, c, FModel.Lists, [this] { Refresh(); });
}

void TfrmIndexConfig::SetAllIndexList(const std::vector<std::string>& ACodes,
                                      const std::function<ZrPtr<IZrSecurity>(const std::string&)>& ALookup) {
    FModel.SetAllIndexList(ACodes, ALookup);
}

void TfrmIndexConfig::SetShowIndexList(const std::vector<std::string>& ACodes) { FModel.SetShowIndexList(ACodes); }

void TfrmIndexConfig::showEvent(QShowEvent* AEvent) {
    FModel.Show();
    Refresh();
    QDialog::showEvent(AEvent);
}

void TfrmIndexConfig::Refresh() {
    auto text = [](const TIndexConfigInfo& i) { return i.Display(); };
    Fill<TIndexConfigInfo>(c.lsbAvailable, FModel.Lists.Available, text);
    Fill<TIndexConfigInfo>(c.lsbChosen, FModel.Lists.Chosen, text);
    core::ui::SetOutsideText(lblSelIndex, HQIndexConfigQ(FModel.SelectedTitle()));
}

// ---- the general chooser ----

TfrmCommonUserConfig::TfrmCommonUserConfig(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QString::fromUtf8("通用配置窗体"));
    ApplyFont(this);
    setFixedSize(677, 430);
    lblUnSelItems = new QLabel(QString::fromUtf8("可选项"), this);
    lblUnSelItems->move(17, 15);
    lblSelItems = new QLabel(QString::fromUtf8("按此顺序显示"), this);
    lblSelItems->move(395, 15);
    c.lsbAvailable = ListBox(this, 17, 34);
    c.lsbChosen = ListBox(this, 395, 34);
    c.btnSelAll = Button(this, "全部加入>>", 243, 68, 146, 25);
    c.btnSel = Button(this, "加入>", 243, 103, 146, 25);
    c.btnDel = Button(this, "<删除", 243, 270, 146, 25);
    c.btnDelAll = Button(this, "<<全部删除", 243, 304, 146, 25);
    c.btnUp = Button(this, "^", 634, 51, 33, 33);
    c.btnUp->setToolTip(QString::fromUtf8("向前移动"));
    c.btnDown = Button(this, "V", 634, 98, 33, 33);
    c.btnDown->setToolTip(QString::fromUtf8("向后移动"));
    c.btnOk = Button(this, "确定", 431, 398, 75, 25);
    c.btnCancel = Button(this, "取消", 520, 398, 75, 25);
    Wire(this, c, Lists, [this] { Refresh(); });
}

void TfrmCommonUserConfig::Refresh() {
    auto text = [](const TZrCommonConfigItem& i) { return i.Caption; };
    Fill<TZrCommonConfigItem>(c.lsbAvailable, Lists.Available, text);
    Fill<TZrCommonConfigItem>(c.lsbChosen, Lists.Chosen, text);
}

void TfrmCommonUserConfig::InitUnSelectedItems(const TZrCommonConfigItems* AItems) {
    if (!AItems)
        return;
    Lists.Available = TTwoListChooser<TZrCommonConfigItem>::Of(*AItems);
    Refresh();
}

void TfrmCommonUserConfig::InitSelectedItems(const TZrCommonConfigItems* AItems) {
    if (!AItems)
        return;
    Lists.Chosen = TTwoListChooser<TZrCommonConfigItem>::Of(*AItems);
    Refresh();
}

void TfrmCommonUserConfig::GetSelectedItems(TZrCommonConfigItems* AItems) const {
    if (AItems)
        *AItems = TTwoListChooser<TZrCommonConfigItem>::Items(Lists.Chosen);
}

void TfrmCommonUserConfig::GetSelectedCaptions(std::vector<std::string>* ACaptions) const {
    if (!ACaptions)
        return;
    ACaptions->clear();
    for (const auto& e : Lists.Chosen)
        ACaptions->push_back(e.Item.Caption);
}

void TfrmCommonUserConfig::GetSelectedMemos(std::vector<std::string>* AMemos) const {
    if (!AMemos)
        return;
    AMemos->clear();
    for (const auto& e : Lists.Chosen)
        AMemos->push_back(e.Item.Memo);
}

void TfrmCommonUserConfig::GetSelectedTags(std::vector<std::uint32_t>* ATags) const {
    if (!ATags)
        return;
    ATags->clear();
    for (const auto& e : Lists.Chosen)
        ATags->push_back(e.Item.Tag);
}

// ---- one tab per scroll container ----

TfrmHqIndexConfig::TfrmHqIndexConfig(THqIndexConfigModel& AModel, QWidget* AOwner) : QDialog(AOwner), FModel(AModel) {
    setWindowTitle(QString::fromUtf8("指数栏设置"));
    ApplyFont(this);
    setFixedSize(686, 449);
    tbcIndexConfig = new QTabBar(this);
    tbcIndexConfig->setGeometry(0, 0, 686, 22);
    auto* un = new QLabel(QString::fromUtf8("可选指数"), this);
    un->move(12, 29);
    auto* sel = new QLabel(QString::fromUtf8("已选指数"), this);
    sel->move(390, 29);
    c.lsbAvailable = ListBox(this, 12, 48);
    c.lsbChosen = ListBox(this, 390, 48);
    c.btnSelAll = Button(this, "全部加入>>", 238, 82, 146, 25);
    c.btnSel = Button(this, "加入>", 238, 117, 146, 25);
    c.btnDel = Button(this, "<删除", 238, 284, 146, 25);
    c.btnDelAll = Button(this, "<<全部删除", 238, 318, 146, 25);
    c.btnUp = Button(this, "^", 626, 73, 33, 33);
    c.btnDown = Button(this, "V", 626, 120, 33, 33);
    c.btnOk = Button(this, "确定", 486, 416, 75, 25);
    c.btnCancel = Button(this, "取消", 588, 416, 75, 25);
    Wire(this, c, FModel.Lists, [this] { Refresh(); });
    QObject::connect(tbcIndexConfig, &QTabBar::currentChanged, this, [this](int ATab) {
        if (ATab < 0)
            return;
        TakeSelection<std::uint32_t>(c.lsbAvailable, FModel.Lists.Available);
        TakeSelection<std::uint32_t>(c.lsbChosen, FModel.Lists.Chosen);
        FModel.SelectTab(static_cast<std::size_t>(ATab));
        Refresh();
    });
}

void TfrmHqIndexConfig::showEvent(QShowEvent* AEvent) {
    const QSignalBlocker quiet(tbcIndexConfig);
    while (tbcIndexConfig->count() > 0)
        tbcIndexConfig->removeTab(0);
    for (const std::string& caption : FModel.Show())
        tbcIndexConfig->addTab(HQIndexConfigQ(caption));
    tbcIndexConfig->setCurrentIndex(0);
    Refresh();
    QDialog::showEvent(AEvent);
}

void TfrmHqIndexConfig::accept() {
    FModel.Ok();
    QDialog::accept();
}

void TfrmHqIndexConfig::Refresh() {
    auto text = [this](std::uint32_t ATag) { return FModel.CaptionOf(ATag); };
    Fill<std::uint32_t>(c.lsbAvailable, FModel.Lists.Available, text);
    Fill<std::uint32_t>(c.lsbChosen, FModel.Lists.Chosen, text);
}

void InstallHqIndexConfigDialog(QWidget* AOwner) {
    SetHqIndexConfigRunner([AOwner](THqIndexConfigModel& AModel) {
        return core::ui::ExecAccepted(new TfrmHqIndexConfig(AModel, AOwner));
    });
}

}  // namespace widgets
