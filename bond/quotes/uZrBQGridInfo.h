#pragma once

// The download of the bond-quote layouts: "ui name=GetGridInfo" answers an
// XML fragment of Grid elements in code page 936, which becomes the user's
// BQGrid.xml. The file is replaced only by a whole, well-formed document;
// any failure keeps the old one. Runs on the thread that calls it (the
// forms call it on the main thread, as the download is small).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1Log.h"

namespace bond::quotes {

inline constexpr const char* kBQGridInfoCommand = "ui name=GetGridInfo";

// What an unzipped answer holds: layouts (the document, UTF-8, in AXml), a
// failure flag, another request's echo, or no layouts.
enum class TBQGridInfoAnswer { Layouts, Failed, OtherEcho, Empty };
// Reads an answer; raises EReadError when it is cut off or its layouts are
// no well-formed XML.
TBQGridInfoAnswer ReadBQGridInfoAnswer(std::string_view AStream, std::string& AXml);

class TZrBQGridInfo {
public:
    TZrBQGridInfo(base::TZrB1Transport ATransport, std::string AURL, std::filesystem::path AGridXMLFile,
                  std::shared_ptr<base::TZrB1Log> ALog);

    // Asks for the layouts and rewrites BQGrid.xml. False when the post,
    // the archive or the document failed (logged); true otherwise, also when
    // the answer said failure or held nothing, which leaves the file as it
    // was.
    bool DownLoad();
    // Reads an unzipped answer and saves its layouts; raises on a damaged
    // answer or document.
    void DecodeResponseStream(std::string_view AStream);

    base::TZrB1Client& Client() { return FClient; }

private:
    base::TZrB1Client FClient;
    std::string FURL;
    std::filesystem::path FGridXMLFile;
    std::shared_ptr<base::TZrB1Log> FLog;
};

}  // namespace bond::quotes
