/*
 * Holds what the trade tests share: a throwaway signing key, builders for catalogues and zip
 * archives, and an environment that records launches and broadcasts instead of carrying them out.
 * SetUp points process-wide state at a temporary user folder and TearDown undoes it. The key's
 * public half is written to the file that Environment() names as update key, so packages signed
 * with key.Sign() verify. RecordingForm plays the settings window and keeps the messages it gets.
 */
#include "research/trade/tests/TradeFixture.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <stdexcept>

#include "outside/tools/ZipWriter.h"
#include "platform/paths/Paths.h"
#include "research/trade/uZrTADownloadThread.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "testkit/WaitFor.h"

namespace research::trade::testing {

namespace fs = std::filesystem;

TestSigningKey::TestSigningKey() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                          &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // A raw Ed25519 private key has 32 bytes. The buffer must have that size before the call,
    // which writes straight into it.
    PrivateRaw.assign(32, '\0');
    size_t length = 32;
    if (!k || !bio ||
        EVP_PKEY_get_raw_private_key(k.get(), reinterpret_cast<unsigned char*>(PrivateRaw.data()), &length) != 1 ||
        PEM_write_bio_PUBKEY(bio.get(), k.get()) != 1)
        throw std::runtime_error("no test key");
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO is freed
    // at the end of the constructor.
    const long n = BIO_get_mem_data(bio.get(), &data);
    PublicPem.assign(data, static_cast<size_t>(n));
}

std::string TestSigningKey::Sign(const std::string& AData) const {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(PrivateRaw.data()), PrivateRaw.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // An Ed25519 signature is 64 bytes long, whatever the length of the data.
    std::string sig(64, '\0');
    size_t size = sig.size();
    // No digest is named, because Ed25519 does its own hashing; it also takes the data in one
    // call, without separate updates.
    if (!k || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &size,
                       reinterpret_cast<const unsigned char*>(AData.data()), AData.size()) != 1)
        throw std::runtime_error("cannot sign");
    return sig;
}

// The tests rely on the fixed attributes: /trade prefixes the served paths, Top1 is the mark for
// OnTop, and Path becomes the install folder below the user root.
std::string CatalogueXml(const std::string& AStockItems, const std::string& AFutureItems, const std::string& AExtra) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TradeDefine>\n"
           "<InstallPath PrxUrl=\"/trade\" Path=\"trading\\apps\" TopMark=\"Top1\" Debug=\"true\"/>\n<taStock>\n" +
           AStockItems + "</taStock>\n<taFuture>\n" + AFutureItems + "</taFuture>\n" + AExtra + "</TradeDefine>\n";
}

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& AEntries) {
    // Entry names are passed on as given, so a test can ask for one such as ../x.
    return tools::ZipEntries(AEntries);
}

void TradeTest::SetUp() {
    user = dir / "user";
    fs::create_directories(user / "etc");
    platform::paths::setUserDir(user);
    keyFile = dir.write("user/etc/UpdateKey.pem", key.PublicPem);
    TAShared().SetDebug(true);
    // The log is shared by the whole process; clearing it keeps LogHas from finding lines of an
    // earlier test.
    TAShared().ClearLog();
    TAShared().TAMainClosing = false;
}

void TradeTest::TearDown() {
    // Comes first, so the download threads are gone before the callback and the user folder they
    // might use are reset.
    TZrTATradeAppDownloadThreadManager::FreeTATradeAppDownloadThreadManager();
    TAShared().TAMainClosing = false;
    TAShared().ShowError = nullptr;
    platform::paths::setUserDir({});
}

std::unique_ptr<TZrTADefine> TradeTest::Define(const std::string& AXml, std::optional<std::string> AOEM,
                                               std::vector<std::pair<std::string, std::string>> AOEMInfo,
                                               bool AHasOEMInfo) {
    TZrTADefineInput input;
    input.CatalogueXml = AXml;
    input.OEMListXml = std::move(AOEM);
    if (AHasOEMInfo)
        input.OEMInfoValue = [values = std::move(AOEMInfo)](const std::string& AName) -> std::optional<std::string> {
            for (const auto& [name, value] : values)
                if (name == AName)
                    return value;
            return std::nullopt;
        };
    input.UserRoot = user;
    input.TempRoot = dir / "tmp";
    return std::make_unique<TZrTADefine>(input);
}

// The callbacks hold the fixture's address, so the environment must not outlive it. Role is read
// at each call, so a test can change it later.
TZrTAEnvironment TradeTest::Environment() {
    TZrTAEnvironment env;
    env.Role = [this] { return role; };
    env.LoginUserType = [] { return std::optional<std::string>("T9"); };
    env.Launch = [this](const fs::path& AProgram, const std::vector<std::string>& AArgs, std::string&) {
        // Nothing is started: the call is recorded and reported as a success.
        started.push_back({AProgram, AArgs});
        return true;
    };
    env.UpdateKey = [this] { return std::optional<fs::path>(keyFile); };
    env.Broadcast = [this](const std::string& APayload) { notices.push_back(APayload); };
    env.SendTimeout = std::chrono::seconds(10);
    return TZrTAEnvironment::Completed(std::move(env));
}

bool TradeTest::LogHas(const std::string& APart) const {
    for (const std::string& line : TAShared().LogLines())
        if (line.find(APart) != std::string::npos)
            return true;
    return false;
}

void TradeTest::FakeInstalled(TZrTATradeItem* AItem, int AAppID) {
    // The probe serves only to work out the program's path and is not added to any associate.
    TZrUserAssociateItem probe(AItem, AAppID);
    const fs::path exe = probe.GetExeFileName();
    fs::create_directories(exe.parent_path());
    dir.write(fs::relative(exe, dir.path()).string(), "#!/bin/sh\n");
    fs::create_directories(AItem->LocalIconFileName().parent_path());
    dir.write(fs::relative(AItem->LocalIconFileName(), dir.path()).string(), "png");
}

void RecordingForm::TradeFormMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) {
    // Progress is kept apart, so Got holds only the steps and tests can compare it exactly.
    if (AMessage == kTAProgress) {
        Progress.push_back(ALParam);
        return;
    }
    // Recorded before Install runs, so messages that follow from the install come after it in the
    // list.
    Got.emplace_back(AMessage, AItem);
    if (AMessage == kTAInstallNow && AItem)
        AItem->Install();
}

bool RecordingForm::PumpUntil(const std::function<bool()>& AWhat) {
    return testkit::waitFor([&] {
        // Pumps before each check, so the condition sees what has just been delivered. The form's
        // handler, and with it Install, runs on the calling thread.
        Target.pump();
        return AWhat();
    });
}

int RecordingForm::Count(int AMessage) const {
    int n = 0;
    for (const auto& [m, item] : Got)
        n += m == AMessage;
    return n;
}

}  // namespace research::trade::testing
