/*
 * Builds the column trees of information types and fetches title lists and item contents. Types of
 * the catalogue service get their trees from one XML catalogue through FNewsReceiver; other types
 * are asked of the SOAP client FNewsService one by one. Both kinds end in FRootColumns, which
 * GetRootColumn searches before it asks a server. A column picked from a tree goes into a
 * TZrInfoListRequest, which GetInfoList turns into SOAP calls and GetMarvekInfo into a message
 * body. FNewsService may be null, so code that uses it checks first.
 */
#include "news/uZrInfoReader.h"

#include <cstdio>

#include <pugixml.hpp>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/soap/ZrHTTPRIO.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrFinaLog.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news {

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;

namespace {

// An empty text returns an empty list without reaching splitDelimited, so a condition without ids
// or codes adds no entry to a request.
std::vector<std::string> SplitComma(const std::string& AText) {
    return AText.empty() ? std::vector<std::string>{} : platform::text::splitDelimited(AText);
}

// One catalogue element into an item, its children as sub-columns.
void ReadColumn(pugi::xml_node ANode, TZrInfoColumnItem& AItem) {
    AItem.ColumnID = ANode.attribute("id").value();
    AItem.ColumnName = ANode.attribute("name").value();
    const std::optional<std::int32_t> mark = platform::text::parseInt32(ANode.attribute("mark").value());
    // A missing, empty or non-numeric mark becomes 1. Other numbers are cut to their low byte, so
    // 256 would be stored as 0.
    AItem.Mark = static_cast<std::uint8_t>(mark && *ANode.attribute("mark").value() ? *mark : 1);
    AItem.IndexName = ANode.attribute("indexname").value();
    AItem.Value = ANode.attribute("value").value();
    std::int32_t j = 0;
    for (pugi::xml_node child : ANode.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // A new item per element: ids repeated among siblings stay apart.
        TZrInfoColumnItem* sub = AItem.AppendSubColumn(child.attribute("id").value());
        ReadColumn(child, *sub);
        // Index counts elements only; text and comment nodes between them leave no gaps.
        sub->Index = j++;
    }
}

// The information type a catalogue section serves for the user's kind:
// positions 0, 6 and 7 are the news of one kind each; null: not used.
const char* CatalogueKey(std::int32_t APosition, int AKind) {
    switch (APosition) {
        case 0:
            return AKind == utLudex ? "1" : nullptr;
        case 1:
            return "3";
        case 2:
            return "4";
        case 4:
            return "8";
        case 5:
            return "10";
        case 6:
            return AKind == utLudexGlobal ? "1" : nullptr;
        case 7:
            return AKind == utPlovanGlobal ? "1" : nullptr;
        default:
            return nullptr;
    }
}

std::int32_t IntOrThrow(const std::string& AText) {
    const std::optional<std::int32_t> v = platform::text::parseInt32(AText);
    // The empty text is tested on its own, so it is refused whatever parseInt32 makes of it.
    if (!v || AText.empty())
        throw EConvertError("'" + AText + "' is not a valid integer value");
    return *v;
}

}  // namespace

// AParent is a plain back pointer and is null for a root. Parents own their children, so an item
// must stay at its address while it has any.
TZrInfoColumnItem::TZrInfoColumnItem(TZrInfoColumnItem* AParent, std::string AColumnID)
    : ColumnID(std::move(AColumnID)), FParent(AParent) {}

