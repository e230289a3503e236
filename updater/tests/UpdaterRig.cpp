#include "updater/tests/UpdaterRig.h"

#include <bzlib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/text/Text.h"
#include "session/AutoUpdateHelper.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "updater/FileLists.h"
#include "updater/UpdaterUtils.h"

extern char** environ;

namespace fs = std::filesystem;

namespace updater::testing {
namespace {

constexpr const char* kImage = "/Zelmnet/img/";

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

void copyProgram(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
}

}  // namespace

std::string Bzip2(std::string_view data) {
    std::string out(data.size() + data.size() / 100 + 600, '\0');
    unsigned int len = static_cast<unsigned int>(out.size());
    check(BZ2_bzBuffToBuffCompress(out.data(), &len, const_cast<char*>(data.data()),
                                   static_cast<unsigned int>(data.size()), 9, 0, 0) == BZ_OK,
          "bzip2");
    out.resize(len);
    return out;
}

std::string Md5Upper(std::string_view data) { return platform::text::asciiUpper(tools::MD5Encode(data)); }

struct SigningKey::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

SigningKey::SigningKey() : key_(std::make_unique<Key>()) {
    key_->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    check(key_->pkey != nullptr, "Ed25519 key");
}

SigningKey::~SigningKey() = default;

void SigningKey::WritePublicPem(const fs::path& file) const {
    fs::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    check(f != nullptr, "key file");
    const bool ok = PEM_write_PUBKEY(f, key_->pkey) == 1;
    std::fclose(f);
    check(ok, "PEM_write_PUBKEY");
}

std::string SigningKey::Sign(std::string_view data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    check(ctx && EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_->pkey) == 1, "sign init");
    std::string sig(64, '\0');
    std::size_t len = sig.size();
    check(EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                         reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1,
          "sign");
    sig.resize(len);
    return sig;
}

// --- lists ---------------------------------------------------------------

ListBuilder& ListBuilder::Serial(std::string serial) {
    serial_ = std::move(serial);
    return *this;
}

ListBuilder& ListBuilder::Dir(std::string dir, std::string canDelete) {
    dirs_.emplace_back(std::move(dir), std::move(canDelete));
    return *this;
}

ListedFile& ListBuilder::File(std::string path, std::string content) {
    ListedFile f;
    f.path = std::move(path);
    f.md5 = Md5Upper(content);
    f.sha256 = Sha256Hex(content);
    f.size = std::to_string(content.size());
    f.content = std::move(content);
    files_.push_back(std::move(f));
    return files_.back();
}

ListBuilder& ListBuilder::NotDel(std::string path) {
    notDel_.push_back(std::move(path));
    return *this;
}

ListBuilder& ListBuilder::StartMenu(std::string name) {
    startMenu_ = std::move(name);
    return *this;
}

ListBuilder& ListBuilder::Create(std::string name, std::string path, std::string icon) {
    shortcuts_.push_back("<create cnName=\"" + escape(name) + "\" enName=\"" + escape(name) + "\" path=\"" +
                         escape(path) + "\" icon=\"" + escape(icon) + "\"/>");
    return *this;
}

ListBuilder& ListBuilder::Remove(std::string name) {
    shortcuts_.push_back("<remove cnName=\"" + escape(name) + "\" enName=\"" + escape(name) + "\"/>");
    return *this;
}

std::string ListBuilder::Xml() const {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fileList serial=\"" + escape(serial_) + "\">\r\n";
    x += "<systemDirectory>\r\n";
    for (const auto& [dir, canDelete] : dirs_)
        x += "<dir" + (canDelete.empty() ? std::string() : " canDelete=\"" + canDelete + "\"") + ">" + escape(dir) +
             "</dir>\r\n";
    x += "</systemDirectory>\r\n<systemFiles>\r\n";
    for (const ListedFile& f : files_)
        x += "<file lastModifyDate=\"" + escape(f.lastModifyDate) + "\" size=\"" + escape(f.size) + "\" md5=\"" +
             escape(f.md5) + "\" sha256=\"" + escape(f.sha256) + "\">" + escape(f.path) + "</file>\r\n";
    x += "</systemFiles>\r\n<notDelFiles>\r\n";
    for (const std::string& n : notDel_)
        x += "<file>" + escape(n) + "</file>\r\n";
    x += "</notDelFiles>\r\n<actions>\r\n<shortCuts>\r\n";
    if (!startMenu_.empty())
        x += "<startMenu cnName=\"" + escape(startMenu_) + "\" enName=\"" + escape(startMenu_) + "\"/>\r\n";
    for (const std::string& s : shortcuts_)
        x += s + "\r\n";
    x += "</shortCuts>\r\n</actions>\r\n</fileList>\r\n";
    return x;
}

// --- the rig -------------------------------------------------------------

