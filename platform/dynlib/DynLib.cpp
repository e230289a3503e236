#include "platform/dynlib/DynLib.h"

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/thread/AffinityHandOver.h"

#include <dlfcn.h>

#include <utility>

namespace platform {
namespace {

std::string loaderError() {
    const char* e = ::dlerror();
    return e ? e : "unknown error";
}

}  // namespace

std::string sharedLibraryFileName(std::string_view name) {
    if (name.size() > 4 && text::asciiEqualNoCase(name.substr(name.size() - 4), ".dll"))
        return "lib" + std::string(name.substr(0, name.size() - 4)) + ".so";
    return std::string(name);
}

std::filesystem::path folderOfAddress(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    return std::filesystem::absolute(info.dli_fname).parent_path();
}

DynLib::DynLib(std::string_view name, const std::filesystem::path& folder) {
    const std::string what = "cant load DLL: \"" + std::string(name) + "\"";
    std::filesystem::path rel = paths::fromWindowsPath(name);
    std::filesystem::path file = rel.parent_path() / sharedLibraryFileName(rel.filename().string());
    std::filesystem::path full = file.is_absolute() ? file : (folder.empty() ? paths::binDir() : folder) / file;
    auto found = paths::findNoCase(full);
    if (!found)
        throw DynLibError(what, full.string() + ": no such file");
    handle_ = ::dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw DynLibError(what, loaderError());
    path_ = *found;
    // The library's thread checks report where this image's do.
    if (const std::string handOver = affinityHandOverName(path_.filename().string()); !handOver.empty())
        if (void* set = ::dlsym(handle_, handOver.c_str()))
            reinterpret_cast<void (*)(AffinityReport)>(set)(affinityReportOfThisImage());
}

DynLib::~DynLib() {
    if (handle_)
        ::dlclose(handle_);
}

DynLib::DynLib(DynLib&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

DynLib& DynLib::operator=(DynLib&& other) noexcept {
    if (this != &other) {
        if (handle_)
            ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

void* DynLib::findSymbol(std::string_view name) const noexcept {
    if (!handle_)
        return nullptr;
    return ::dlsym(handle_, std::string(name).c_str());
}

void* DynLib::symbol(std::string_view name) const {
    void* p = findSymbol(name);
    if (!p)
        throw DynLibError("cant find func address: \"" + std::string(name) + "\"",
                          handle_ ? loaderError() : "library not loaded");
    return p;
}

}  // namespace platform
