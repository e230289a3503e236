/*
 * Collects and checks the input of three modal dialogs of the RSS reader; whoever opens one reads
 * its fields after it was accepted. The dialog for a new channel has two steps behind one button:
 * the first press downloads the address into a scratch file and looks for a feed in it, the next
 * accepts address and name. The other two accept as soon as the required fields are filled. Bad
 * input brings a message and leaves the dialog open.
 */
#include "news/ui/ufrmRssDialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrDJNMenu.h"
#include "news/ui/uZrFinaUiHooks.h"

namespace news::ui {

namespace {

// The byte count is passed along, so the text is not cut at a zero byte. The input is taken as
// UTF-8.
QString RssQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

void RssBox(QWidget* AOwner, const std::string& AText) { FinaMessage(AOwner, AText, "提示", TZrBoxKind::Information); }

}  // namespace

TfrmNChannelGName::TfrmNChannelGName(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("TfrmNChannelGName");
    setWindowTitle("新增频道组");
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("频道组名称", this));
    Edit1 = new QLineEdit(this);
    v->addWidget(Edit1);
    auto* h = new QHBoxLayout;
    Button1 = new QPushButton("确定", this);
    Button2 = new QPushButton("取消", this);
    Button1->setDefault(true);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    Edit1->setFocus();
}

// A name of blanks counts as empty. The dialog hands over the untrimmed text, so the caller trims
// it again.
void TfrmNChannelGName::Button1Click() {
    FThread.check();
    if (Edit1->text().trimmed().isEmpty()) {
        RssBox(this, "名称不得为空！");
        Edit1->setFocus();
        return;
    }
    accept();
}

// Starts in the address step: the name panel and the status label are built but hidden until Check
// needs them.
TfrmNChannel::TfrmNChannel(QWidget* AOwner, TZrFeedFetcher AFetch, std::filesystem::path ACheckFolder)
    : QDialog(AOwner), FFetch(std::move(AFetch)), FCheckFolder(std::move(ACheckFolder)) {
    setObjectName("TfrmNChannel");
    setWindowTitle("新增频道");
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("频道地址", this));
    v->addWidget(new QLabel("请输入频道的链接地址", this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    v->addWidget(Edit1);
    Panel2 = new QWidget(this);
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(new QLabel("频道名称", Panel2));
    Edit2 = new QLineEdit(Panel2);
    Edit2->setObjectName("Edit2");
    p2->addWidget(Edit2);
    v->addWidget(Panel2);
    Label3 = new QLabel("验证中...", this);
    v->addWidget(Label3);
    auto* h = new QHBoxLayout;
    Button1 = new QPushButton("验证", this);
    Button2 = new QPushButton("取消", this);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    Panel2->setVisible(false);
    Label3->setVisible(false);
    // Proposes whatever text the clipboard holds as the address. It is not tested here; that waits
    // until the button is pressed.
    if (const QClipboard* clip = QGuiApplication::clipboard())
        Edit1->setText(clip->text().trimmed());
    connect(Button1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    Edit1->setFocus();
}

// The caption of Button1 is the state of the dialog: "验证" before a successful check, "确定" after
// it. A change to either text must be made here and in Check as well.
bool TfrmNChannel::Checked() const { return Button1->text() == "确定"; }

// Before the check the button starts it; afterwards it accepts, provided that address and name
// both hold more than blanks.
void TfrmNChannel::Button1Click() {
    FThread.check();
    if (Checked()) {
        if (!Edit1->text().trimmed().isEmpty() && !Edit2->text().trimmed().isEmpty()) {
            accept();
            return;
        }
        RssBox(this, "频道地址和名称都不能为空！");
        Edit2->setFocus();
        return;
    }
    Check();
}

// Returns the dialog to the address step after a failed check. Button1 keeps its caption "验证", so
// the next press checks again. An error on removing the scratch file is ignored.
void TfrmNChannel::CheckFailed(const std::string& AText, const std::filesystem::path& AFile) {
    FThread.check();
    RssBox(this, AText);
    std::error_code ec;
    std::filesystem::remove(AFile, ec);
    Button1->setEnabled(true);
    Label3->setVisible(false);
}

// Downloads and parses in one go on the main thread. Success ends in the name step, failure in
// CheckFailed.
void TfrmNChannel::Check() {
    FThread.check();
    const std::string url = Edit1->text().trimmed().toStdString();
    if (url.empty()) {
        RssBox(this, "请输入频道地址！");
        Edit1->setFocus();
        return;
    }
    Label3->setText("验证中...");
    Label3->setVisible(true);
    Button1->setEnabled(false);
    // The download below holds up the event loop, so the status text is painted now; a mere
    // update() would show it only after the check.
    repaint();
    const std::filesystem::path file = FCheckFolder / "channel-check.xml";
    // A file left by an earlier check must not be there to be read as the answer for this address.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    TZrDownloadResult got = TZrDownloadResult::drError;
    // An exception from the download is treated like a failed connection, so the user gets the
    // same message and can try again.
    try {
        got = DownloadUrlToFile(FFetch, url, file);
    } catch (const std::exception&) {
        got = TZrDownloadResult::drError;
    }
    if (got != TZrDownloadResult::drSaved) {
        CheckFailed("网络无法访问，无法连接到服务器！", file);
        return;
    }
    pugi::xml_document doc;
    // A file that is not readable XML and XML in which CheckFeed finds no feed both give no title,
    // and so the same message.
    const std::optional<std::string> title = core::loadXmlFile(doc, file) ? CheckFeed(doc) : std::nullopt;
    if (!title) {
        CheckFailed("文件格式不正确，请检查！", file);
        return;
    }
    std::filesystem::remove(file, ec);
    // From here on Checked() is true and the next press accepts.
    Button1->setText("确定");
    Button1->setEnabled(true);
    Label3->setText("验证成功，可以订阅此频道。");
    Panel2->setVisible(true);
    // The feed's title is a proposal the user may overwrite. If it is empty, Button1Click asks for
    // a name.
    Edit2->setText(RssQ(*title));
    Edit2->setFocus();
}

TfrmChannelPro::TfrmChannelPro(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("TfrmChannelPro");
    setWindowTitle("属性");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("名称", this), 0, 0);
    Edit1 = new QLineEdit(this);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel("地址", this), 1, 0);
    Edit2 = new QLineEdit(this);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(new QLabel("更新间隔", this), 2, 0);
    ComboBox1 = new QComboBox(this);
    for (const std::string& t : IntervalTexts())
        ComboBox1->addItem(RssQ(t));
    g->addWidget(ComboBox1, 2, 1);
    auto* h = new QHBoxLayout;
    Button1 = new QPushButton("确定", this);
    Button2 = new QPushButton("取消", this);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    g->addLayout(h, 3, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// The address is not tested here. A combo box without a current entry gives an empty text and is
// refused too.
void TfrmChannelPro::Button1Click() {
    FThread.check();
    if (Edit1->text().trimmed().isEmpty() || ComboBox1->currentText().isEmpty()) {
        RssBox(this, "名称或更新间隔不得为空！");
        Edit1->setFocus();
        return;
    }
    accept();
}

// The interval is found from the displayed text, so the entries filled in from IntervalTexts must
// be ones that IntervalOfText knows.
std::int32_t TfrmChannelPro::InterValue() const { return IntervalOfText(ComboBox1->currentText().toStdString()); }

void TfrmChannelPro::SetInterValue(std::int32_t AValue) {
    FThread.check();
    ComboBox1->setCurrentIndex(IntervalIndex(AValue));
}

}  // namespace news::ui
