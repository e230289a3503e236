/*
 * Starts an HttpServer with the calculators' files on it, fetches them over a real connection and
 * checks their contents. CalcGet returns the body of an answer, and CalcUnzipped unpacks the
 * warrant list, which arrives as a zip archive. The PDF guide is checked down to its byte offsets,
 * and the warrants are checked against the same universe the server was given.
 */
#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <string>

#include "testkit/HttpServer.h"
#include "testkit/TcpServer.h"
#include "testkit/TempDir.h"
#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/Universe.h"

namespace testkit::standin {
namespace {

// The body of a GET (the connection closed after the answer).
std::string CalcGet(const HttpServer& AServer, const std::string& ATarget) {
    auto c = TcpConnection::connect(AServer.port());
    c->write("GET " + ATarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // The request asks for the connection to be closed, so its closing marks the end of the answer
    // and no Content-Length has to be read.
    EXPECT_TRUE(c->waitForPeerClose());
    const std::string answer = c->readAvailable();
    // A wrong status is reported but does not stop the function; the caller still gets whatever
    // body came.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 80);
    const std::size_t body = answer.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

// The one entry of a zip archive.
std::string CalcUnzipped(const testkit::TempDir& ADir, const std::string& AZip) {
    const auto path = ADir / "answer.zip";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // unzOpen reads it.
    std::ofstream(path, std::ios::binary) << AZip;
    unzFile zip = unzOpen(path.c_str());
    std::string out;
    if (zip && unzGoToFirstFile(zip) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char chunk[4096];
        // The read returns 0 at the end and a negative number on an error; both end the loop, so a
        // damaged entry yields only the part read so far.
        for (int n; (n = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0;)
            out.append(chunk, static_cast<std::size_t>(n));
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return out;
}

TEST(CalculatorFiles, TheHelpServerGivesAValidPdfAndTheListedWarrants) {
    const std::vector<Security> universe = makeUniverse(1);
    testkit::TempDir dir;
    HttpServer server;
    ServeCalculatorFiles(server, universe, dir / "work");
    server.start();

    // "估值计算器使用说明.pdf", percent-encoded as a browser asks for it.
    const std::string pdf =
        CalcGet(server, std::string(kCalculatorHelpPath) +
                            "%E4%BC%B0%E5%80%BC%E8%AE%A1%E7%AE%97%E5%99%A8%E4%BD%BF%E7%94%A8%E8%AF%B4%E6%98%8E.pdf");
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    // The cross-reference table starts where startxref says, and each of its
    // entries at its object.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\n([0-9]+)\n")));
    const std::size_t xref = std::stoul(m[1]);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    // Matches entries in use, marked n. Object 0 is a free entry marked f and is skipped, so the
    // first match belongs to object 1: an offset of 0000000009 there means "1 0 obj" must start at
    // byte 9.
    const std::regex entry("([0-9]{10}) 00000 n \n");
    int object = 0;
    for (auto it = std::sregex_iterator(pdf.begin() + static_cast<long>(xref), pdf.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::string head = std::to_string(++object) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(std::stoul((*it)[1]), head.size(), head), 0) << head;
    }
    EXPECT_EQ(object, 5);
    // The warrant calculator's own guide beside it.
    EXPECT_EQ(CalcGet(server, std::string(kCalculatorHelpPath) + kWarrantCalculatorHelpPdf).rfind("%PDF-1.4\n", 0), 0u);
    // And the bond calculators'.
    EXPECT_EQ(CalcGet(server, std::string(kCalculatorHelpPath) + kBondCalculatorHelpPdf).rfind("%PDF-1.4\n", 0), 0u);

    pugi::xml_document doc;
    // The address ends in .xml, but the body is a zip archive, hence the unpacking before parsing.
    const std::string xml =
        CalcUnzipped(dir, CalcGet(server, std::string(kWarrantFilesPath) + "SystemWarrantInfo.xml"));
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml.substr(0, 200);
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.child_value("FreeRiskRate"), "2.50");
    int warrants = 0;
    for (const pugi::xml_node w : root.children("warrant")) {
        ++warrants;
        const Security* found = nullptr;
        for (const Security& s : universe)
            if (s.code == w.attribute("warrantZelmCode").as_string())
                found = &s;
        // Stops the test if the code is not in the universe or is not a warrant; testing found
        // first keeps a null pointer from being followed.
        ASSERT_TRUE(found && kindOf(*found) == Kind::Warrant) << w.attribute("warrantZelmCode").as_string();
        EXPECT_FALSE(std::string(w.attribute("stockZelmCode").as_string()).empty());
        // Three terms, 1 January of three years in a row.
        std::vector<std::string> dates;
        for (const pugi::xml_node e : w.child("行权表").children())
            dates.push_back(e.attribute("日期").as_string());
        // Exactly three terms are needed before the loop below indexes them, for example 20260101,
        // 20270101 and 20280101.
        ASSERT_EQ(dates.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(dates[i].ends_with("0101")) << dates[i];
            EXPECT_EQ(std::stoi(dates[i].substr(0, 4)), std::stoi(dates[0].substr(0, 4)) + static_cast<int>(i));
        }
    }
    // Without this an empty list would pass, since the checks inside the loop would never run.
    EXPECT_GT(warrants, 0);
}

}  // namespace
}  // namespace testkit::standin
