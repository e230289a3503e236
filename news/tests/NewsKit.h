/*
 * Routes the news code's requests to a loopback server: the context hands out the pool, and the
 * handler answers from `soap` by operation name. Each operation asked for is noted in
 * `operations`. A test derives from the fixture, fills `soap` with inner XML and then calls the
 * code it checks. SetUp builds from the folders up to the add-in, and TearDown undoes this from
 * the add-in down.
 */
#pragma once

// What the news tests share: an installation and a user folder in a
// temporary folder, a loopback server standing for the news services under
// both aliases, the shell's communication pool over the real HTTP object,
// and a context the news add-in hands out.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/context/ZrContextFunctions.h"
#include "core/context/tests/ContextFakes.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPublisher.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "shell/uZrVaskoComm.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

namespace news::test {

// The tests free their pages themselves: the list only records them.
struct Pages : zrfakes::Pages {
    Pages() { holdActive = false; }
};

// Each getter returns a public field, so a test swaps a service by assigning it. SetUp fills in
// the pool but no publisher; a test that needs one sets its own.
class Context : public fakes::Context {
public:
    ZrPtr<IZrCommPool> pool;
    ZrPtr<IZrPublisher> publisher;
    ZrPtr<Pages> pages{new Pages};
    ZrHandle master = 1;
    ZrPtr<IZrCommPool> GetCommPool() override { return pool; }
    ZrPtr<IZrPublisher> GetPublisher() override { return publisher; }
    ZrPtr<IZrPage> GetPages() override { return pages; }
    ZrHandle GetMasterPageHandle() override { return master; }
};

// The SOAP answer envelope around an operation's answer element.
inline std::string SoapAnswer(const std::string& AOperation, const std::string& AInner) {
    // AInner goes in unescaped, so the caller passes well-formed XML.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
           AOperation + "Response xmlns=\"urn:tarsk:newsdataservice/\">" + AInner + "</" + AOperation +
           "Response></soap:Body></soap:Envelope>";
}

struct NewsFixture : ::testing::Test {
    testkit::TempDir dir{"news"};
    testkit::HttpServer server;
    ZrPtr<Context> context{new Context};
    ZrPtr<fakes::NewsAddIn> addIn{new fakes::NewsAddIn};
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    std::mutex lock;
    // SOAP answers by operation (the SOAPAction's last part); a missing one answers 500.
    std::map<std::string, std::string> soap;
    // In order of arrival, repeats and operations answered with 500 included.
    std::vector<std::string> operations;

    void SetUp() override {
        core::InitTimeUtilsFormatSettings();
        tools::Configure({dir / "inst", dir / "user"});
        server.on("POST", "/newsservice/newsdataservice.asmx", [this](const testkit::HttpRequest& r) {
            std::string action = r.header("SOAPAction");
            // SOAP 1.1 clients send the action in quotes, which would otherwise end up in the map
            // key.
            action.erase(std::remove(action.begin(), action.end(), '"'), action.end());
            // "urn:x/GetA" gives "GetA". Without a separator npos + 1 wraps to 0 and the whole
            // text is the name.
            const std::string op = action.substr(action.find_last_of(":/") + 1);
            std::lock_guard g(lock);
            operations.push_back(op);
            const auto it = soap.find(op);
            return it == soap.end() ? testkit::httpAnswer(500, "no " + op)
                                    : testkit::httpAnswer(200, SoapAnswer(op, it->second), "text/xml; charset=utf-8");
        });
        server.start();
        // Read after start(), when the server has its port.
        const std::string address = "127.0.0.1:" + std::to_string(server.port());
        context->session->servers.push_back({"NEWSSERVER", address, 1, server.port()});
        context->session->servers.push_back({"MARVEKNEWSSERVER", address, 2, server.port()});
        auto policy = std::make_shared<core::THostPolicy>();
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        context->cache->SetObject("vasko", comm);
        context->pool = zrMake<TZrVaskoComm>(context.get());
        context->pool->SetSession(context->session.get());
        addIn->context = context;
        core::SetNewsAddIn(addIn);
    }
    void TearDown() override {
        // The global goes first, so nothing new reaches the add-in while its context is taken
        // apart. The pool was built on raw context and session pointers and must go before them.
        core::SetNewsAddIn(nullptr);
        addIn->context = nullptr;
        context->pool = nullptr;
        comm->CleanUp();
        // The handler uses lock, soap and operations, which are destroyed before server because
        // they are declared after it, so the server has to stop here.
        server.stop();
        tools::Configure({});
    }
    // A copy taken under the lock, so a caller can compare it while requests still come in.
    std::vector<std::string> Operations() {
        std::lock_guard g(lock);
        return operations;
    }
    // Writes below the installation folder given to tools::Configure and returns the file's path.
    std::filesystem::path Etc(const std::string& AName, const std::string& AText) {
        return dir.write("inst/etc/" + AName, AText);
    }
    std::filesystem::path UserFolder() const { return tools::GetUserPath("u1"); }
};

}  // namespace news::test
