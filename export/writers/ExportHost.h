#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// What the Qt-free export writers ask of the program: message boxes and
// opening a finished file in the user's spreadsheet application. The
// program's UI implements it and sets it once at start-up; tests answer it.
namespace exportwriters {

enum class TMsgIcon : std::uint8_t { Information, Question, Error };
enum class TMsgButtons : std::uint8_t { Ok, YesNo };
enum class TMsgResult : std::uint8_t { Ok, Yes, No };

class IExportHost {
public:
    // A modal message box; an empty caption stands for the application's
    // title. The answer is the button pressed.
    virtual TMsgResult MessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                                  TMsgButtons AButtons) = 0;
    // Opens a document with the desktop's application for it.
    virtual void OpenDocument(const std::filesystem::path& AFile) = 0;

protected:
    ~IExportHost() = default;
};

// The host that writers take when none is given: the one set here, else a
// silent one that answers every question "no" (so nothing is written that
// nobody agreed to) and opens nothing. Main thread only: the host is set and
// taken on the thread that started the program, which ExportHost and
// SetExportHost check (platform::ThreadAffinity).
IExportHost& ExportHost();
// nullptr restores the silent host; the host must outlive its use.
void SetExportHost(IExportHost* AHost);

}  // namespace exportwriters
