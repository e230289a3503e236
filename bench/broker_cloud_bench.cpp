// Decoding a data broker report of 20,000 rows and 20 columns, and importing
// it into the cloud store's SQLite table (target: 100,000 rows per second or
// more: x_target below 1). The same-run baselines: the decode alone, and the
// raw store's work for the same rows (x_raw: the import's time over it,
// target 1.5 or less): SQLite's own calls replacing the table's rows by the
// same texts, prepared once, in one transaction, on a connection opened
// for it, the texts made beforehand. All are timed on the wall clock: the
// import waits on the file system (journal, sync), which the process's CPU
// time leaves out, and the user waits for all of it. The CPU column beside
// stays as the figure the benchmark gave before.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/BenchTargets.h"
#include "outside/Sqorra/Sqorra.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "screener/broker/PelmoResponse.h"

namespace {

constexpr int kRows = 20000;
constexpr int kCols = 20;

std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Version 3, named columns: 5 texts, 5 integers, 5 doubles, 5 dates.
const std::string& answer() {
    static const std::string bytes = [] {
        std::string r = i32(3) + i32(kRows) + i32(kCols);
        const char types[4] = {1, 5, 9, 10};
        for (int c = 0; c < kCols; ++c) {
            const std::string name = "C" + std::to_string(c);
            r += i32(static_cast<std::int32_t>(name.size())) + name + types[c / 5];
        }
        r += '\x0F';
        for (int row = 0; row < kRows; ++row)
            for (int c = 0; c < kCols; ++c) {
                switch (c / 5) {
                    case 0: {
                        const std::string s = "60" + std::to_string(100000 + row);
                        r += i32(static_cast<std::int32_t>(s.size())) + s;
                        break;
                    }
                    case 1:
                        r += i32(row * 7 + c);
                        break;
                    case 2: {
                        const double d = row * 1.25 + c;
                        r.append(reinterpret_cast<const char*>(&d), 8);
                        break;
                    }
                    default: {
                        const std::uint16_t day = static_cast<std::uint16_t>(45000 + row % 300);
                        r.append(reinterpret_cast<const char*>(&day), 2);
                    }
                }
            }
        std::string h = std::string("\x01\x00\x00\x00\x01\x00", 6) + i32(static_cast<std::int32_t>(r.size()));
        return h + r;
    }();
    return bytes;
}

void BM_DecodeReport(benchmark::State& state) {
    const std::string& bytes = answer();
    for (auto _ : state) {
        screener::broker::TPelmoResponse response;
        response.Deserialize(bytes);
        if (!response.Report || response.Report->RecCount() != kRows)
            throw std::runtime_error("report not decoded");
        benchmark::DoNotOptimize(response.Report.get());
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAndImport(benchmark::State& state) {
    const std::filesystem::path db = bench::RunFolder("broker-cloud") / "cloud";
    quotedata::cloud::TCloudRequestItem table;
    table.FTableName = "T";
    std::string cols, values;
    for (int c = 0; c < kCols; ++c) {
        cols += (c ? ", C" : "C") + std::to_string(c) + " TEXT";
        values += (c ? ", $C" : "$C") + std::to_string(c);
    }
    table.FInsertQuery = "INSERT INTO T VALUES(" + values + ");";
    {
        std::shared_ptr<sqorra::ISqliteDataBase> conn;
        if (!sqorra::OpenDB(db.string(), conn))
            throw std::runtime_error("cannot open the store");
        conn->ExecSQL("CREATE TABLE IF NOT EXISTS T (" + cols + ");");
    }
    auto import = [&] {
        std::string error;
        if (!quotedata::cloud::RunCloudImport(db, table, nullptr, answer(), 1u << 30, error))
            throw std::runtime_error("import failed: " + error);
    };
    // Every row in the table, the last row's values right.
    auto check = [&] {
        std::shared_ptr<sqorra::ISqliteDataBase> conn;
        sqorra::OpenDB(db.string(), conn);
        auto last = conn->Query("SELECT COUNT(*), MAX(C0), MAX(CAST(C5 AS INTEGER)) FROM T");
        if (last->Value(0, 0) != std::to_string(kRows) ||
            last->Value(0, 1) != "60" + std::to_string(100000 + kRows - 1) ||
            last->Value(0, 2) != std::to_string((kRows - 1) * 7 + 5))
            throw std::runtime_error("rows not imported");
    };
    import();
    check();
    // The same run's baseline: the decode alone, the part of the import
    // that touches no store.
    const double decodeMs = bench::MedianMs(3, [] {
        screener::broker::TPelmoResponse response;
        response.Deserialize(answer());
        benchmark::DoNotOptimize(response.Report.get());
    });
    // The raw store's insert of the same rows: the texts the import binds.
    std::vector<std::string> texts;
    {
        screener::broker::TPelmoResponse response;
        response.Deserialize(answer());
        for (int row = 0; row < kRows; ++row)
            for (int c = 0; c < kCols; ++c)
                texts.push_back(quotedata::cloud::CloudColumnValueToText(*response.Report, row, c));
    }
    auto raw = [&] {
        sqlite3* conn = nullptr;
        sqlite3_stmt* insert = nullptr;
        bool ok = sqlite3_open_v2(db.string().c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(conn, "BEGIN IMMEDIATE; DELETE FROM T;", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(conn, table.FInsertQuery.c_str(), -1, &insert, nullptr) == SQLITE_OK;
        for (int row = 0; ok && row < kRows; ++row) {
            sqlite3_reset(insert);
            for (int c = 0; c < kCols; ++c) {
                const std::string& t = texts[static_cast<std::size_t>(row * kCols + c)];
                sqlite3_bind_text(insert, c + 1, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
            ok = sqlite3_step(insert) == SQLITE_DONE;
        }
        sqlite3_finalize(insert);
        ok = ok && sqlite3_exec(conn, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(conn);
        if (!ok)
            throw std::runtime_error("the raw store's insert failed");
    };
    // Each in turn in every iteration, so both see the same machine.
    bench::Timed timed, rawTimed;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        import();
        const auto stop = std::chrono::steady_clock::now();
        timed.Total += stop - start;
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        rawTimed(raw);
    }
    state.counters["raw_ms"] = rawTimed.MsPerIteration(state);
    state.counters["x_raw"] = timed.MsPerIteration(state) / rawTimed.MsPerIteration(state);
    // The raw inserts replaced the table with the same rows: the last import's
    // rows are checked by running it once more.
    import();
    check();
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    // 100,000 rows a second is a 20,000-row import in 200 ms.
    bench::Report(state, timed.MsPerIteration(state), kRows / 100.0, decodeMs);
}
BENCHMARK(BM_DecodeAndImport)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
