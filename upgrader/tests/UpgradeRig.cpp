#include "upgrader/tests/UpgradeRig.h"

#include <fstream>

#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "session/AutoUpdateHelper.h"
#include "session/ZrUserConfig.h"
#include "updater/UpdaterUtils.h"
#include "upgrader/UpgradeConfig.h"
#include "upgrader/UpgradeLog.h"

namespace fs = std::filesystem;

namespace upgrader::testing {
namespace {

constexpr const char* kImage = "/Zelmnet/img/";

std::string urlOf(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return kImage + path;
}

}  // namespace

UpgradeList& UpgradeList::Serial(std::string serial) {
    serial_ = std::move(serial);
    return *this;
}

Published& UpgradeList::File(std::string path, std::string content) {
    Published f;
    f.path = std::move(path);
    f.content = std::move(content);
    files_.push_back(std::move(f));
    return files_.back();
}

std::string UpgradeList::Served(const Published& f) {
    const bool packed = f.path.size() > 4 && f.path.substr(f.path.size() - 4) == ".bz2";
    return packed ? updater::testing::Bzip2(f.content) : f.content;
}

std::string UpgradeList::Xml() const {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<filelist serial=\"" + serial_ + "\">\r\n";
    x += "<module name=\"img\"/>\r\n";
    for (const Published& f : files_) {
        const std::string served = Served(f);
        x += "<file size=\"" + f.size.value_or(std::to_string(served.size())) + "\" hash=\"" +
             updater::testing::Md5Upper(served) + "\" sha256=\"" + f.sha256.value_or(updater::Sha256Hex(served)) +
             "\" date=\"" + f.date + "\">" + f.path + "</file>\r\n";
    }
    x += "</filelist>\r\n";
    return x;
}

void ScriptedUi::Answer(std::vector<int> answers) {
    std::lock_guard g(m_);
    answers_.assign(answers.begin(), answers.end());
}
void ScriptedUi::Progress(int percent) {
    std::lock_guard g(m_);
    progress_.push_back(percent);
}
void ScriptedUi::ShowWindow() {
    std::lock_guard g(m_);
    ++shown_;
}
int ScriptedUi::ShowMessageBox(const std::string& text, TButtonSet buttons, const TZrAgentInfo*) {
    std::lock_guard g(m_);
    boxes_.push_back({text, buttons});
    if (answers_.empty())
        return mrOk;
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}
std::vector<int> ScriptedUi::Progresses() const {
    std::lock_guard g(m_);
    return progress_;
}
std::vector<ScriptedUi::Box> ScriptedUi::Boxes() const {
    std::lock_guard g(m_);
    return boxes_;
}
int ScriptedUi::Shown() const {
    std::lock_guard g(m_);
    return shown_;
}

UpgradeRig::UpgradeRig()
    : root_(tmp_.path() / "inst"), ca_({"127.0.0.1", "localhost"}, tmp_.path() / "ca"), server_(ca_) {
    for (const char* d : {"inst/bin", "inst/etc", "data/Tarsk", "run", "registry"})
        fs::create_directories(tmp_.path() / d);
    fs::permissions(tmp_.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
    key_.WritePublicPem(root_ / "etc" / "UpdateKey.pem");
    Write("etc/ZelmUpgrade.ini", "[Security]\r\nCAFile=" + ca_.caFile().string() +
                                     "\r\n[Probe]\r\nModuleName=ZelmUpgradeService\r\nLimit=3000\r\n"
                                     "[Intervals]\r\nConnectTimeout=3000\r\nIdleTimeout=5000\r\nCopyRetryWait=10\r\n"
                                     "CloseWait=10\r\nClosePoll=20\r\n");
    server_.answer("GET", "/CustomerServiceWeb/UpgradeStatusUpdater.aspx", testkit::httpAnswer(200, "ok"));
    server_.start();
    Apply();
    TZrZelmInfoHelper::Reset();
}

UpgradeRig::~UpgradeRig() {
    server_.stop();
    platform::paths::setUserDir({});
    platform::paths::setInstallRoot({});
    platform::ipc::setRuntimeDir({});
    platform::registry::setStoreDir({});
    TZrZelmInfoHelper::Reset();
}

void UpgradeRig::Apply() const {
    platform::paths::setUserDir(UserDir());
    platform::paths::setInstallRoot(root_);
    platform::ipc::setRuntimeDir(tmp_.path() / "run");
    platform::registry::setStoreDir(tmp_.path() / "registry");
}

void UpgradeRig::Publish(const UpgradeList& list, std::optional<std::string> signature) {
    const std::string xml = list.Xml();
    server_.answer("GET", urlOf("__sysfilelist.xml.bz2"),
                   testkit::httpAnswer(200, updater::testing::Bzip2(xml), "application/octet-stream"));
    server_.answer("GET", urlOf("__sysfilelist.xml.sig"),
                   testkit::httpAnswer(200, signature.value_or(key_.Sign(xml)), "application/octet-stream"));
    for (const Published& f : list.Files())
        server_.answer("GET", urlOf(f.path),
                       testkit::httpAnswer(200, UpgradeList::Served(f), "application/octet-stream"));
}

void UpgradeRig::SaveAsInstalled(const UpgradeList& list) {
    const std::string xml = list.Xml();
    Write("upgrade/__sysfilelist.xml", xml);
    Write("upgrade/__sysfilelist.xml.sig", key_.Sign(xml));
    fs::permissions(UpgradeDir(), fs::perms::owner_all, fs::perm_options::replace);
}

void UpgradeRig::Write(std::string_view rel, std::string_view bytes) const {
    tmp_.write("inst/" + std::string(rel), bytes);
}
std::string UpgradeRig::Read(std::string_view rel) const { return tmp_.read("inst/" + std::string(rel)); }
bool UpgradeRig::Exists(std::string_view rel) const { return fs::exists(root_ / rel); }

void UpgradeRig::WriteUpgradeIni(const std::map<std::string, std::string>& values) {
    session::TZrUpgradeInfo login;
    login.LoginSucceeded = true;
    login.LoginServer = ServerAddress();
    login.RemoteUpgradeServer = ServerAddress();
    login.UpdateStatusServer = ServerAddress();
    login.AppTitle = "Term";
    login.RunimagePath = "img";
    session::TAutoUpdatehelper(login).SaveUpgradeFile();
    platform::IniFile ini(session::TAutoUpdatehelper::UpgradeFilePath());
    ini.load();
    // The helper names the program it runs in; the installation's is Tarsk.
    ini.writeString("AppInfo", "MainAppName_EX", "Tarsk");
    for (const auto& [k, v] : values) {
        const auto slash = k.find('/');
        ini.writeString(k.substr(0, slash), k.substr(slash + 1), v);
    }
    ini.save();
}

void UpgradeRig::WriteUserConfig(bool dontAskAgain, bool localUpgrade, bool doNotSystemUpgrade) {
    session::TZrUserConfig c = session::TZrUserConfig::Load();
    c.Upgrade.DontAskAgain = dontAskAgain;
    c.Upgrade.LocalUpgrade = localUpgrade;
    c.Upgrade.DoNotSystemUpgrade = doNotSystemUpgrade;
    c.Save();
}

void UpgradeRig::SetSetting(const std::string& section, const std::string& key, const std::string& value) const {
    platform::IniFile ini(root_ / "etc" / "ZelmUpgrade.ini");
    ini.load();
    ini.writeString(section, key, value);
    ini.save();
}

UpgraderSettings UpgradeRig::Settings() const { return ReadUpgraderSettings(root_ / "etc"); }

std::string UpgradeRig::Log() const {
    std::ifstream in(TLogHelper::LogFile(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<testkit::HttpRequest> UpgradeRig::RequestsFor(std::string_view path) const {
    std::vector<testkit::HttpRequest> out;
    for (const auto& r : server_.requests())
        if (r.path == path || r.path == urlOf(std::string(path)))
            out.push_back(r);
    return out;
}

}  // namespace upgrader::testing
