/*
 * Keeps folders of news items in memory and stores them as one XML file. The manager's constructor
 * fills FavoriteList through ReadIIFavorites and numbers the folders; its destructor calls
 * SaveFavorite, which writes the text made by WriteIIFavorites. Creating, deleting, selecting and
 * reordering folders set FIsChanged, without which SaveFavorite does nothing. AddNews and
 * RemoveNews work on one folder and reach neither that flag nor the listeners, so code that
 * changes items has to call SetIsChanged and NotifyChanged itself.
 */
#include "news/ii/uZrIIFavorite.h"

#include <algorithm>
#include <sstream>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "news/ii/uZrIILog.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

constexpr const char* kFavoriteFile = "Favorite.xml";
// 64 << 20 is 67,108,864 bytes; readFile gets it as its limit.
constexpr std::size_t kFavoriteMaxBytes = 64u << 20;

// The item attributes in the file's order.
constexpr const char* kFavoriteAttrs[] = {
    "FID",       "FZelmCode",   "FSectionCode",    "FIndustryCode",  "FTagCode",         "FSectorCode",
    "FTitle",    "FNewsDate",   "FSiteSource",     "FUrl",           "FSource",          "FIndexType",
    "FAreaCode", "FLanCode",    "FAttechmentName", "FAttechmentURL", "FAttechmentCount", "FAttechmentSize",
    "FAuthor",   "FSelectness", "FDisplayType"};

// The names here, in kFavoriteAttrs and in ReadFavoriteItem have to agree: a name in the array
// without a branch here is written as an empty attribute, and one the reader does not ask for is
// lost at the next load.
std::string FavoriteText(const TZrIINewsInfo& n, std::string_view AName) {
    if (AName == "FID")
        return n.FID;
    if (AName == "FZelmCode")
        return n.FZelmCode;
    if (AName == "FSectionCode")
        return n.FSectionCode;
    if (AName == "FIndustryCode")
        return n.FIndustryCode;
    if (AName == "FTagCode")
        return n.FTagCode;
    if (AName == "FSectorCode")
        return n.FSectorCode;
    if (AName == "FTitle")
        return n.FTitle;
    if (AName == "FNewsDate") {
        // A date that cannot be formatted costs this one attribute; without the catch it would end
        // the whole save.
        try {
            return core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss ", n.FNewsDate);
        } catch (const Exception&) {
            return {};
        }
    }
    if (AName == "FSiteSource")
        return n.FSiteSource;
    if (AName == "FUrl")
        return n.FUrl;
    if (AName == "FSource")
        return n.FSource;
    if (AName == "FIndexType")
        return n.FIndexType;
    if (AName == "FAreaCode")
        return n.FAreaCode;
    if (AName == "FLanCode")
        return n.FLanCode;
    if (AName == "FAttechmentName")
        return n.FAttechmentName;
    if (AName == "FAttechmentURL")
        return n.FAttechmentURL;
    // to_string takes the 8-bit count as an int, so 3 gives the text "3" and not the character
    // with code 3.
    if (AName == "FAttechmentCount")
        return std::to_string(n.FAttechmentCount);
    if (AName == "FAttechmentSize")
        return std::to_string(n.FAttechmentSize);
    if (AName == "FAuthor")
        return n.FAuthor;
    if (AName == "FSelectness")
        return n.FSelectness ? "1" : "0";
    if (AName == "FDisplayType")
        return n.FDisplayType;
    return {};
}

