#pragma once

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/uZrHQSecOBServer.h"
#include "tavroint/include/ITavro.h"

#include <cstdint>
#include <string>
#include <vector>

// The rows of the raw market-data recorder: per code an observer of a fixed
// field set attached to the interface object while recording, with since
// when and for how long. The form shows them; this model decides. Main
// thread only.
namespace quotedata {

class TTavroDataRecModel {
public:
    struct TRow {
        std::string Code;
        TDateTime StartTime = 0;
        TDateTime RefreshTime = 0;
        std::string Duration;
        bool Recording = false;
        ZrPtr<TZrHQSecObServer> Observer;
    };

    // The 84 fields subscribed for every code.
    static const std::vector<std::int32_t>& RecordedFields();
    // "%d时%d分%d秒" of the whole seconds between two date-times.
    static std::string DurationText(TDateTime AStart, TDateTime AEnd);

    // Without an interface object nothing is ever attached.
    explicit TTavroDataRecModel(ITavro* ATavro) : FTavro(ATavro) {}
    ~TTavroDataRecModel();
    TTavroDataRecModel(const TTavroDataRecModel&) = delete;
    TTavroDataRecModel& operator=(const TTavroDataRecModel&) = delete;

    bool HasTavro() const {
        FThread.check();
        return FTavro != nullptr;
    }
    // The row of the code: an existing row of exactly this code, or a new
    // recording one; -1 for an empty code or without an interface object.
    std::int32_t AddRecCode(const std::string& AZelmCode, TDateTime ANow);
    void Start(std::int32_t ARow, TDateTime ANow);
    void Stop(std::int32_t ARow);
    void Toggle(std::int32_t ARow, TDateTime ANow);
    // Stops the row, then removes it.
    void Delete(std::int32_t ARow);
    // The timer: every recording row's last refresh becomes now.
    void Tick(TDateTime ANow);
    // Stops every recording row (the form closing).
    void StopAll();
    const std::vector<TRow>& Rows() const {
        FThread.check();
        return FRows;
    }

private:
    bool Valid(std::int32_t ARow) const {
        FThread.check();
        return ARow >= 0 && static_cast<std::size_t>(ARow) < FRows.size();
    }

    ZrPtr<ITavro> FTavro;
    std::vector<TRow> FRows;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
