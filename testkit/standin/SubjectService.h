#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "testkit/HttpServer.h"

// The stand-in of the subject service (题材, the server "subjectserver"):
// GET kSubjectPath?type=<n>&value=<v>[&code=<code>] answers a zip archive
// whose one entry is UTF-8 XML, <resultset><record><field name="...">value
// </field>...</record>...</resultset>. Types: 1 the subjects of a security
// (value "<code>,<P>,<G>,<C>,<R>", the sector id lists ignored), 2 the
// tracking comments of a subject (value: its id), 3 the content of one
// comment (value: its follow id), 4 a subject's background, 5 a subject's
// impact on a security (value: its id, code: the security). Every
// security has three to five of the themes below, drawn from the seed.
// Each request is a journal line "type=<n> value=<v>".
namespace testkit::standin {

class SubjectService {
public:
    static constexpr const char* kSubjectPath = "/subject/SubjectService.aspx";

    // `names`: the securities' short names by code.
    SubjectService(std::map<std::string, std::string> names, uint64_t seed, std::filesystem::path journal);

    // The routes on `server`; they keep the service.
    static void serveOn(const std::shared_ptr<SubjectService>& service, HttpServer& server);

    // The unpacked XML of one request (tests read it).
    std::string answerXml(int type, const std::string& value, const std::string& code) const;

private:
    HttpAnswer answer(const HttpRequest& request);

    std::map<std::string, std::string> names_;
    uint64_t seed_;
    std::filesystem::path journal_;
    std::mutex mutex_;
};

}  // namespace testkit::standin