TZrInfoColumnItem* TZrInfoColumnItem::SubColumn(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < SubColumnCount() ? FSubColumns[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

// Finds or adds: an id already present, case ignored, gives the existing item, whose name and
// index the caller may then overwrite. AppendSubColumn skips this search.
TZrInfoColumnItem* TZrInfoColumnItem::AddSubColumn(const std::string& AColumnID) {
    for (const auto& c : FSubColumns)
        if (asciiEqualNoCase(c->ColumnID, AColumnID))
            return c.get();
    FSubColumns.push_back(std::make_unique<TZrInfoColumnItem>(this, AColumnID));
    return FSubColumns.back().get();
}

TZrInfoColumnItem* TZrInfoColumnItem::AppendSubColumn(const std::string& AColumnID) {
    FSubColumns.push_back(std::make_unique<TZrInfoColumnItem>(this, AColumnID));
    return FSubColumns.back().get();
}

// A page number belongs to one list, so a change of type goes back to page 0, while setting the
// same type again keeps the page. Set PageNo after the type and the column, or it may be lost.
void TZrInfoListRequest::SetInfoType(std::uint8_t AValue) {
    if (AValue != FInfoType)
        PageNo = 0;
    FInfoType = AValue;
}

void TZrInfoListRequest::SetInfoColumn(TZrInfoColumnItem* AValue) {
    if (AValue != FInfoColumn)
        PageNo = 0;
    FInfoColumn = AValue;
}

// FNewsReceiver is built from FSettings, not from the moved-from parameter, so FSettings must be
// declared before it in the class.
TZrInfoReader::TZrInfoReader(IZrContext* AContext, TZrInfoReaderSettings ASettings)
    : FContext(AContext), FSettings(std::move(ASettings)), FNewsReceiver(FSettings.Message) {
    try {
        std::unique_ptr<TZrDataReq> req = NewDataReq();
        req->FReqID = "NEWS";
        req->FServerAlias = kNewsServiceAlias;
        req->FDataType = dtSnapshot;
        req->FAction = kNewsServiceAction;
        req->FCompressed = false;
        req->FEncrypted = false;
        std::unique_ptr<core::TZrHTTPRIO> rio = core::TZrHTTPRIOHelper::CreateHTTPRIO(AContext, req.get(), false);
        if (rio)
            FNewsService = std::make_unique<TZrNewsDataServiceClient>(std::move(rio), FSettings.Namespace);
    } catch (const std::exception&) {
        // Without a SOAP client the SOAP types have no trees and no lists.
        FNewsService.reset();
    }
    // Without a context or a user the role is empty, which GetNewsUserType maps to "*".
    const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    FNewsUserType.UserType = GetNewsUserType(user ? user->GetRole() : std::string());
    if (FSettings.ContentFolder.empty())
        FSettings.ContentFolder = fs::path(tools::GetRelativePath("tmp\\financeinfo2"));
}

TZrInfoReader::~TZrInfoReader() = default;

std::string TZrInfoReader::GetNewsUserType(const std::string& ARole) {
    return asciiEqualNoCase(ARole, "S7") ? "Tarsk" : "*";
}

// Compares the stored key, which is the type number as text. The root's own ColumnID cannot serve
// here, because ReadColumn overwrites it with the section's id attribute.
TZrInfoColumnItem* TZrInfoReader::FindRoot(const std::string& AKey) const {
    for (const auto& [key, item] : FRootColumns)
        if (asciiEqualNoCase(key, AKey))
            return item ? item.get() : nullptr;
    return nullptr;
}

TZrInfoColumnItem* TZrInfoReader::GetRootColumn(std::uint8_t AInfoType) {
    const std::string key = std::to_string(AInfoType);
    for (const auto& [k, item] : FRootColumns)
        if (k == key)
            return item.get();
    // One catalogue answer can fill the roots of several types, so later calls for those find them
    // in the loop above. A type the catalogue did not supply is not recorded, and the next call
    // asks again.
    if (IsSnapshotInfoType(AInfoType)) {
        FNewsReceiver.GetNewsCataLog(FContext.get(), [this](pugi::xml_node s) { DecodeCatalogue(s); });
        return FindRoot(key);
    }
    // Kept also when null: a type without columns is not asked for again.
    return LoadColumnTree(AInfoType);
}

void TZrInfoReader::DecodeCatalogue(pugi::xml_node ASection) {
    // Checked before any item is made, because ReadColumn calls itself once per level and a very
    // deep tree could exhaust the stack.
    if (core::XmlDeeperThan(ASection, core::ServerTreeDepth())) {
        TZrFinaLog::CreateLog().AddLog("News catalogue refused: nested deeper than " +
                                       std::to_string(core::ServerTreeDepth()) + " levels");
        return;
    }
    const int kind = GetUserRoleCategory();
    std::int32_t i = 0;
    for (pugi::xml_node section : ASection.children()) {
        if (section.type() != pugi::node_element)
            continue;
        // Counted before the key is looked up, so sections that are skipped still take a position
        // and the later ones keep theirs.
        const std::int32_t position = i++;
        const char* key = CatalogueKey(position, kind);
        if (!key)
            continue;
        auto root = std::make_unique<TZrInfoColumnItem>(nullptr, key);
        ReadColumn(section, *root);
        root->Index = position;
        FRootColumns.emplace_back(key, std::move(root));
    }
}

TZrInfoColumnItem* TZrInfoReader::LoadColumnTree(std::uint8_t AType) {
    const std::string key = std::to_string(AType);
    std::unique_ptr<TZrInfoColumnItem> root;
    if (FNewsService) {
        const ArrayOfColumn columns = FNewsService->GetColumnByIDEx(FNewsUserType, AType);
        if (!columns.empty()) {
            // The root's id "0" is what top-level columns name as their parent. With column 5
            // under 0 and column 7 under 5, the first pass places 5, the second places 7, and the
            // third finds nothing and ends the loop. A column whose parent is never placed is left
            // out.
            root = std::make_unique<TZrInfoColumnItem>(nullptr, "0");
            // Each level takes the columns whose parent is its item; a
            // column is placed once (one listed as its own ancestor, or
            // twice, is not followed again), and no deeper than the
            // program's server-tree depth.
            std::vector<TZrInfoColumnItem*> pending{root.get()};
            std::vector<bool> placed(columns.size());
            int depth = 0;
            while (!pending.empty()) {
                if (++depth > core::ServerTreeDepth()) {
                    TZrFinaLog::CreateLog().AddLog("News columns nested deeper than " +
                                                   std::to_string(core::ServerTreeDepth()) + " levels: cut there");
                    break;
                }
                std::vector<TZrInfoColumnItem*> next;
                for (TZrInfoColumnItem* item : pending) {
                    for (std::size_t k = 0; k < columns.size(); ++k) {
                        const Column& c = columns[k];
                        if (placed[k] || !asciiEqualNoCase(std::to_string(c.ParentID), item->ColumnID))
                            continue;
                        placed[k] = true;
                        // Two entries with the same id and parent share one item, and the later
                        // one's name and index win.
                        TZrInfoColumnItem* sub = item->AddSubColumn(std::to_string(c.ID));
                        sub->ColumnName = c.Name;
                        sub->ColumnNameEN.clear();
                        sub->Index = c.Index;
                        // This column's children are the day's topics instead of columns. It is
                        // not put in next, so columns naming it as parent are not placed.
                        // GetInfoList later recognises a topic by its parent's id.
                        if (sub->ColumnID == kFocusTopicColumnID) {
                            const std::string today = core::format::FormatDateTime("yyyymmdd", ServerNow());
                            for (const FocusTopic& t : FNewsService->GetFocusTopicEx(FNewsUserType, today)) {
                                TZrInfoColumnItem* topic = sub->AddSubColumn(t.TopicID);
                                topic->ColumnName = t.TopicName;
                            }
                        } else {
                            next.push_back(sub);
                        }
                    }
                }
                pending = std::move(next);
            }
        }
    }
    // The list owns the tree; callers get a borrowed pointer, which is null when there is no
    // service or no columns came back.
    FRootColumns.emplace_back(key, std::move(root));
    return FRootColumns.back().second.get();
}

// With a null request or no service, ATitles and PageSize stay as they were. Otherwise ATitles is
// emptied first, and on success PageSize carries back the server's totalNum, not the number of
// titles on this page.
void TZrInfoReader::GetInfoList(TZrInfoListRequest* ARequest, ArrayOfTitle& ATitles) {
    if (!ARequest || !FNewsService)
        return;
    ATitles.clear();
    static const TZrFinaInfoCondition kNone;
    const TZrFinaInfoCondition& cond = ARequest->Condition ? *ARequest->Condition : kNone;
    TZrInfoColumnItem* column = ARequest->InfoColumn();
    TitlePage page;
    if (column && column->Parent() && column->Parent()->ColumnID == kFocusTopicColumnID) {
        // Topic lists are asked for by topic id and keyword only, so an advanced search there ends
        // with no titles and a PageSize of 0.
        if (ARequest->RequestType == rtAdvSearch) {
            ARequest->PageSize = 0;
            return;
        }
        const std::string keyword = ARequest->RequestType == rtTitleSearch ? cond.FKeyword : std::string();
        page = FNewsService->GetFocusTopicTitleEx(FNewsUserType, column->ColumnID, keyword, ARequest->PageNo);
    } else if (ARequest->RequestType == rtNormalSearch || ARequest->RequestType == rtTitleSearch) {
        std::vector<std::int32_t> columns;
        // Ids in the condition take precedence over the chosen column. An item that is not a
        // number becomes 0 here, while the advanced search below drops it: "12,x,7" gives 12, 0, 7
        // here and 12, 7 there.
        if (!cond.FSubjectIDs.empty()) {
            for (const std::string& id : SplitComma(cond.FSubjectIDs))
                columns.push_back(platform::text::parseInt32(id).value_or(0));
        } else if (column) {
            // A column id that is not a number raises EConvertError to the caller, with ATitles
            // already emptied.
            columns.push_back(IntOrThrow(column->ColumnID));
        }
        // Date-times count in days, so the search reaches back 3650 days, about ten years, from
        // the server's present time. The condition's own times are used only by the advanced
        // search.
        const TDateTime now = ServerNow();
        const std::string keyword = ARequest->RequestType == rtTitleSearch ? cond.FKeyword : std::string();
        page = FNewsService->AdvanceSearchTitle2Ex(FNewsUserType, ARequest->InfoType(), now - 3650, now, columns, {},
                                                   keyword, {}, {}, {}, ARequest->PageNo);
    } else if (ARequest->RequestType == rtAdvSearch) {
        std::vector<std::int32_t> columns;
        for (const std::string& id : SplitComma(cond.FSubjectIDs))
            if (const std::optional<std::int32_t> v = platform::text::parseInt32(id); v && !id.empty())
                columns.push_back(*v);
        page = FNewsService->AdvanceSearchTitle2Ex(FNewsUserType, ARequest->InfoType(), cond.FStartTime, cond.FEndTime,
                                                   columns, SplitComma(cond.FCodes), cond.FKeyword, cond.FRelatedStock,
                                                   cond.FSource, cond.FAuthor, ARequest->PageNo);
    } else {
        ARequest->PageSize = 0;
        return;
    }
    ATitles = std::move(page.Titles);
    ARequest->PageSize = page.totalNum;
}

// An advanced search takes its columns from the condition alone, even when a column is chosen;
// other requests send the one chosen column. Keyword, times and source go along whenever there is
// a condition, whatever the request type.
std::string TZrInfoReader::TitlesRequestBody(const TZrInfoListRequest& ARequest) {
    TZrTitlesRequest body;
    const PZrFinaInfoCondition cond = ARequest.Condition;
    if (ARequest.RequestType == rtAdvSearch) {
        if (cond)
            body.Columns = SplitComma(cond->FSubjectIDs);
    } else if (ARequest.InfoColumn()) {
        body.Columns = {ARequest.InfoColumn()->ColumnID};
    }
    body.PageNo = ARequest.PageNo;
    if (cond) {
        body.Keyword = cond->FKeyword;
        body.StartTime = cond->FStartTime;
        body.EndTime = cond->FEndTime;
        body.Source = cond->FSource;
    }
    return EncodeTitlesRequest(body);
}

void TZrInfoReader::GetMarvekInfo(TZrInfoListRequest* ARequest, std::string& AStream) {
    if (!ARequest)
        return;
    // Emptied before the call, so text from an earlier answer cannot be taken for this one. A null
    // request leaves AStream untouched.
    AStream.clear();
    FNewsReceiver.GetNewsTitles(FContext.get(), TitlesRequestBody(*ARequest), AStream);
}

std::string TZrInfoReader::GetInfoContentFile(const Title& ATitle, bool AIsMHT) {
    char counter[16];
    // The number is padded to three digits but not limited to them: 7 gives "zelm007.html" and
    // 1000 gives "zelm1000.html". It moves on with each call, even one that writes nothing.
    std::snprintf(counter, sizeof counter, "%03d", FFileID++);
    const fs::path file = FSettings.ContentFolder / (std::string("zelm") + counter + (AIsMHT ? ".mht" : ".html"));
    if (!FNewsService)
        return file.string();
    const std::string packed = FNewsService->GetContent(ATitle);
    std::string content, why;
    // Content that cannot be unpacked raises an error naming the item, before any file is touched.
    // A failed write is swallowed below, so a returned path does not prove that the file exists.
    if (!tools::UnZipToStream(packed, content, &why))
        throw EReadError("content of " + ATitle.ID + ": " + why);
    try {
        std::error_code ec;
        fs::create_directories(FSettings.ContentFolder, ec);
        platform::file::writeFileAtomic(file, {content});
    } catch (const std::exception&) {
        // The caller finds no file (or the one before) and shows nothing.
    }
    return file.string();
}

}  // namespace news
