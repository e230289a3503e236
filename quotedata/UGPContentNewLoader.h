#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/QuoteDataHost.h"

// The table layouts and font styles of the content widgets, from the files
// "HQ/ContentLayoutNew" and "HQ/ContentFontStyle" under etc (no extension):
// the top-level entries of each, indexed by their "key" attribute
// (upper-cased, as written). The widgets read the nodes' attributes
// themselves. One loader per process, registered as "ContentLoader". Main
// thread only.
namespace quotedata {

class TZrContentLoader {
public:
    // ABox shows the indexing error (may be null: then it is only logged).
    explicit TZrContentLoader(IQuoteMessageBox* ABox);

    void LoadContentTable(const std::filesystem::path& AFileName);
    void LoadContentFontStyle(const std::filesystem::path& AFileName);
    // The entry of the upper-cased key; a null node when none.
    pugi::xml_node GetTableNode(std::string_view AKey) const;
    pugi::xml_node GetFontStyleNode(std::string_view AKey) const;

private:
    // Loads the document and indexes its entries; a key found twice stops the
    // indexing there with the error box (the entries before it stay).
    void Load(const std::filesystem::path& AFileName, pugi::xml_document& ADoc,
              std::map<std::string, pugi::xml_node>& AList);

    IQuoteMessageBox* FBox;
    pugi::xml_document m_docTableConfig;
    pugi::xml_document m_docFontStyleConfig;
    std::map<std::string, pugi::xml_node> m_diTableList;
    std::map<std::string, pugi::xml_node> m_diFontStyleList;
    platform::ThreadAffinity FThread;
};

// The installation's two files (the user's copy first).
std::filesystem::path ContentLayoutFile();
std::filesystem::path ContentFontStyleFile();

}  // namespace quotedata