// Throws (EConvertError) for an item that cannot be read.
std::unique_ptr<TZrIINewsInfo> ReadFavoriteItem(pugi::xml_node e) {
    auto n = std::make_unique<TZrIINewsInfo>();
    // pugixml gives an empty text for a missing attribute, so an item with fewer attributes still
    // has its text fields set.
    const auto a = [&](const char* name) { return std::string(e.attribute(name).value()); };
    n->FID = a("FID");
    n->FZelmCode = a("FZelmCode");
    n->FSectionCode = a("FSectionCode");
    n->FIndustryCode = a("FIndustryCode");
    n->FTagCode = a("FTagCode");
    n->FSectorCode = a("FSectorCode");
    n->FTitle = a("FTitle");
    n->FNewsDate = StrToIINewsDate(a("FNewsDate"));
    n->FSiteSource = a("FSiteSource");
    n->FUrl = a("FUrl");
    n->FSource = a("FSource");
    n->FIndexType = a("FIndexType");
    n->FAreaCode = a("FAreaCode");
    n->FLanCode = a("FLanCode");
    n->FAttechmentName = a("FAttechmentName");
    n->FAttechmentURL = a("FAttechmentURL");
    const int count = platform::text::parseInt32(a("FAttechmentCount")).value_or(0);
    // Clamped before the narrowing: 300 becomes 255 and -1 becomes 0, where the cast alone would
    // turn 300 into 44. Text that is no number has already become 0.
    n->FAttechmentCount = static_cast<std::uint8_t>(std::clamp(count, 0, 255));
    n->FAttechmentSize = platform::text::parseInt32(a("FAttechmentSize")).value_or(0);
    n->FAuthor = a("FAuthor");
    // Just the exact text "1" counts as true, which is what FavoriteText writes.
    n->FSelectness = a("FSelectness") == "1";
    n->FDisplayType = a("FDisplayType");
    return n;
}

}  // namespace

bool TZrIIFavorite::AddNews(const TZrIINewsInfo* ANews, const std::string& AName, bool AIsCheckDiff) {
    if (!ANews)
        return false;
    // Copied before the list changes, because ANews may itself be an item of NewsList that the
    // replacement below frees.
    auto copy = std::make_unique<TZrIINewsInfo>(*ANews);
    copy->FNode = nullptr;
    copy->FTitle = AName;
    // Items are matched by FID alone, so two items with an empty FID count as the same one. A
    // replaced item keeps its place in the list; a new one goes to the end.
    for (auto& n : NewsList)
        if (n->FID == ANews->FID) {
            if (AIsCheckDiff)
                return false;
            n = std::move(copy);
            return true;
        }
    NewsList.push_back(std::move(copy));
    return true;
}

// True is returned whether or not an item was found, so the result does not tell if something was
// removed. ANews may be the stored item itself, as it is not used after the erase.
bool TZrIIFavorite::RemoveNews(const TZrIINewsInfo& ANews) {
    const auto it = std::find_if(NewsList.begin(), NewsList.end(), [&](const auto& n) { return n->FID == ANews.FID; });
    if (it != NewsList.end())
        NewsList.erase(it);
    return true;
}

// An unreadable text and a readable one without folders both give an empty list; AParsed tells
// them apart. Element names are not checked: each child element of the root is a folder, and each
// child element of a folder an item.
std::vector<std::unique_ptr<TZrIIFavorite>> ReadIIFavorites(std::string_view AXml, bool* AParsed) {
    std::vector<std::unique_ptr<TZrIIFavorite>> out;
    pugi::xml_document doc;
    const bool parsed = core::loadXmlText(doc, AXml);
    if (AParsed)
        *AParsed = parsed;
    if (!parsed)
        return out;
    for (pugi::xml_node f : doc.document_element().children()) {
        if (f.type() != pugi::node_element)
            continue;
        auto folder = std::make_unique<TZrIIFavorite>();
        folder->Name = f.attribute("name").value();
        for (pugi::xml_node i : f.children()) {
            if (i.type() != pugi::node_element)
                continue;
            // The try surrounds a single item, so one bad date does not cost the rest of its
            // folder.
            try {
                folder->NewsList.push_back(ReadFavoriteItem(i));
            } catch (const Exception&) {
                // An item that cannot be read is left out.
            }
        }
        out.push_back(std::move(folder));
    }
    return out;
}

