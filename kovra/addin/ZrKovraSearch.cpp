/*
 * Searches the databases for words and shows what is found in a dialog. The dialog gathers its
 * controls into a request, which the host answers with items, or filters the items it already
 * holds when searching within the results. FItems holds the results and each row carries an index
 * into it, so a change of FItems must be followed by listItems before a row is used again.
 * FSearchToken numbers the starts and stops, so that a late answer is told from the current one.
 * Separate functions turn a request into bytes and an answer's bytes into items, with texts in
 * code page 936.
 */
#include "kovra/addin/ZrKovraSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/ZrKovraPropsAnswer.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/ZrStringList.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// The row's index into FItems. It is stored on the row because sorting moves rows while FItems
// keeps its order.
constexpr int kSearchItemRole = Qt::UserRole + 7;

// A 4-byte length and then the bytes, with no zero at the end: on a little-endian machine "gdp"
// gives 3, 0, 0, 0 and the three letters.
void appendSearchText(std::string& AOut, std::string_view ABytes) {
    const std::uint32_t n = static_cast<std::uint32_t>(ABytes.size());
    AOut.append(reinterpret_cast<const char*>(&n), 4);
    AOut += ABytes;
}

// Reads a length and its bytes into a fixed field. The full length is taken from the reader even
// when the field is shorter, so that the next field starts at the right place. At most N - 1 bytes
// are copied and no zero is written, so the end of the text relies on the field being zeroed
// beforehand. A length of 0 or less leaves the field as it is.
template <std::size_t N>
void readSearchText(TKovraLeReader& AReader, char (&ATo)[N]) {
    const std::int32_t length = AReader.I32();
    if (length <= 0)
        return;
    const std::string_view bytes = AReader.Bytes(static_cast<std::size_t>(length));
    std::memcpy(ATo, bytes.data(), std::min(bytes.size(), N - 1));
}

// ASCII letters folded unless the case counts; code page 936 bytes as they are.
bool searchTokenFound(std::string_view AText, const std::string& AToken, const TKovraSearchRequest& ARequest) {
    int pos = 0;
    return FindTextMatch(AText, AToken, ARequest.CaseSensitive, pos, ARequest.WholeWords);
}

std::string propsField(const char* AField, std::size_t ASize) { return FieldText(AField, ASize); }

}  // namespace

std::vector<std::string> KovraSearchTokens(std::string_view AUtf8) {
    std::string text(AUtf8);
    // A full-width space parts words as a plain one does. It is replaced while the text is still
    // UTF-8, as the literal is, and before the conversion to code page 936. The search goes on at
    // the same position, so two in a row are both replaced.
    for (std::size_t at = text.find("　"); at != std::string::npos; at = text.find("　", at))
        text.replace(at, std::strlen("　"), " ");
    TAnsiStringList list;
    SplitAnsiText(platform::text::utf8ToCp936(text), ' ', &list);
    std::vector<std::string> out;
    // Empty parts are dropped, so a text of nothing but spaces gives no tokens; Search relies on
    // this to tell a blank input.
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Strings(i).empty())
            out.push_back(list.Strings(i));
    return out;
}

std::string EncodeKovraSearchRequest(const TKovraSearchRequest& ARequest) {
    // The order of the appends is the format: a byte 1, three texts with their lengths, four flag
    // bytes and the language. A field added or moved here changes the meaning of all bytes after
    // it for the reader.
    std::string body(1, '\1');
    // The tokens are joined again by single spaces, so full-width and doubled spaces do not go
    // out. The Kick words are not sent at all; they are applied to the answer in
    // DecodeKovraSearchAnswer.
    std::string words;
    for (const std::string& t : KovraSearchTokens(ARequest.Words))
        words += (words.empty() ? "" : " ") + t;
    appendSearchText(body, words);
    appendSearchText(body, ARequest.DBList);
    appendSearchText(body, platform::text::utf8ToCp936(ARequest.Source));
    body.push_back(ARequest.CaseSensitive ? 1 : 0);
    body.push_back(ARequest.WholeWords ? 1 : 0);
    body.push_back(ARequest.IncludeTableName ? 1 : 0);
    body.push_back(ARequest.IncludeDesc ? 1 : 0);
    // Copied into a 32-bit integer first, so that exactly four bytes go out whatever the type of
    // the field.
    const std::int32_t language = ARequest.Language;
    body.append(reinterpret_cast<const char*>(&language), 4);
    return body;
}

