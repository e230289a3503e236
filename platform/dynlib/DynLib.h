#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// what() is the text the callers show: cant load DLL: "NAME" or
// cant find func address: "NAME", NAME as the caller gave it. detail() holds
// the loader's own message for logs.
class DynLibError : public std::runtime_error {
public:
    DynLibError(const std::string& what, std::string detail) : std::runtime_error(what), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// A shared library loaded by absolute path, unloaded when the object goes.
// A Windows name "X.dll" (any case) stands for "libX.so"; the file is looked
// up ignoring case, in the program's folder unless a folder is given. A
// library that exports "XSetAffinityReport" is handed this image's report
// at load (platform/thread/AffinityHandOver.h).
class DynLib {
public:
    DynLib() = default;
    // Throws DynLibError.
    explicit DynLib(std::string_view name, const std::filesystem::path& folder = {});
    ~DynLib();
    DynLib(DynLib&& other) noexcept;
    DynLib& operator=(DynLib&& other) noexcept;
    DynLib(const DynLib&) = delete;
    DynLib& operator=(const DynLib&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    // The address of an exported symbol; throws DynLibError when missing.
    void* symbol(std::string_view name) const;
    // nullptr when missing.
    void* findSymbol(std::string_view name) const noexcept;
    template <class F>
    F function(std::string_view name) const {
        return reinterpret_cast<F>(symbol(name));
    }

private:
    void* handle_ = nullptr;
    std::filesystem::path path_;
};

// The folder of the loaded file (the program or a shared library) that
// holds `address`, so a library finds the files installed beside itself;
// empty when no loaded file holds it.
std::filesystem::path folderOfAddress(const void* address);

// "Tavro.dll" / "TAVRO.DLL" -> "libTavro.so" / "libTAVRO.so"; other names
// unchanged.
std::string sharedLibraryFileName(std::string_view name);

}  // namespace platform
