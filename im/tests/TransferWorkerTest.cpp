// A transfer whose file server never answers the connect: the user's
// manager goes at once, and its worker ends by itself afterwards.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

}  // namespace

TEST(IMFileManager, ClosingDuringAConnectThatNeverAnswersReturnsAtOnce) {
    imtest::IMFolder folder;
    SilentPort silent;
    imtest::IMServer server;
    server.answer([&](const testkit::NimraRequest& r) {
        return imtest::answerFileServer(r, silent.port(), [](const std::string&, const std::string&, std::uint64_t) {});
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
    TIMFileManagerSettings settings;
    settings.ConnectTimeout = std::chrono::milliseconds(2500);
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
    // The receiver asked for the file server and its worker is connecting.
    ASSERT_TRUE(imtest::pumpUntil(main, [&] { return TIMFileManager::RunningWorkers() == 1; }));
    imtest::pumpFor(main, std::chrono::milliseconds(200));
    EXPECT_EQ(TIMFileManager::RunningWorkers(), 1);

    const auto before = std::chrono::steady_clock::now();
    mb.reset();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::milliseconds(500));

    // The worker ends with its connect; what it posts finds no manager, and
    // its partial file is gone.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            main.pump();
            return TIMFileManager::RunningWorkers() == 0;
        },
        std::chrono::seconds(10)));
    imtest::pumpFor(main, std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::is_empty(recv));
    ma.reset();
}
