// The stand-in subject service over loopback: a share's subjects, a
// subject's comments newest first, a comment's content, the background and
// the impact, each a zip archive of one XML entry, and nothing for what it
// does not know.
#include "testkit/standin/SubjectService.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>

#include "outside/tools/ZipReader.h"
#include "platform/http/Http.h"
#include "testkit/TempDir.h"

namespace testkit::standin {
namespace {

using Records = std::vector<std::map<std::string, std::string>>;

// Sends one query and flattens the zipped XML reply into one map per record. The checks are EXPECT
// because gtest's ASSERT macros need a void function, so a failed step is reported and the parsing
// still goes on. An empty result therefore has to arrive as status 200 with a valid archive and a
// resultset root.
Records SubjectAsk(const HttpServer& server, const std::string& query) {
    platform::http::Request q;
    q.url = "http://127.0.0.1:" + std::to_string(server.port()) + SubjectService::kSubjectPath + "?" + query;
    const platform::http::Response a = platform::http::perform(q);
    EXPECT_TRUE(a.completed()) << a.errorText;
    EXPECT_EQ(a.status, 200);
    std::string xml;
    EXPECT_TRUE(tools::UnzipFirstEntry(a.body, xml, nullptr, tools::UnzipLimits()));
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    EXPECT_STREQ(doc.document_element().name(), "resultset");
    Records out;
    for (pugi::xml_node record : doc.document_element().children()) {
        std::map<std::string, std::string> fields;
        // The key is the value of the field's first attribute, not its element name; if a record
        // repeats a key, the last one wins.
        for (pugi::xml_node field : record.children())
            fields[field.first_attribute().value()] = field.child_value();
        out.push_back(std::move(fields));
    }
    return out;
}

TEST(SubjectServiceTest, AShareHasItsSubjectsAndEachSubjectItsStory) {
    // Declared before the server so that it is destroyed after it, as the service's journal path
    // lies in this directory.
    TempDir dir;
    HttpServer server;
    SubjectService::serveOn(std::make_shared<SubjectService>(
                                std::map<std::string, std::string>{{"600000.SH", "浦发银行"}}, 5, dir.path() / "j.txt"),
                            server);
    server.start();

    // %2C is an encoded comma, so the value is "600000.sh,1,2,,". The lower-case code must still
    // match the upper-case key given to the service.
    const Records subjects = SubjectAsk(server, "type=1&value=600000.sh%2C1%2C2%2C%2C");
    // ASSERT stops the test here, which keeps the later front() calls off an empty vector.
    ASSERT_GE(subjects.size(), 3u);
    ASSERT_LE(subjects.size(), 5u);
    for (const auto& s : subjects) {
        EXPECT_FALSE(s.at("subjectname").empty());
        EXPECT_EQ(s.at("zelmcode"), "600000.SH");
        const int status = std::stoi(s.at("subjectstatus"));
        EXPECT_TRUE(status >= 1 && status <= 3);
        EXPECT_EQ(s.at("createtime").size(), 19u);
    }
    // The same share gets the same subjects again.
    EXPECT_EQ(SubjectAsk(server, "type=1&value=600000.SH%2C%2C%2C%2C"), subjects);

    const std::string id = subjects.front().at("subjectid");
    const Records comments = SubjectAsk(server, "type=2&value=" + id);
    ASSERT_EQ(comments.size(), 6u);
    // Compares the times as strings; neighbours with equal times pass.
    for (size_t i = 1; i < comments.size(); ++i)
        EXPECT_GE(comments[i - 1].at("createtime"), comments[i].at("createtime"));
    EXPECT_EQ(comments.front().at("subjectid"), id);
    // Comments are fetched by their followid, while types 2, 4 and 5 take the subject's id.
    const Records content = SubjectAsk(server, "type=3&value=" + comments.front().at("followid"));
    ASSERT_EQ(content.size(), 1u);
    EXPECT_NE(content[0].at("subjectcontent").find(subjects.front().at("subjectname")), std::string::npos);
    const Records background = SubjectAsk(server, "type=4&value=" + id);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0].at("subjectname"), subjects.front().at("subjectname"));
    EXPECT_FALSE(background[0].at("remark").empty());
    const Records cause = SubjectAsk(server, "type=5&value=" + id + "&code=600000.SH");
    ASSERT_EQ(cause.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(cause[0].at("cause").rfind("浦发银行", 0), 0u);

    // What it does not know: empty result sets.
    EXPECT_TRUE(SubjectAsk(server, "type=1&value=NOSUCH.SH%2C%2C%2C%2C").empty());
    EXPECT_TRUE(SubjectAsk(server, "type=2&value=7").empty());
    EXPECT_TRUE(SubjectAsk(server, "type=9&value=1001").empty());

    // The first line belongs to the first request above, so no query may be put before it. The
    // value is logged decoded, with its case as sent.
    std::ifstream journal(dir.path() / "j.txt");
    std::string first;
    std::getline(journal, first);
    EXPECT_EQ(first, "type=1 value=600000.sh,1,2,,");
}

}  // namespace
}  // namespace testkit::standin