// LastSelected and Identity are not written, so after a load they start again from their defaults.
std::string WriteIIFavorites(const std::vector<std::unique_ptr<TZrIIFavorite>>& AFolders) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "gb2312";
    pugi::xml_node root = doc.append_child("Favorites");
    for (const auto& f : AFolders) {
        pugi::xml_node folder = root.append_child("Favorite");
        folder.append_attribute("name") = f->Name.c_str();
        for (const auto& n : f->NewsList) {
            pugi::xml_node item = folder.append_child("News");
            // pugixml copies the characters, so the temporary string may end with this statement.
            for (const char* name : kFavoriteAttrs)
                item.append_attribute(name) = FavoriteText(*n, name).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

TZrIIFavoriteMgr::TZrIIFavoriteMgr(std::filesystem::path AUserFolder) : FUserFolder(std::move(AUserFolder)) {
    std::error_code ec;
    std::filesystem::path file = FileName();
    // Only reading falls back to the older place; SaveFavorite writes to FileName(), so the older
    // copy is left untouched.
    if (!std::filesystem::exists(file, ec))
        file = FUserFolder / kFavoriteFile;
    // Without bytes the list stays empty, FLoaded stays false and FIsChanged keeps its initial
    // true.
    if (std::optional<std::string> bytes = platform::file::readFile(file, kFavoriteMaxBytes)) {
        bool parsed = false;
        FavoriteList = ReadIIFavorites(*bytes, &parsed);
        if (parsed) {
            FIsChanged = false;
            FLoaded = true;
        } else {
            // The next save replaces the file: the unreadable one is kept aside.
            std::filesystem::create_directories(FileName().parent_path(), ec);
            // Built from FileName(), so the kept copy lands in the "II" folder even when the text
            // came from the older place. It replaces one kept earlier.
            const std::filesystem::path aside = FileName().string() + ".unreadable";
            std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing, ec);
            IILog().AddLog("Favorite.xml unreadable: " + file.string() + ", kept as " + aside.string());
        }
    }
    // The reader leaves Identity at 0, which FavoriteOf takes as "no folder", so the numbers are
    // given here: the first loaded folder gets 1, the next 2.
    for (const auto& f : FavoriteList)
        Identify(*f);
    // Guarantees at least one folder after construction. CreateFavorite also sets FIsChanged
    // again, so this folder reaches the file at the next save.
    if (FavoriteList.empty())
        CreateFavorite("我的收藏");
}

TZrIIFavoriteMgr::~TZrIIFavoriteMgr() {
    // An exception leaving a destructor ends the process, so a failed save has to stop here.
    try {
        SaveFavorite();
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("SaveFavorite: ") + e.what());
    }
}

std::filesystem::path TZrIIFavoriteMgr::FileName() const { return FUserFolder / "II" / kFavoriteFile; }

TZrIIFavorite* TZrIIFavoriteMgr::CreateFavorite(const std::string& AName) {
    auto f = std::make_unique<TZrIIFavorite>();
    f->Name = AName.empty() ? "我的收藏" : AName;
    Identify(*f);
    // The list owns the folder, and callers get a plain pointer. Growing the vector moves the
    // owning pointers and not the folders, so pointers handed out earlier stay valid.
    FavoriteList.push_back(std::move(f));
    FIsChanged = true;
    NotifyChanged();
    return FavoriteList.back().get();
}

// AFavorite is compared and not dereferenced. A pointer that is not in the list still marks the
// store changed, but the listeners are not told.
void TZrIIFavoriteMgr::DeleteFavorite(const TZrIIFavorite* AFavorite) {
    const auto it =
        std::find_if(FavoriteList.begin(), FavoriteList.end(), [&](const auto& f) { return f.get() == AFavorite; });
    FIsChanged = true;
    if (it == FavoriteList.end())
        return;
    // Out of the list before the listeners look, freed once they let go.
    const std::unique_ptr<TZrIIFavorite> gone = std::move(*it);
    FavoriteList.erase(it);
    NotifyChanged();
}