UpdaterRig::UpdaterRig()
    : root_(tmp_.path() / "inst"), ca_({"127.0.0.1", "localhost"}, tmp_.path() / "ca"), server_(ca_) {
    for (const char* d : {"inst/bin", "inst/etc", "home/Desktop", "data", "config", "run"})
        fs::create_directories(tmp_.path() / d);
    fs::permissions(RuntimeDir(), fs::perms::owner_all, fs::perm_options::replace);
    copyProgram(testkit::binDir() / "ZelmUpdate", root_ / "bin" / "ZelmUpdate");
    copyProgram(testkit::binDir().parent_path() / "tests" / "updater_standin_main", root_ / "bin" / "Tarsk");
    key_.WritePublicPem(root_ / "etc" / "UpdateKey.pem");
    Write("etc/ZelmUpdate.ini",
          "[Security]\r\nCAFile=" + ca_.caFile().string() +
              "\r\n[Intervals]\r\nConnectTimeout=3000\r\nIdleTimeout=3000\r\nRetryInterval=20\r\n"
              "ForegroundListRetry=20\r\nResumeWait=50\r\nForegroundResumeWait=50\r\nForegroundStartDelay=0\r\n"
              "SpreadsheetPoll=10\r\nSpreadsheetWaitLimit=50\r\nReportTimeout=5000\r\n"
              "[Report]\r\nNamespace=http://report.test/\r\n");
    Write("etc/productInfo.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<product><name>Term</name><type>Pro</type>"
          "<www>www.term.test</www><hotline>1</hotline><email>a@term.test</email>"
          "<maxUpdateFailedCount>5</maxUpdateFailedCount></product>\r\n");
    server_.on("POST", "/CustomerServiceWeb/CIntf.asmx", [](const testkit::HttpRequest&) {
        return testkit::httpAnswer(200,
                                   "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                   "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                   "<UpdateLogResponse xmlns=\"http://report.test/\"/></soap:Body></soap:Envelope>",
                                   "text/xml; charset=utf-8");
    });
    server_.start();
}

UpdaterRig::~UpdaterRig() { server_.stop(); }

fs::path UpdaterRig::UserDir() const { return tmp_.path() / "data" / "Tarsk"; }
fs::path UpdaterRig::DesktopDir() const { return tmp_.path() / "home" / "Desktop"; }
fs::path UpdaterRig::MenuDir() const { return tmp_.path() / "data" / "applications"; }
fs::path UpdaterRig::AutostartDir() const { return tmp_.path() / "config" / "autostart"; }
fs::path UpdaterRig::RuntimeDir() const { return tmp_.path() / "run"; }

void UpdaterRig::ServeFile(const std::string& urlPath, std::string bytes, std::optional<std::size_t> stallAfter) {
    const std::string path = kImage + urlPath;
    {
        std::lock_guard guard(mutex_);
        testkit::HttpAnswer a = testkit::httpAnswer(200, std::move(bytes), "application/octet-stream");
        a.stallAfter = stallAfter;
        published_[path] = std::move(a);
    }
    server_.on("GET", path, [this, path](const testkit::HttpRequest& r) {
        std::lock_guard guard(mutex_);
        const auto it = published_.find(path);
        if (it == published_.end())
            return testkit::httpAnswer(404, "Not Found");
        testkit::HttpAnswer a = it->second;
        // A server that knows ranges: the asked slice of the same bytes.
        if (r.hasHeader("Range"))
            a.status = 206;
        return a;
    });
}

void UpdaterRig::Publish(const ListBuilder& list, std::optional<std::string> signature) {
    const std::string xml = list.Xml();
    ServeFile(kFetchedListName, Bzip2(xml));
    const std::string sig = signature.value_or(key_.Sign(xml));
    if (sig.empty()) {
        std::lock_guard guard(mutex_);
        published_.erase(std::string(kImage) + kListSignatureName);
    } else {
        ServeFile(kListSignatureName, sig);
    }
    for (const ListedFile& f : list.Files()) {
        std::string url = f.path + ".bz2";
        for (char& c : url)
            if (c == '\\')
                c = '/';
        ServeFile(url, Bzip2(f.content));
    }
}

void UpdaterRig::InstallLocalList(const ListBuilder& list) {
    const std::string xml = list.Xml();
    Write(std::string("upgrade/") + kLocalListName, xml);
    Write(std::string("upgrade/") + kLocalListName + kSignatureSuffix, key_.Sign(xml));
}

void UpdaterRig::Write(std::string_view rel, std::string_view bytes) const {
    tmp_.write("inst/" + std::string(rel), bytes);
}

void UpdaterRig::SetSetting(const std::string& section, const std::string& key, const std::string& value) const {
    platform::IniFile ini(root_ / "etc" / "ZelmUpdate.ini");
    ini.load();
    ini.writeString(section, key, value);
    ini.save();
}

std::string UpdaterRig::Read(std::string_view rel) const { return tmp_.read("inst/" + std::string(rel)); }

