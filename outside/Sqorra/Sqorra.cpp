/*
 * Wraps SQLite connections and prepared statements, turning failed calls into ESqliteError, except
 * in OpenDB, which returns false. A connection comes from OpenDB; Query reads all rows into a data
 * set and frees its statement before returning, while Prepare hands out a statement to be bound,
 * executed and reset in a loop. Transactions belong to the connection, so a batch started on one
 * statement covers everything run on that connection until it ends. The statement remembers
 * whether it began the transaction itself, and only then commits or rolls it back.
 */
#include "outside/Sqorra/Sqorra.h"

#include <sqlite3.h>

#include "platform/text/Text.h"

namespace sqorra {

namespace {

// The message is the connection's latest error, so call this before anything else on the
// connection can replace it.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw ESqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

bool isIdentifier(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

}  // namespace

int ISqliteDataSet::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (platform::text::asciiCompareNoCase(FNames[i], name) == 0)
            return static_cast<int>(i);
    return -1;
}

// A negative index becomes a huge size_t in the cast, so at() refuses it like one past the end.
const std::string& ISqliteDataSet::Value(int row, int col) const {
    return FRows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

bool OpenDB(const std::string& fileName, std::shared_ptr<ISqliteDataBase>& out) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use it at the
    // same time.
    if (sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        // The caller's pointer is left as it was.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, ISqliteDataBase::kDefaultBusyTimeoutMs);
    out.reset(new ISqliteDataBase(db));
    return true;
}

ISqliteDataBase::~ISqliteDataBase() { sqlite3_close_v2(FDb); }

void ISqliteDataBase::ExecSQL(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied first, because err is SQLite's memory and is freed before the throw.
        const std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw ESqliteError(msg);
    }
}

std::shared_ptr<ISqliteDataSet> ISqliteDataBase::Query(const std::string& sql) { return Query(sql, {}); }

std::shared_ptr<ISqliteDataSet> ISqliteDataBase::Query(const std::string& sql, std::span<const std::string> params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        fail(FDb, "prepare");
    auto set = std::make_shared<ISqliteDataSet>();
    if (!stmt)  // a text of only blanks or comments
        return set;
    // With no values given the count is not checked, and parameters in the text then read as NULL.
    if (!params.empty() && static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt)) {
        sqlite3_finalize(stmt);
        throw ESqliteError("sqlite query: " + std::to_string(params.size()) + " values for " +
                           std::to_string(sqlite3_bind_parameter_count(stmt)) + " parameters");
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        if (sqlite3_bind_text(stmt, static_cast<int>(i) + 1, params[i].data(), static_cast<int>(params[i].size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(FDb, "bind " + std::to_string(i + 1));
        }
    const int cols = sqlite3_column_count(stmt);
    for (int i = 0; i < cols; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        set->FNames.emplace_back(name ? name : "");
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        row.reserve(static_cast<std::size_t>(cols));
        for (int i = 0; i < cols; ++i) {
            // The text is fetched before its byte count, since the conversion to text can change
            // the length. NULL gives a null pointer and 0 bytes, hence an empty string; the
            // explicit length also keeps zero bytes inside a value.
            const auto* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        }
        set->FRows.push_back(std::move(row));
    }
    // Finalized before the result is checked, so a failed query leaks no statement; rc still holds
    // the outcome of the last step.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(FDb, "query");
    return set;
}

std::unique_ptr<ISqliteStatement> ISqliteDataBase::Prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // Unlike Query, a text of only blanks or comments is an error here, as there would be no
    // statement to run.
    if (sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        fail(FDb, "prepare");
    }
    return std::unique_ptr<ISqliteStatement>(new ISqliteStatement(FDb, stmt));
}

void ISqliteDataBase::CreateIndex(const std::string& table, const std::string& column) {
    // The names become part of the statement text, so only plain identifiers pass.
    if (!isIdentifier(table) || !isIdentifier(column))
        throw ESqliteError("invalid index name: " + table + "." + column);
    ExecSQL("CREATE INDEX IF NOT EXISTS IDX_" + table + "_" + column + " ON " + table + " (" + column + ");");
}

// IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not at
// the first change.
void ISqliteDataBase::BeginTransaction() { ExecSQL("BEGIN IMMEDIATE;"); }
void ISqliteDataBase::Commit() { ExecSQL("COMMIT;"); }
// Does nothing outside a transaction, where SQLite would report an error.
void ISqliteDataBase::Rollback() {
    if (InTransaction())
        ExecSQL("ROLLBACK;");
}
bool ISqliteDataBase::InTransaction() const { return sqlite3_get_autocommit(FDb) == 0; }

// The statement goes first, so it is no longer running when the rollback comes. Autocommit is
// asked again because some errors make SQLite roll back by itself. The result is ignored, as a
// destructor must not throw.
ISqliteStatement::~ISqliteStatement() {
    sqlite3_finalize(FStmt);
    if (FOwnsBatch && sqlite3_get_autocommit(FDb) == 0)
        sqlite3_exec(FDb, "ROLLBACK;", nullptr, nullptr, nullptr);
}

int ISqliteStatement::ParamCount() const { return sqlite3_bind_parameter_count(FStmt); }

void ISqliteStatement::BindText(int index, std::string_view value) {
    if (sqlite3_bind_text(FStmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(FDb, "bind " + std::to_string(index));
}

void ISqliteStatement::BindTextInPlace(int index, std::string_view value) {
    if (sqlite3_bind_text(FStmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC) != SQLITE_OK)
        fail(FDb, "bind " + std::to_string(index));
}

// sqlite3_reset alone keeps the bound values, so they are cleared separately.
void ISqliteStatement::Reset() {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
}

void ISqliteStatement::ResetKeepingBindings() { sqlite3_reset(FStmt); }

// Rows are stepped over and dropped. After success the statement is not reset, so call Reset or
// ResetKeepingBindings before binding again. On failure the message is copied before the reset.
void ISqliteStatement::Execute() {
    int rc;
    while ((rc = sqlite3_step(FStmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        const std::string msg = sqlite3_errmsg(FDb);
        sqlite3_reset(FStmt);
        throw ESqliteError("execute: " + msg);
    }
}

// Inside an open transaction this begins nothing and FOwnsBatch stays as it is, so BatchEnd leaves
// the caller's transaction open.
void ISqliteStatement::BatchStart() {
    if (sqlite3_get_autocommit(FDb) != 0) {
        if (sqlite3_exec(FDb, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(FDb, "begin");
        FOwnsBatch = true;
    }
}

void ISqliteStatement::BatchEnd() {
    if (FOwnsBatch) {
        FOwnsBatch = false;
        if (sqlite3_exec(FDb, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(FDb, "commit");
    }
}

}  // namespace sqorra
