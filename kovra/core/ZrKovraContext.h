#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/httpclient/ZrHTTPClientWrapper.h"

class IZrContext;

// What the economic database takes from its host: server addresses, the
// HTTP client of its web requests, its folders and the help page's address.
namespace kovra {

// Addresses under the session's aliases without a leading "http://" (a
// secured "https://" address keeps its scheme).
std::string GetKovraServerAddress(IZrContext& AContext);
std::string GetKovraPageServerAddress(IZrContext& AContext);
std::string GetKovraNetServerAddress(IZrContext& AContext);

// A client with the user id, the session id and the configured proxy.
std::unique_ptr<core::TZrHTTPClientWrapper> CreateKovraHTTPClient(IZrContext& AContext,
                                                                  core::TZrHTTPClientWrapper::TWorkEvent AOnWork = {});

// Folders, created with their parents: the user's <ASub>, "export" and
// "kovra", and the user's copy of etc/kovra where tree files are cached.
std::filesystem::path GetKovraUserSubFolder(std::string_view AUserId, std::string_view ASub);
std::filesystem::path GetKovraExportFolder(std::string_view AUserId);
std::filesystem::path GetKovraUserFolder(std::string_view AUserId);
std::filesystem::path GetKovraEtcFolder();
// The shipped etc/kovra, read when the user's copy lacks a file.
std::filesystem::path GetKovraInstalledEtcFolder();

// The help page's address (opened by the UI).
std::string KovraHelpPageUrl(IZrContext& AContext, std::string_view APage);

}  // namespace kovra
