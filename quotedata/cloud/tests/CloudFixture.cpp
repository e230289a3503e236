/*
 * Builds the surroundings of the cloud store tests: definition files in a temporary installation,
 * a loopback server with a settable answer, and a store that points at both. The helpers make the
 * answer bytes, a test hands them over with setAnswer, and the server's handler returns them on
 * the next request. What the store posts to its host goes into the loop and runs when the test
 * pumps it.
 */
#include "quotedata/cloud/tests/CloudFixture.h"

#include <minizip/zip.h>

#include "testkit/PelmoWire.h"

#include <stdexcept>

namespace quotedata::cloud::tests {

namespace {

// The four bytes are taken in the machine's own byte order.
std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Ten bytes: six single ones, with the compressed flag fourth and the success flag fifth, then the
// four of the size. The zeros are appended as characters because a string literal would end at the
// first of them.
std::string header(int success, std::int32_t size, int compressed) {
    std::string h;
    h += '\1';
    h += '\0';
    h += '\0';
    h += static_cast<char>(compressed);
    h += static_cast<char>(success);
    h += '\0';
    return h + i32(size);
}

// Both pointers are captured by value, since the call runs later, after this function has
// returned.
void postToLoop(void* context, void (*run)(void*), void* arg) {
    static_cast<platform::MsgTarget*>(context)->post([run, arg] { run(arg); });
}

// Table "T" (A, B, key A) under view "V" (X, Y), and the main contract's
// table under the view "V_MAINCONTRACT", addressed as "MAINCONTRACT".
const char* kCloudFixtureCloudFile = R"xml(<?xml version="1.0" encoding="utf-8"?>
<files>
  <!-- one entry per report -->
  <file name="Sample.xml" dropview="" droptable=""><view name="V"/></file>
  <file name="MainContract.xml"><view name="MAINCONTRACT"/></file>
  <file name="Broken.xml"><view name="BROKEN"/></file>
</files>)xml";

// Carries two things the definition reader has to pass over: a comment between the fields and a
// column without a name.
const char* kSample = R"xml(<?xml version="1.0" encoding="utf-8"?>
<report>
  <table name="T" bappend="no" constraint="PRIMARY KEY(A)" index="B">
    <fields><field name="A"/><!-- skipped --><field name="B"/></fields>
    <requestcmd cmd="GetSample"><param name="code" value="600000"/><param name="day" value=""/></requestcmd>
  </table>
  <view name="V" relatetable="T" contion="">
    <column name="X" mapname="A"/>
    <column mapname="nameless"/>
    <column name="Y" mapname="B"/>
  </view>
</report>)xml";

// The table already bears the name MAINCONTRACT, and SQLite keeps tables and views in one
// namespace, so the view needs a name of its own.
const char* kMainContract = R"xml(<?xml version="1.0" encoding="utf-8"?>
<report>
  <table name="MAINCONTRACT">
    <fields><field name="STOCKCODE"/><field name="ENDDATE"/></fields>
    <requestcmd cmd="GetMainContract"/>
  </table>
  <view name="V_MAINCONTRACT" relatetable="MAINCONTRACT" contion="">
    <column name="STOCKCODE" mapname="STOCKCODE"/>
    <column name="ENDDATE" mapname="ENDDATE"/>
  </view>
</report>)xml";

}  // namespace

std::string encodeTextReport(const std::vector<std::string>& columns,
                             const std::vector<std::vector<std::string>>& rows) {
    return testkit::pelmo::encodeTextReport(columns, rows);
}

std::string reportAnswer(const std::string& report, bool zipped) {
    const std::string body = zipped ? zipOf("report", report) : report;
    // The size counts the body as sent, so for a zipped report it is the size of the archive.
    return header(1, static_cast<std::int32_t>(body.size()), zipped ? 1 : 0) + body;
}

std::string errorAnswer(const std::string& message) { return testkit::pelmo::errorAnswer(message); }

std::string zipOf(const std::string& name, const std::string& bytes) {
    testkit::TempDir dir("cloudzip");
    const std::string path = (dir / "a.zip").string();
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    // The chain stops at the first step that fails. zipClose writes the archive's directory, so
    // the file can be read back only after it.
    if (!zip ||
        zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK || zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("zip write failed");
    return dir.read("a.zip");
}

void CloudFixture::SetUp() {
    install.write("etc/HQ/CLOUD/CloudFile.xml", kCloudFixtureCloudFile);
    install.write("etc/HQ/CLOUD/Sample.xml", kSample);
    install.write("etc/HQ/CLOUD/MainContract.xml", kMainContract);
    // Cut off inside a tag, so it does not parse: the view is listed but has no usable definition.
    install.write("etc/HQ/CLOUD/Broken.xml", "<report><table");
    // Status and body are read under the lock at each request, so setAnswer between two downloads
    // changes the next answer.
    server.on("POST", kBrokerPath, [this](const testkit::HttpRequest&) {
        std::lock_guard<std::mutex> lock(answerLock);
        return testkit::httpAnswer(status, answer, "application/octet-stream");
    });
    // The server has to run first, because openStore puts its port into the settings.
    server.start();
    openStore();
}

void CloudFixture::openStore() {
    TCloudStoreSettings settings;
    settings.EtcPath = install / "etc";
    settings.UserDataPath = user.path();
    settings.ServerAddress = "127.0.0.1:" + std::to_string(server.port());
    settings.Url = kBrokerPath;
    settings.Comm = ZrPtr<core::IComm>(comm);
    settings.Log = [this](const std::string& line) { logLines.push_back(line); };
    mgr = TCloudDataMgr::Create(settings);
    mgr->SetHostExecutor(postToLoop, &loop);
}

void CloudFixture::TearDown() {
    // The fixture gives up the store first. The last pump runs what is still queued while the loop
    // and the other members exist.
    mgr.reset();
    comm->CleanUp();
    loop.pump();
}

void CloudFixture::setAnswer(std::string body, int httpStatus) {
    std::lock_guard<std::mutex> lock(answerLock);
    answer = std::move(body);
    status = httpStatus;
}

}  // namespace quotedata::cloud::tests
