#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Stand-in for the outside SQLite wrapper library: a database connection
// that runs statement texts, queries into data sets held in memory, indexes,
// prepared statements with "$name" parameters bound by 1-based position, and
// batches of executions as one transaction. Values are texts (UTF-8).
namespace sqorra {

class ESqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rows of one query, read whole; cells of SQL NULL read as empty text.
class ISqliteDataSet {
public:
    int RowCount() const { return static_cast<int>(FRows.size()); }
    int ColCount() const { return static_cast<int>(FNames.size()); }
    const std::string& ColumnName(int ACol) const { return FNames.at(static_cast<std::size_t>(ACol)); }
    // The column of that name (ASCII case ignored), -1 when there is none.
    int ColumnIndex(std::string_view AName) const;
    // Throws std::out_of_range outside the rows or columns.
    const std::string& Value(int ARow, int ACol) const;

private:
    friend class ISqliteDataBase;
    std::vector<std::string> FNames;
    std::vector<std::vector<std::string>> FRows;
};

class ISqliteStatement;

class ISqliteDataBase {
public:
    ~ISqliteDataBase();
    ISqliteDataBase(const ISqliteDataBase&) = delete;
    ISqliteDataBase& operator=(const ISqliteDataBase&) = delete;

    // Runs every statement of the text in order; throws ESqliteError at the
    // first that fails (those before it stay done).
    void ExecSQL(const std::string& ASQL);
    // Runs one query; its rows become a data set. Statements that return no
    // rows give an empty one.
    std::shared_ptr<ISqliteDataSet> Query(const std::string& ASQL);
    // The same with the statement's "$name" (or "?") parameters bound, by
    // position, to these texts: values never become part of the statement.
    // Throws ESqliteError when some are given and their count differs from
    // the statement's.
    std::shared_ptr<ISqliteDataSet> Query(const std::string& ASQL, std::span<const std::string> AParams);
    // A prepared statement of one SQL text; throws ESqliteError.
    std::unique_ptr<ISqliteStatement> Prepare(const std::string& ASQL);
    // "CREATE INDEX IF NOT EXISTS" on one column of a table; names must be
    // plain identifiers (letters, digits, '_').
    void CreateIndex(const std::string& ATable, const std::string& AColumn);

    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // How long a statement waits for another connection's lock.
    static constexpr int kDefaultBusyTimeoutMs = 5000;

private:
    friend bool OpenDB(const std::string&, std::shared_ptr<ISqliteDataBase>&);
    explicit ISqliteDataBase(sqlite3* db) : FDb(db) {}
    sqlite3* FDb;
};

class ISqliteStatement {
public:
    ~ISqliteStatement();
    ISqliteStatement(const ISqliteStatement&) = delete;
    ISqliteStatement& operator=(const ISqliteStatement&) = delete;

    int ParamCount() const;
    // Binds parameter AIndex (1-based) to a text; throws ESqliteError.
    void BindText(int AIndex, std::string_view AValue);
    // Binds the text where it lies, without a copy: it must stay unchanged
    // until the statement has run and been reset or bound anew.
    void BindTextInPlace(int AIndex, std::string_view AValue);
    // Ready to run again, every parameter NULL.
    void Reset();
    // Ready to run again, the parameters keeping their values: for a loop
    // that binds the same parameters anew every time (their storage is
    // reused instead of freed and taken again).
    void ResetKeepingBindings();
    // Runs the statement to its end; throws ESqliteError.
    void Execute();
    // A batch of executions runs in one transaction (unless the caller
    // opened one): BatchEnd commits it, a statement freed inside a batch
    // rolls it back.
    void BatchStart();
    void BatchEnd();

private:
    friend class ISqliteDataBase;
    ISqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : FDb(db), FStmt(stmt) {}
    sqlite3* FDb;
    sqlite3_stmt* FStmt;
    bool FOwnsBatch = false;
};

// Opens (creating when missing) the database file; false on failure.
bool OpenDB(const std::string& AFileName, std::shared_ptr<ISqliteDataBase>& ADataBase);

}  // namespace sqorra