// Reads the items in the exact order of their bytes; a read added, dropped or moved would shift
// all that follow.
std::vector<TKovraSearchItem> DecodeKovraSearchAnswer(std::string_view AData, const TKovraSearchRequest& ARequest) {
    TKovraLeReader r(AData);
    const std::int32_t count = r.I32();
    if (count < 0)
        throw EReadError("Stream read error: negative count");
    // An item takes at least 56 bytes: no count promises more than the bytes left.
    r.Need(static_cast<std::size_t>(count), 56, "search items");
    const std::vector<std::string> kick = KovraSearchTokens(ARequest.Kick);
    std::vector<TKovraSearchItem> out;
    for (std::int32_t i = 0; i < count; ++i) {
        TKovraSearchItem item;
        TKovraTreeNodeProps4& p = item.Props;
        item.NodeId = r.U32();
        readSearchText(r, p.Identity);
        // Begin and end are period numbers in the item's own frequency, so they can be turned into
        // dates only after the frequency byte that follows them. The first date of the begin
        // period and the last date of the end period are kept.
        const std::int32_t begin = r.I32(), end = r.I32();
        const TZrKovraFreqType freq = KovraFreqOfPropsCode(r.U8());
        p.TimeFrequency = static_cast<std::uint8_t>(freq);
        int first = 0, last = 0, ignored = 0;
        GetObsPeriodDates(freq, begin, first, ignored);
        GetObsPeriodDates(freq, end, ignored, last);
        // The fields hold 16 bits. Clamping turns 70000 into 65535, where a plain cast would wrap
        // it to 4464, and a negative date into 0.
        p.BeginDate = static_cast<std::uint16_t>(std::clamp(first, 0, 65535));
        p.EndDate = static_cast<std::uint16_t>(std::clamp(last, 0, 65535));
        readSearchText(r, p.Country);
        readSearchText(r, p.Source);
        readSearchText(r, p.CurrencyType);
        readSearchText(r, p._Unit);
        readSearchText(r, p.Description);
        p.Decimals = r.U8();
        p.HasNote = r.U8();
        item.DBId = r.I32();
        item.Language = r.I32();
        item.ParentId = r.U32();
        item.IsFolder = r.U8() != 0;
        // Not read from the answer; set alike for each item.
        p.HasData = 1;
        // strnlen stops at the field's size, so a text that fills the field without a closing zero
        // is not read past its end.
        const std::string_view description(p.Description, strnlen(p.Description, sizeof p.Description));
        // The item has been read to its end by now, so dropping it does not disturb the next one.
        // One Kick word found is enough to drop it; without Kick words each item stays.
        if (std::none_of(kick.begin(), kick.end(),
                         [&](const std::string& k) { return searchTokenFound(description, k, ARequest); }))
            out.push_back(item);
    }
    return out;
}

// Tests an item already held, without asking the host: the source, the Kick words, the item's sort
// and the words must all agree.
bool KovraSearchItemMatches(const TKovraSearchItem& AItem, const TKovraSearchRequest& ARequest) {
    const TKovraTreeNodeProps4& p = AItem.Props;
    const std::string_view description(p.Description, strnlen(p.Description, sizeof p.Description));
    const std::string_view source(p.Source, strnlen(p.Source, sizeof p.Source));
    const std::string wantedSource = platform::text::utf8ToCp936(ARequest.Source);
    int pos = 0;
    // The source is matched as a part of the text even when whole words are asked for; a blank
    // source lets each item pass.
    if (!wantedSource.empty() && !FindTextMatch(source, wantedSource, ARequest.CaseSensitive, pos, false))
        return false;
    for (const std::string& k : KovraSearchTokens(ARequest.Kick))
        if (searchTokenFound(description, k, ARequest))
            return false;
    // Folders depend on IncludeTableName and other items on IncludeDesc, so with both off nothing
    // matches.
    if (AItem.IsFolder ? !ARequest.IncludeTableName : !ARequest.IncludeDesc)
        return false;
    // Each word has to be found, in any order. Without words the item passes, which lets a search
    // within the results run on Kick words alone.
    for (const std::string& w : KovraSearchTokens(ARequest.Words))
        if (!searchTokenFound(description, w, ARequest))
            return false;
    return true;
}