void TZrIIFavoriteMgr::SaveFavorite() {
    if (!FIsChanged)
        return;
    // This overload throws filesystem_error, a std::system_error, when the folder cannot be made.
    std::filesystem::create_directories(FileName().parent_path());
    // The whole file in its declared code page, replacing the old one only
    // once it is written.
    platform::file::writeFileAtomic(FileName(), {platform::text::utf8ToCp936(WriteIIFavorites(FavoriteList))});
}

// Tells if the name is still free. The comparison is exact, so "News" and "news" are two names.
bool TZrIIFavoriteMgr::IsNameValidity(const std::string& AName) const {
    return std::none_of(FavoriteList.begin(), FavoriteList.end(), [&](const auto& f) { return f->Name == AName; });
}

// A null or unknown AFavorite leaves no folder selected.
void TZrIIFavoriteMgr::SelectFavorite(const TZrIIFavorite* AFavorite) {
    for (auto& f : FavoriteList)
        f->LastSelected = f.get() == AFavorite;
    FIsChanged = true;
}

// An index outside the list gives the first folder: with three folders, 3 and -1 both give folder
// 0. Null comes back just for an empty list.
TZrIIFavorite* TZrIIFavoriteMgr::FindFavorite(int AIndex) const {
    if (FavoriteList.empty())
        return nullptr;
    if (AIndex < 0 || AIndex >= static_cast<int>(FavoriteList.size()))
        return FavoriteList.front().get();
    return FavoriteList[static_cast<std::size_t>(AIndex)].get();
}

// An unknown name also gives the first folder, so a result does not prove that the name exists;
// IsNameValidity tells that.
TZrIIFavorite* TZrIIFavoriteMgr::FindFavorite(const std::string& AName) const {
    if (FavoriteList.empty())
        return nullptr;
    for (const auto& f : FavoriteList)
        if (f->Name == AName)
            return f.get();
    return FavoriteList.front().get();
}

// Folders that AOrder leaves out follow at the end in their old order: A, B, C with the order C, A
// becomes C, A, B. A pointer given twice counts once, as its slot is empty after the move. AOrder
// must hold no null, which would match such an emptied slot.
void TZrIIFavoriteMgr::Reorder(const std::vector<TZrIIFavorite*>& AOrder) {
    std::vector<std::unique_ptr<TZrIIFavorite>> out;
    for (TZrIIFavorite* f : AOrder)
        for (auto& own : FavoriteList)
            if (own.get() == f)
                out.push_back(std::move(own));
    for (auto& own : FavoriteList)
        if (own)
            out.push_back(std::move(own));
    FavoriteList = std::move(out);
    FIsChanged = true;
    NotifyChanged();
}

TZrIIFavorite* TZrIIFavoriteMgr::FavoriteOf(std::uint64_t AIdentity) const {
    for (const auto& f : FavoriteList)
        if (AIdentity != 0 && f->Identity == AIdentity)
            return f.get();
    return nullptr;
}

// Ids count up from 1 and are not given out again after a removal, so an old id cannot hit a newer
// listener.
int TZrIIFavoriteMgr::AddListener(std::function<void()> AChanged) {
    FListeners.emplace(FNextListener, std::move(AChanged));
    return FNextListener++;
}

void TZrIIFavoriteMgr::RemoveListener(int AId) { FListeners.erase(AId); }

void TZrIIFavoriteMgr::NotifyChanged() {
    // A listener may withdraw itself or another one meanwhile.
    std::vector<int> ids;
    for (const auto& [id, listener] : FListeners)
        ids.push_back(id);
    // Each id is looked up again just before its call, so a listener withdrawn by an earlier one
    // is skipped. One added during the round is first told in the next.
    for (const int id : ids)
        if (const auto it = FListeners.find(id); it != FListeners.end() && it->second)
            it->second();
}

}  // namespace news::ii
