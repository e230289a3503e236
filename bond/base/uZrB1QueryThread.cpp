#include "bond/base/uZrB1QueryThread.h"

#include <exception>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Utils.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"

namespace bond::base {

namespace broker = screener::broker;

// --- TZrB1QueryThread --------------------------------------------------------------

TZrB1QueryThread::TZrB1QueryThread(TZrB1ThreadManager& AManager, bool ABackground, TZrB1ThreadType AType,
                                   TZrB1Transport ATransport)
    : TZrB1BaseThread(AManager, ABackground), FThreadType(AType), FClient(std::move(ATransport)) {
    DataSource = kB1DataSourceGrid;
    FClient.Limits = AManager.Settings().Limits;
    // Told to exit, the worker stops its post where the transport can.
    FClient.Stop = &ExitFlag();
}

void TZrB1QueryThread::Send(const std::string& AMessage) const {
    if (OnSendMessage)
        OnSendMessage(AMessage);
}

void TZrB1QueryThread::WriteLog(const std::string& AMessage) const {
    if (Log)
        Log->AddOneLog(AMessage);
}

void TZrB1QueryThread::ReportUIError(const std::string& AError) { Send(Tid() + "UpdateUI Error :" + AError); }

// --- TZrB1DownloadFileThread -------------------------------------------------------

TZrB1DownloadFileThread::TZrB1DownloadFileThread(TZrB1ThreadManager& AManager, bool ABackground,
                                                 TZrB1Transport ATransport)
    : TZrB1QueryThread(AManager, ABackground, cttGridConfig, std::move(ATransport)) {}

std::string TZrB1DownloadFileThread::ConfigCommand(const std::string& AMD5) const {
    const std::string name = ConfigFolder.empty() ? ConfigFileName : ConfigFolder + "." + ConfigFileName;
    return "report name=" + name + " MD5Value=" + AMD5;
}

bool TZrB1DownloadFileThread::Execute() {
    if (!TZrB1QueryThread::Execute())
        return false;
    FRetry = 0;
    const std::filesystem::path file = DataPath / (ConfigFileName + ".zip");
    for (;;) {
        bool ended = false;
        try {
            ended = Attempt(file);
        } catch (const std::exception& e) {
            Send(Tid() + "Download File (" + ConfigFileName + ".zip) Error :" + e.what());
        }
        if (ended || IsExitting())
            return true;
        if (++FRetry > Settings().ConfigRetries)
            return true;
    }
}

bool TZrB1DownloadFileThread::Attempt(const std::filesystem::path& AFile) {
    std::error_code ec;
    const bool cached = std::filesystem::is_regular_file(AFile, ec);
    // The cached configuration shows while the service is asked.
    if (cached)
        Load(AFile);
    const std::string command = ConfigCommand(cached ? GetFileMD5(AFile) : std::string());
    Client().OnSendMessage = OnSendMessage;
    Client().Post(RequestURL, ModuleName, command, Handle(), 0, DataSource);
    if (IsExitting())
        return true;
    if (Client().ResponseStream().empty())
        return false;
    std::string answer, error, content;
    if (!UnzipB1Answer(Client().ResponseStream(), answer, error, Client().Limits))
        throw EReadError(error);
    TZrB1AnswerHeader header;
    if (!ReadB1FileAnswer(answer, header, content, error))
        throw EReadError(error);
    if (!header.Success) {
        Send(Tid() + "Response Data Error : Return Unsuccess.");
        return true;
    }
    // An answer for another request, or the cache is current.
    if (header.Echo != Handle() || !header.Update)
        return true;
    if (IsExitting())
        return true;
    ForceB1Directory(DataPath);
    try {
        // Replaced whole or not at all: a reader never meets half a zip.
        platform::file::writeFileAtomic(AFile, {content});
    } catch (const std::exception& e) {
        WriteLog(Tid() + "Save Grid XML File Error :" + e.what() + " File:" + AFile.string());
    }
    // What arrived is shown even when the cache could not keep it.
    Deliver(content);
    return true;
}

void TZrB1DownloadFileThread::Load(const std::filesystem::path& AFile) {
    const std::optional<std::string> zip = platform::file::readFile(AFile, Settings().MaxCachedConfigBytes);
    if (!zip) {
        WriteLog(Tid() + "Decompress File Error : the file cannot be read File : " + ConfigFileName + ".zip");
        return;
    }
    Deliver(*zip);
}

void TZrB1DownloadFileThread::Deliver(const std::string& AZip) {
    std::string stream, error;
    if (!UnzipB1Answer(AZip, stream, error, Client().Limits)) {
        WriteLog(Tid() + "Decompress File Error : " + error + " File : " + ConfigFileName + ".zip");
        return;
    }
    Synchronize([this, stream = std::move(stream)] {
        if (OnAfterLoad)
            OnAfterLoad(stream);
    });
}

void TZrB1DownloadFileThread::ReportError(const std::string& AError) {
    Send(Tid() + "Download File (" + ConfigFileName + ".zip) Error :" + AError);
}

// --- TZrB1DownloadDataThread -------------------------------------------------------

TZrB1DownloadDataThread::TZrB1DownloadDataThread(TZrB1ThreadManager& AManager, bool ABackground,
                                                 TZrB1Transport ATransport)
    : TZrB1QueryThread(AManager, ABackground, cttData, std::move(ATransport)) {}

void TZrB1DownloadDataThread::SetCommand(const std::string& ACommand) {
    std::lock_guard lock(FStateLock);
    FCommand = ACommand;
}

std::string TZrB1DownloadDataThread::Command() const {
    std::lock_guard lock(FStateLock);
    return FCommand;
}

bool TZrB1DownloadDataThread::TryReload(const std::string& ACommand) {
    std::lock_guard lock(FStateLock);
    if (IsExitting() || FIsPostData)
        return false;
    FCommand = ACommand;
    FReload = true;
    return true;
}

bool TZrB1DownloadDataThread::IsReloadData() const {
    std::lock_guard lock(FStateLock);
    return !IsExitting() && !FIsPostData;
}

bool TZrB1DownloadDataThread::Execute() {
    // However it ends, a later command needs another worker.
    struct TPast {
        TZrB1DownloadDataThread& T;
        ~TPast() {
            std::lock_guard lock(T.FStateLock);
            T.FIsPostData = true;
        }
    } past{*this};
    if (!TZrB1QueryThread::Execute() || !Core().WaitForConfiguration(*this))
        return false;
    for (;;) {
        std::string command;
        {
            std::lock_guard lock(FStateLock);
            FReload = false;
            command = FCommand;
        }
        if (IsExitting())
            return false;
        Client().OnSendMessage = OnSendMessage;
        Client().Post(RequestURL, ModuleName, command, Handle(), 1, DataSource);
        std::lock_guard lock(FStateLock);
        if (!FReload) {
            FIsPostData = true;
            break;
        }
    }
    if (IsExitting())
        return false;
    Client().DecodeToPelmoReport();
    std::shared_ptr<broker::TPelmoResponse> response = Client().TakeResponse();
    Synchronize([this, columns = Client().ColumnNameList(), response] {
        if (OnDecode)
            OnDecode(columns, *response);
        if (!IsExitting() && OnDecodeData)
            OnDecodeData(*this, columns, *response);
    });
    return true;
}

void TZrB1DownloadDataThread::ReportError(const std::string& AError) {
    Send(Tid() + "Loadoad Grid Data (CMD :" + Command() + ") Error :" + AError);
}

// --- TZrB1GridHintThread -----------------------------------------------------------

TZrB1GridHintThread::TZrB1GridHintThread(TZrB1ThreadManager& AManager, bool ABackground, TZrB1Transport ATransport)
    : TZrB1QueryThread(AManager, ABackground, cttGridHint, std::move(ATransport)) {}

void TZrB1GridHintThread::SetZelmCode(const std::string& ACode) {
    std::lock_guard lock(FStateLock);
    FZelmCode = ACode;
}

std::string TZrB1GridHintThread::ZelmCode() const {
    std::lock_guard lock(FStateLock);
    return FZelmCode;
}

bool TZrB1GridHintThread::TryReload(const std::string& ACode) {
    std::lock_guard lock(FStateLock);
    if (IsExitting() || FDone)
        return false;
    FZelmCode = ACode;
    FReLoad = true;
    return true;
}

std::string TZrB1GridHintThread::HintCommand(const std::string& ACode) {
    TZrB1CommandText command("report name=CBA.Hint");
    return command.Add("zelmCode", ACode) ? command.Text() : std::string();
}

bool TZrB1GridHintThread::Execute() {
    if (!TZrB1QueryThread::Execute())
        return false;
    while (!IsExitting()) {
        std::string code;
        {
            std::lock_guard lock(FStateLock);
            FReLoad = false;
            code = FZelmCode;
        }
        const std::string command = HintCommand(code);
        if (!Pause(Settings().HintDelayMs))
            return false;
        // A code that cannot stand in a command has no hint to ask for.
        if (!command.empty()) {
            Client().OnSendMessage = OnSendMessage;
            Client().Post(RequestURL, "CBA", command, Handle(), 1, DataSource);
        }
        {
            std::lock_guard lock(FStateLock);
            if (FReLoad)
                continue;
            FDone = true;
        }
        if (IsExitting())
            return false;
        std::string hint;
        if (!command.empty()) {
            Client().DecodeToPelmoReport();
            const broker::TPelmoReport* report = Client().Response().Report.get();
            if (report && !report->Columns.empty() && !report->Columns[0]->DataValues.empty()) {
                const broker::TPelmoReportColumn& first = *report->Columns[0];
                TZrB1CellValue cell;
                if (NewB1NullCellValue(first.DataType, cell)) {
                    CopyB1CellValue(first.DataValues[0], cell);
                    hint = FormatB1CellValue(first.DataType, &cell, "");
                }
            }
        }
        Synchronize([this, hint] {
            if (OnDecode)
                OnDecode(*this, hint);
        });
        return true;
    }
    return false;
}

void TZrB1GridHintThread::ReportError(const std::string& AError) {
    {
        std::lock_guard lock(FStateLock);
        FDone = true;
    }
    WriteLog("Query Hint Data Error : " + AError);
    Synchronize([this] {
        if (OnDecode)
            OnDecode(*this, std::string());
    });
}

}  // namespace bond::base