std::string KovraSearchItemName(const TKovraSearchItem& AItem) {
    return propsField(AItem.Props.Description, sizeof AItem.Props.Description);
}

// --- the window --------------------------------------------------------------------

TfrmKovraSearch::TfrmKovraSearch(TKovraSearchHost AHost, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog), FHost(std::move(AHost)) {
    setObjectName(QStringLiteral("frmKovraSearch"));
    // The window stays usable while a search runs, so that the same button can stop it.
    setModal(false);
    resize(688, 483);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    const auto combo = [this](const char* AName) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(AName));
        c->setEditable(true);
        // Qt is not to add typed text by itself; Search puts it into the list, and only when it is
        // not there yet.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    FWords = combo("CBInput");
    FSource = combo("CBSource");
    FKick = combo("cbbKick");
    const char* labels[][2] = {{"查找内容", "&Text to Find..."}, {"来源", "Source"}, {"剔除", "Eliminate"}};
    // In step with the labels above: both are read by the same index.
    QComboBox* boxes[] = {FWords, FSource, FKick};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(SelectTextByLanguage(labels[i][0], labels[i][1])), this);
        l->setObjectName(QStringLiteral("lblSearch%1").arg(i));
        top->addWidget(l, i, 0);
        top->addWidget(boxes[i], i, 1);
    }
    FSearchButton = new QPushButton(this);
    FSearchButton->setObjectName(QStringLiteral("BtnSearch"));
    FSearchButton->setDefault(true);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("BtnCancel"));
    top->addWidget(FSearchButton, 0, 2);
    top->addWidget(FCancel, 1, 2);
    layout->addLayout(top);
    auto* options = new QHBoxLayout;
    const auto check = [this](const char* AName, bool AChecked) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString::fromUtf8(AName));
        c->setChecked(AChecked);
        return c;
    };
    FCase = check("CBCaseSensitive", false);
    FWhole = check("CBWholeWords", false);
    FTable = check("CBTable", true);
    FSeries = check("CBSeries", true);
    FInResult = check("chkInResult", false);
    for (QCheckBox* c : {FCase, FWhole, FTable, FSeries, FInResult})
        options->addWidget(c);
    layout->addLayout(options);
    auto* databases = new QHBoxLayout;
    // The position in FDatabases is the database number, which request writes into DBList. The
    // boxes stay hidden until UpdateUILanguage has asked the host which databases it supports.
    for (int db = 0; db < 8; ++db) {
        auto* c = check(("chkSearchDB" + std::to_string(db)).c_str(), false);
        c->setVisible(false);
        FDatabases.push_back(c);
        databases->addWidget(c);
    }
    databases->addStretch(1);
    layout->addLayout(databases);
    auto* state = new QHBoxLayout;
    FState = new QLabel(this);
    FState->setObjectName(QStringLiteral("lblState"));
    FResultLabel = new QLabel(this);
    FResultLabel->setObjectName(QStringLiteral("lblResult"));
    state->addWidget(FState);
    state->addStretch(1);
    state->addWidget(FResultLabel);
    layout->addLayout(state);
    FResults = new QTreeWidget(this);
    FResults->setObjectName(QStringLiteral("tvKovraSearchResult"));
    FResults->setRootIsDecorated(false);
    FResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FResults->setColumnCount(4);
    // In the server's order until a header is clicked.
    FResults->header()->setSectionsClickable(true);
    FResults->header()->setSortIndicatorShown(true);
    FResults->header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(FResults->header(), &QHeaderView::sectionClicked, this, [this](int AColumn) {
        if (FSearching)
            return;
        // A second click on the same column turns the order round, and a click on another starts
        // ascending. The order is worked out before FSortColumn is set, because it needs the
        // column of the click before.
        FSortOrder =
            FSortColumn == AColumn && FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        FSortColumn = AColumn;
        FResults->sortItems(AColumn, FSortOrder);
    });
    layout->addWidget(FResults, 1);
    auto* buttons = new QHBoxLayout;
    FDelete = new QPushButton(this);
    FDelete->setObjectName(QStringLiteral("btnDeleteSelected"));
    FAdd = new QPushButton(this);
    FAdd->setObjectName(QStringLiteral("btnAddToWorkFile"));
    buttons->addStretch(1);
    buttons->addWidget(FDelete);
    buttons->addWidget(FAdd);
    layout->addLayout(buttons);
    connect(FSearchButton, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { Search(); }); });
    // Hides the window and keeps its state: the results are there when it is shown again, and a
    // running search goes on.
    connect(FCancel, &QPushButton::clicked, this, [this] { hide(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { DeleteSelected(); }); });
    connect(FAdd, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { AddSelectedToWorkFile(); }); });
    connect(FResults, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(FResults, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            const int index = AItem->data(0, kSearchItemRole).toInt();
            if (FHost.Locate && index >= 0 && index < int(FItems.size()))
                FHost.Locate(FItems[std::size_t(index)]);
        });
    });
    // Within the results the databases are those already searched.
    connect(FInResult, &QCheckBox::toggled, this, [this](bool AOn) {
        // Switching on clears and disables the boxes; switching off enables them and ticks the
        // current database alone, so an earlier choice does not come back.
        for (std::size_t db = 0; db < FDatabases.size(); ++db) {
            FDatabases[db]->setEnabled(!AOn);
            FDatabases[db]->setChecked(!AOn && FHost.CurrentDB && FHost.CurrentDB() == int(db));
        }
    });
    // These two come last because they use the controls made above.
    UpdateUILanguage();
    updateButtons();
}

