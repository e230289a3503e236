/*
 * Holds the program's login: one guarded instance per installation, and the user, principal and
 * session that the session library hands out. The constructor runs the library's Init, DoLogin
 * asks it to log in and collects the objects, and the destructor drops them before UnInit.
 * Separately, IsValidInstance takes a file lock in the user's runtime folder; a login of one id
 * family gives it up early, otherwise the destructor closes it.
 */
#include "core/auth/ZrAuthImpl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/contracts/IConfiguration.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/Tools.h"
#include "platform/dynlib/DynLib.h"
#include "platform/text/Text.h"

TZrSessionExports TZrSessionExports::From(const platform::DynLib& L) {
    TZrSessionExports e;
    e.Init = L.function<void (*)(IZrContext*)>("Init");
    e.Login = L.function<std::uint8_t (*)(std::uint8_t)>("Login");
    e.GetUser = L.function<void (*)(IZrUser**)>("GetUser");
    e.GetPrincipal = L.function<void (*)(IZrPrincipal**)>("GetPrincipal");
    e.GetSession = L.function<void (*)(IZrSession**)>("GetSession");
    e.UnInit = L.function<void (*)()>("UnInit");
    return e;
}

std::filesystem::path core::ZrUserRuntimeDir() {
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        return x;
    std::filesystem::path dir = "/tmp/tarsk-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw Exception("Cannot create \"" + dir.string() + "\"");
    struct stat st {};
    // lstat does not follow links, so a symbolic link under this name fails the directory test.
    // The mask refuses any group or other permission: mode 0750 leaves 050 and throws.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        throw Exception("Unsafe runtime folder \"" + dir.string() + "\"");
    return dir;
}

namespace {
std::unique_ptr<TZrAuthCenter>& authImplInstance() {
    static std::unique_ptr<TZrAuthCenter> p;
    return p;
}
}  // namespace

TZrAuthCenter::TZrAuthCenter(IZrContext* AContext, const TZrSessionExports& ASession)
    : FContext(AContext), FExports(ASession) {
    if (FContext) {
        std::string locale;
        if (ZrPtr<IZrConfiguration> config = FContext->GetConfiguration())
            locale = config->GetLocale();
        tools::SetModuleLocale(tools::GetBinPath() + kSessionLibraryName, locale);
    }
    if (FExports.Init)
        FExports.Init(FContext.get());
}

TZrAuthCenter::~TZrAuthCenter() {
    ReleaseInstanceLock();
    // The objects came from the session library, so their references must go while it is still
    // initialised.
    FUser = nullptr;
    FPrincipal = nullptr;
    FSession = nullptr;
    if (FExports.UnInit)
        FExports.UnInit();
}

TZrAuthCenter* TZrAuthCenter::InitInstance(IZrContext* AContext, const TZrSessionExports& ASession) {
    if (!authImplInstance())
        authImplInstance() = std::make_unique<TZrAuthCenter>(AContext, ASession);
    return authImplInstance().get();
}

void TZrAuthCenter::FreeInstance() { authImplInstance().reset(); }

bool TZrAuthCenter::IsValidInstance() {
    FThread.check();
    if (FChecked)
        return FIsValidInstance;
    // Set before the attempt, so a failure is remembered too and later calls do not try again.
    FChecked = true;
    std::filesystem::path file;
    try {
        file = core::ZrUserRuntimeDir() / (tools::GetInstanceMutexName() + ".lock");
    } catch (const std::exception&) {
        return FIsValidInstance = false;
    }
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return FIsValidInstance = false;
    // The lock belongs to this opening of the file, so a second centre is refused even within the
    // same process. LOCK_NB makes the refusal immediate instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return FIsValidInstance = false;
    }
    FLockFd = fd;
    return FIsValidInstance = true;
}

// Leaves FIsValidInstance as it was, so IsValidInstance keeps answering true after a release.
void TZrAuthCenter::ReleaseInstanceLock() {
    if (FLockFd >= 0) {
        close(FLockFd);
        FLockFd = -1;
    }
}

TZrLoginStatus TZrAuthCenter::DoLogin(bool AIsAutoLogin) {
    FThread.check();
    if (!FExports.Login)
        return lsFailed;
    auto status = static_cast<TZrLoginStatus>(FExports.Login(AIsAutoLogin ? 1 : 0));
    // A refused login returns before any field changes, so what an earlier login stored stays.
    if (status != lsSuccess)
        return status;
    ZrPtr<IZrUser> user;
    if (FExports.GetUser)
        FExports.GetUser(user.put());
    FUser = user;
    // Users of this id family may run several instances at once.
    if (FUser) {
        std::string id = FUser->GetUserID();
        // The id must go beyond the prefix: "w08abc" releases the lock, while "W08" alone, with 3
        // characters, keeps it.
        if (id.size() > 3 && platform::text::asciiEqualNoCase(std::string_view(id).substr(0, 3), "W08"))
            ReleaseInstanceLock();
    }
    if (FExports.GetPrincipal)
        FExports.GetPrincipal(FPrincipal.put());
    if (FExports.GetSession)
        FExports.GetSession(FSession.put());
    return lsSuccess;
}

bool TZrAuthCenter::InSession() const { return FSession && !FSession->GetSessionID().empty(); }
