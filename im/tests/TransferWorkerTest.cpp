// A transfer whose file server never answers the connect, or takes the
// connection and then sends nothing: the user's manager goes at once, and
// its worker with it (aborted and joined), so none runs on after the
// library's code could go.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "im/common/IMCommon.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "im/transfer/uIMFileManager.h"
#include "testkit/WaitFor.h"

using namespace im;
namespace fs = std::filesystem;
using imtest::kUserA;
using imtest::kUserB;

namespace {

// A loopback port whose accept queue is full: a further connect gets no
// answer at all until it times out.
class SilentPort {
public:
    SilentPort() {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(FListen, 0);
        socklen_t n = sizeof a;
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &n);
        FPort = ntohs(a.sin_port);
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            FFill.push_back(fd);
        }
    }
    ~SilentPort() {
        for (int fd : FFill)
            ::close(fd);
        ::close(FListen);
    }
    std::uint16_t port() const { return FPort; }

private:
    int FListen = -1;
    std::uint16_t FPort = 0;
    std::vector<int> FFill;
};

// A loopback port that takes connections into its queue and never reads
// nor writes: a receiver connects and then waits for bytes that never come.
class MutePort {
public:
    MutePort() {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(FListen, 8);
        socklen_t n = sizeof a;
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &n);
        FPort = ntohs(a.sin_port);
    }
    ~MutePort() { ::close(FListen); }
    std::uint16_t port() const { return FPort; }

private:
    int FListen = -1;
    std::uint16_t FPort = 0;
};

}  // namespace

TEST(IMFileManager, ClosingDuringAHeldConnectOrDownloadStopsAndJoinsTheWorker) {
    SilentPort silent;
    MutePort mute;
    const struct {
        const char* held;
        std::uint16_t port;
        const char* statusSeen;  // the receiver's status once held there
    } cases[] = {{"connect", silent.port(), nullptr}, {"download", mute.port(), "文件接收中"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        imtest::IMFolder folder;
        imtest::IMServer server;
        server.answer([&](const testkit::NimraRequest& r) {
            return imtest::answerFileServer(r, c.port, [](const std::string&, const std::string&, std::uint64_t) {});
        });
        ZrPtr<IBaseNimraClient> a = server.connect("A"), b = server.connect("B");
        ASSERT_TRUE(a && b);
        platform::MsgTarget main;
        TIMClient ca(a, main.handle()), cb(b, main.handle());
        std::vector<TFileMsgSendFile> offers;
        std::vector<std::string> statuses;
        TIMTransferEvents ea, eb;
        eb.OnFileOffer = [&](const TFileMsgSendFile& o) { offers.push_back(o); };
        eb.OnStatus = [&](const std::string&, const std::string& s) { statuses.push_back(s); };
        // Far longer than the test may take: only a stop ends the worker.
        TIMFileManagerSettings settings;
        settings.ConnectTimeout = std::chrono::seconds(60);
        settings.ReadTimeout = std::chrono::seconds(60);
        auto ma = std::make_unique<TIMFileManager>(ca, main.handle(), ea, settings);
        auto mb = std::make_unique<TIMFileManager>(cb, main.handle(), eb, settings);
        ma->SetSelfId(kUserA);
        mb->SetSelfId(kUserB);
        ma->InitCallBack();
        mb->InitCallBack();

        const fs::path file = fs::path(folder.dir().path()) / "a.txt";
        std::ofstream(file) << "hundred";
        const fs::path recv = fs::path(folder.dir().path()) / "recv";
        fs::create_directories(recv);
        const std::string tag = NewGuidString();
        ASSERT_TRUE(ma->ApplyAFileSender(tag, kUserB, file));
        ma->SendNotifyToDest(tag);
        ASSERT_TRUE(imtest::pumpUntil(main, [&] { return !offers.empty(); }));
        ASSERT_EQ(mb->ApplyAFileReceiver(offers[0], recv), TIMFileManager::TApply::Created);
        mb->SendFileNofify(tag, 0);
        // The receiver asked for the file server and its worker is held.
        ASSERT_TRUE(imtest::pumpUntil(main, [&] { return TIMFileManager::RunningWorkers() == 1; }));
        if (c.statusSeen) {
            ASSERT_TRUE(imtest::pumpUntil(
                main, [&] { return std::find(statuses.begin(), statuses.end(), c.statusSeen) != statuses.end(); }));
        }
        // (Once the receiver is connected, the sender's worker connects too.)
        imtest::pumpFor(main, std::chrono::milliseconds(200));
        EXPECT_GE(TIMFileManager::RunningWorkers(), 1);

        // Far below the held connect's or read's 60 s: the workers were cut,
        // and joined, not left running: nothing of them runs after their
        // managers.
        for (auto* m : {&mb, &ma}) {
            const auto before = std::chrono::steady_clock::now();
            m->reset();
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
        }
        EXPECT_EQ(TIMFileManager::RunningWorkers(), 0);
        imtest::pumpFor(main, std::chrono::milliseconds(100));
        EXPECT_TRUE(fs::is_empty(recv));
    }
}