void TfrmKovraSearch::UpdateUILanguage() {
    const auto text = [](const char* ACn, const char* AEn) {
        return QString::fromUtf8(SelectTextByLanguage(ACn, AEn));
    };
    setWindowTitle(text("搜索", "Search"));
    FCase->setText(text("区分大小写", "&Case Sensitive"));
    FWhole->setText(text("全字匹配", "&Whole Words Only"));
    FTable->setText(text("包含指标树节点", "Include &Table Name"));
    FSeries->setText(text("包含指标名称", "Include Series Descriptions"));
    FInResult->setText(text("在搜索结果中查找", "Search Within Results"));
    // Depends on FSearching, which is why Search and finish call this method after changing the
    // flag.
    FSearchButton->setText(FSearching ? text("停止查找", "Stop Search...") : text("开始查找", "Search..."));
    FCancel->setText(text("取消(&C)", "&Cancel"));
    FDelete->setText(text("删除选中", "Delete Selected"));
    FAdd->setText(text("添加选中到模板", "Add to Workfile"));
    FResults->setHeaderLabels(
        {text("指标名称", "Description"), text("频率", "Frequency"), text("单位", "Units"), text("来源", "Source")});
    FResults->header()->resizeSection(0, 310);
    FResults->header()->resizeSection(1, 70);
    FResults->header()->resizeSection(2, 80);
    // Indexed by the database number and as long as the row of boxes; a further box would need a
    // further pair here.
    static const char* names[8][2] = {{"中国宏观数据", "China Database"},
                                      {"行业经济数据", "Sector Database"},
                                      {"全球宏观数据", "Global Database"},
                                      {"利率走势分析(QX)", "Bond Interest Analysis"},
                                      {"经济数据库(Kovra)", "Economic Database(Kovra)"},
                                      {"期货行业数据(FS)", "Futures Sector Database"},
                                      {"Brisko证券数据", "BRISKO Securities Database"},
                                      {"Quendra证券数据", "QUENDRA Securities Database"}};
    for (std::size_t db = 0; db < FDatabases.size(); ++db) {
        FDatabases[db]->setText(text(names[db][0], names[db][1]));
        // Without the SupportsDB callback all boxes stay hidden, and request leaves hidden ones
        // out.
        FDatabases[db]->setVisible(FHost.SupportsDB && FHost.SupportsDB(int(db)));
    }
    SetFormFontByLanguage(this);
}