void UpdaterRig::WriteUpgradeIni(const std::map<std::string, std::string>& record,
                                 const std::map<std::string, std::string>& info) {
    ApplyToProcess();
    session::TZrUpgradeInfo login;
    login.LoginSucceeded = true;
    login.LoginServer = "127.0.0.1:1";
    login.RemoteUpgradeServer = "127.0.0.1:" + std::to_string(server_.port());
    login.UpdateStatusServer = login.RemoteUpgradeServer;
    login.AppTitle = "Term";
    login.RunimagePath = "img";
    session::TAutoUpdatehelper(login).SaveUpgradeFile();
    platform::IniFile ini(session::TAutoUpdatehelper::UpgradeFilePath());
    ini.load();
    // The helper names the program it runs in; the installation's is Tarsk.
    ini.writeString("AppInfo", "MainAppName_EX", "Tarsk");
    ini.writeString("UpgradeRecordInfo", "Status", "0");
    ini.writeString("UpgradeRecordInfo", "DownLoadSpeed", "100000");
    for (const auto& [k, v] : record)
        ini.writeString("UpgradeRecordInfo", k, v);
    for (const auto& [k, v] : info)
        ini.writeString("UpgradeInfo", k, v);
    ini.save();
    RestoreProcess();
}

std::string UpdaterRig::Record(const std::string& key) const {
    platform::IniFile ini(UserDir() / "upgrade" / "upgrade.ini");
    ini.load();
    return ini.readString("UpgradeRecordInfo", key);
}

void UpdaterRig::SetRecord(const std::string& key, const std::string& value) const {
    platform::IniFile ini(UserDir() / "upgrade" / "upgrade.ini");
    ini.load();
    ini.writeString("UpgradeRecordInfo", key, value);
    ini.save();
}

std::vector<std::string> UpdaterRig::Environment() const {
    const fs::path t = tmp_.path();
    return {"HOME=" + (t / "home").string(),
            "XDG_DATA_HOME=" + (t / "data").string(),
            "XDG_CONFIG_HOME=" + (t / "config").string(),
            "XDG_RUNTIME_DIR=" + RuntimeDir().string(),
            "XDG_DESKTOP_DIR=" + DesktopDir().string(),
            "QT_QPA_PLATFORM=offscreen",
            "LANG=C.UTF-8",
            "PATH=/usr/bin:/bin"};
}

int UpdaterRig::Spawn(const std::vector<std::string>& args) {
    const std::string program = (root_ / "bin" / "ZelmUpdate").string();
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    check(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0, "spawn");
    return pid;
}

ProgramRun UpdaterRig::Wait(int pid) {
    ProgramRun run;
    int status = 0;
    run.finished = testkit::waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(40));
    if (!run.finished) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ProgramRun UpdaterRig::Run(const std::vector<std::string>& args) { return Wait(Spawn(args)); }

ProgramPaths UpdaterRig::InProcessPaths() const {
    ProgramPaths paths;
    paths.fileName = "ZelmUpdate";
    paths.folder = (root_ / "bin").string();
    paths.rootFolder = root_.string();
    paths.argv = {(root_ / "bin" / "ZelmUpdate").string()};
    paths.argc = 1;
    return paths;
}

void UpdaterRig::ApplyToProcess() const {
    for (const std::string& e : Environment()) {
        const auto eq = e.find('=');
        ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    platform::paths::setUserDir(UserDir());
    platform::paths::setInstallRoot(root_);
    platform::ipc::setRuntimeDir(RuntimeDir());
    platform::registry::setAutostartDir(platform::registry::Root::CurrentUser, AutostartDir());
}

void UpdaterRig::RestoreProcess() const {
    platform::paths::setUserDir({});
    platform::paths::setInstallRoot({});
    platform::ipc::setRuntimeDir({});
    platform::registry::setAutostartDir(platform::registry::Root::CurrentUser, {});
}

std::string UpdaterRig::Log() const {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(UserDir() / "log" / "ZelmUpdate", ec)) {
        if (e.path().filename().string().find("ZelmUpdate.") != 0 || e.path().extension() == ".ini")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

std::vector<testkit::HttpRequest> UpdaterRig::RequestsFor(std::string_view urlPath) const {
    std::vector<testkit::HttpRequest> out;
    for (const auto& r : server_.requests())
        if (r.method == "GET" && r.path == kImage + std::string(urlPath))
            out.push_back(r);
    return out;
}

std::vector<testkit::HttpRequest> UpdaterRig::ReportRequests() const {
    std::vector<testkit::HttpRequest> out;
    for (const auto& r : server_.requests())
        if (r.method == "POST")
            out.push_back(r);
    return out;
}

std::vector<std::string> UpdaterRig::StandinArgs() const {
    std::vector<std::string> args;
    std::ifstream in(root_ / "bin" / "standin-args.txt");
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    return args;
}

}  // namespace updater::testing