void TfrmKovraSearch::showEvent(QShowEvent* AEvent) {
    if (FHost.Shown)
        FHost.Shown(true);
    UpdateUILanguage();
    // Each showing ticks the current database alone. Within the results the boxes are disabled and
    // stay as they are.
    if (!FInResult->isChecked())
        for (std::size_t db = 0; db < FDatabases.size(); ++db)
            FDatabases[db]->setChecked(FHost.CurrentDB && FHost.CurrentDB() == int(db));
    FWords->setFocus();
    QDialog::showEvent(AEvent);
}

void TfrmKovraSearch::hideEvent(QHideEvent* AEvent) {
    QDialog::hideEvent(AEvent);
    if (FHost.Shown)
        FHost.Shown(false);
}

void TfrmKovraSearch::keyPressEvent(QKeyEvent* AEvent) {
    // Escape closes, but not while a search runs.
    if (AEvent->key() == Qt::Key_Escape && FSearching)
        return;
    QDialog::keyPressEvent(AEvent);
}

TKovraSearchRequest TfrmKovraSearch::request() const {
    TKovraSearchRequest r;
    r.Words = FWords->currentText().trimmed().toStdString();
    r.Kick = FKick->currentText().trimmed().toStdString();
    r.Source = FSource->currentText().toStdString();
    r.CaseSensitive = FCase->isChecked();
    r.WholeWords = FWhole->isChecked();
    r.IncludeTableName = FTable->isChecked();
    r.IncludeDesc = FSeries->isChecked();
    // SelectTextByLanguage returns one of its two arguments, so which mark comes back tells the
    // language in use.
    r.Language = platform::text::asciiEqualNoCase(SelectTextByLanguage("c", "e"), "c") ? 2052 : 1033;
    // isHidden asks for the box's own state, whereas isVisible would also be false while the
    // window is not shown. Boxes 0 and 2 ticked give "0,2"; within the results the boxes are
    // disabled and the list stays empty.
    for (std::size_t db = 0; db < FDatabases.size(); ++db)
        if (!FDatabases[db]->isHidden() && FDatabases[db]->isEnabled() && FDatabases[db]->isChecked())
            r.DBList += (r.DBList.empty() ? "" : ",") + std::to_string(db);
    return r;
}

// Starts a search, or stops the one running. False means that the input was blank and nothing was
// changed.
bool TfrmKovraSearch::Search() {
    if (FSearching) {
        // A stop: the answer of the request running is not shown.
        ++FSearchToken;
        finish();
        return true;
    }
    const TKovraSearchRequest r = request();
    // The words may be blank only within the results, and then a Kick word is needed. Tokens are
    // tested rather than the text, so full-width spaces count as blank too.
    if (KovraSearchTokens(r.Words).empty() && (!FInResult->isChecked() || KovraSearchTokens(r.Kick).empty())) {
        ShowLanguageMessageBox("搜索的字符串不能为空。", "The search string cannot be blank.",
                               windowTitle().toStdString(), miInformation);
        return false;
    }
    for (QComboBox* box : {FWords, FSource, FKick})
        if (const QString t = box->currentText(); !t.isEmpty() && box->findText(t) < 0)
            box->insertItem(0, t);
    // Has to come before UpdateUILanguage, which then labels the button as a stop.
    FSearching = true;
    FResultLabel->hide();
    FState->setText(QString::fromUtf8(SelectTextByLanguage("正在查找...", "Searching...")));
    FState->show();
    UpdateUILanguage();
    FResults->clear();
    FSortColumn = -1;
    FResults->header()->setSortIndicator(-1, Qt::AscendingOrder);
    if (FInResult->isChecked()) {
        // Refused items leave FItems for good, so each search within the results narrows the one
        // before; a full search is needed to get them back.
        std::erase_if(FItems, [&r](const TKovraSearchItem& AItem) { return !KovraSearchItemMatches(AItem, r); });
        listItems();
        finish();
        return true;
    }
    // Emptied before the request goes out, so a stopped search leaves an empty list and not the
    // old items without rows.
    FItems.clear();
    // A start that takes token 1 and is then stopped leaves FSearchToken at 2, so the answer
    // carrying 1 is dropped.
    const int token = ++FSearchToken;
    if (FHost.Search) {
        // Becomes null when the window is destroyed, so an answer that comes later touches
        // nothing.
        QPointer<TfrmKovraSearch> self(this);
        FHost.Search(r, [self, token](std::vector<TKovraSearchItem> AItems, const std::string&) {
            if (!self || token != self->FSearchToken)
                return;
            self->FItems = std::move(AItems);
            // The rows have to be there before finish, which counts them.
            self->listItems();
            self->finish();
        });
    }
    return true;
}

// Builds the rows anew from FItems, so that each index stored on a row is right again.
void TfrmKovraSearch::listItems() {
    FResults->clear();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TKovraTreeNodeProps4& p = FItems[i].Props;
        auto* row = new QTreeWidgetItem(FResults);
        row->setText(0, QString::fromUtf8(KovraSearchItemName(FItems[i])));
        row->setText(1, QString::fromUtf8(GetFrequencyName(static_cast<TZrKovraFreqType>(p.TimeFrequency))));
        row->setText(2, QString::fromUtf8(propsField(p._Unit, sizeof p._Unit)));
        row->setText(3, QString::fromUtf8(propsField(p.Source, sizeof p.Source)));
        row->setData(0, kSearchItemRole, int(i));
    }
}

void TfrmKovraSearch::finish() {
    // Cleared first, since UpdateUILanguage reads it to label the button as a start again.
    FSearching = false;
    FState->hide();
    FResultLabel->setText(QString::fromUtf8(SelectTextByLanguage("搜索结果:", "Search Result:")) +
                          QString::number(FResults->topLevelItemCount()));
    FResultLabel->show();
    UpdateUILanguage();
    updateButtons();
}

void TfrmKovraSearch::updateButtons() {
    const QList<QTreeWidgetItem*> selected = FResults->selectedItems();
    FDelete->setEnabled(!selected.isEmpty());
    bool indicator = false;
    for (QTreeWidgetItem* row : selected) {
        const int index = row->data(0, kSearchItemRole).toInt();
        // One selected item that is no folder is enough to allow adding.
        indicator = indicator || (index >= 0 && index < int(FItems.size()) && !FItems[std::size_t(index)].IsFolder);
    }
    FAdd->setEnabled(indicator);
}

void TfrmKovraSearch::AddSelectedToWorkFile() {
    if (FSearching || !FHost.AddToWorkFile)
        return;
    std::vector<TKovraSearchItem> chosen;
    // Folders in a mixed selection are passed over and the other items are added.
    for (QTreeWidgetItem* row : FResults->selectedItems()) {
        const int index = row->data(0, kSearchItemRole).toInt();
        if (index >= 0 && index < int(FItems.size()) && !FItems[std::size_t(index)].IsFolder)
            chosen.push_back(FItems[std::size_t(index)]);
    }
    if (!chosen.empty())
        FHost.AddToWorkFile(chosen);
}

// Takes the selected rows out of the results in this window; the host is not told.
void TfrmKovraSearch::DeleteSelected() {
    if (FSearching)
        return;
    // Marked first and removed afterwards, because removing one by one would shift the indexes
    // held by the other rows. With items 0 to 3 and rows 1 and 2 selected, items 0 and 3 are kept,
    // and listItems numbers them 0 and 1.
    std::vector<bool> drop(FItems.size(), false);
    for (QTreeWidgetItem* row : FResults->selectedItems())
        if (const int index = row->data(0, kSearchItemRole).toInt(); index >= 0 && index < int(FItems.size()))
            drop[std::size_t(index)] = true;
    std::vector<TKovraSearchItem> kept;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (!drop[i])
            kept.push_back(FItems[i]);
    FItems = std::move(kept);
    listItems();
    updateButtons();
}

}  // namespace kovra
