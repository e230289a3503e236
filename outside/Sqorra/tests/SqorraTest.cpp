/*
 * Runs the SQLite wrapper against real database files in a temporary folder. The cases cover data
 * sets read from queries, values bound as parameters, and batches that commit or roll back as a
 * whole. A second connection to the same file shows what has been committed, and a path that
 * cannot be opened must leave the caller's pointer empty.
 */
#include <gtest/gtest.h>

#include "outside/Sqorra/Sqorra.h"
#include "testkit/TempDir.h"

using namespace sqorra;

namespace {

struct SqorraFixture : ::testing::Test {
    // Declared before db so that it is destroyed after it: the connection closes before the folder
    // goes.
    testkit::TempDir dir{"sqorra"};
    std::shared_ptr<ISqliteDataBase> db;
    void SetUp() override { ASSERT_TRUE(OpenDB((dir / "db").string(), db)); }
};

TEST_F(SqorraFixture, RunsSeveralStatementsAndQueries) {
    db->ExecSQL(
        "CREATE TABLE T (A TEXT, B TEXT,PRIMARY KEY(A));CREATE VIEW V AS SELECT A AS X, B AS Y FROM T ;"
        "INSERT INTO T VALUES('1', NULL);");
    auto set = db->Query("SELECT * FROM V");
    ASSERT_EQ(set->RowCount(), 1);
    ASSERT_EQ(set->ColCount(), 2);
    EXPECT_EQ(set->ColumnName(1), "Y");
    EXPECT_EQ(set->ColumnIndex("x"), 0);
    EXPECT_EQ(set->ColumnIndex("Z"), -1);
    EXPECT_EQ(set->Value(0, 0), "1");
    EXPECT_EQ(set->Value(0, 1), "");
    EXPECT_THROW(set->Value(1, 0), std::out_of_range);
    EXPECT_THROW(db->Query("SELECT * FROM NOPE"), ESqliteError);
    EXPECT_THROW(db->ExecSQL("CREATE TABLE T (A TEXT);"), ESqliteError);
    db->CreateIndex("T", "B");
    EXPECT_EQ(db->Query("SELECT name FROM sqlite_master WHERE type='index' AND name='IDX_T_B'")->RowCount(), 1);
    EXPECT_THROW(db->CreateIndex("T", "B); DROP TABLE T; --"), ESqliteError);
}

TEST_F(SqorraFixture, QueryValuesAreBoundNeverPasted) {
    db->ExecSQL("CREATE TABLE T (NAME TEXT, N TEXT); INSERT INTO T VALUES('O''Neil', '1'), ('x', '2');");
    const std::string quoted[] = {"O'Neil"};
    // The bound value has one quote where the SQL literal above needs two, as binding involves no
    // SQL quoting.
    auto set = db->Query("SELECT N FROM T WHERE NAME = $NAME;", quoted);
    ASSERT_EQ(set->RowCount(), 1);
    EXPECT_EQ(set->Value(0, 0), "1");
    // Pasted into the text this would match every row; bound, it is compared as one odd name and
    // matches none.
    const std::string hostile[] = {"x' OR '1'='1"};
    EXPECT_EQ(db->Query("SELECT N FROM T WHERE NAME = ?;", hostile)->RowCount(), 0);
    const std::string two[] = {"a", "b"};
    EXPECT_THROW(db->Query("SELECT N FROM T WHERE NAME = ?;", two), ESqliteError);
}

TEST_F(SqorraFixture, BatchOfBoundStatementsIsOneTransaction) {
    db->ExecSQL("CREATE TABLE T (A TEXT, B TEXT, PRIMARY KEY(A));");
    {
        auto st = db->Prepare("INSERT INTO T VALUES($A, $B);");
        EXPECT_EQ(st->ParamCount(), 2);
        st->BatchStart();
        for (int i = 0; i < 3; ++i) {
            // A statement that has run must be reset before it can be bound again; in the first
            // round this changes nothing.
            st->Reset();
            st->BindText(1, std::to_string(i));
            st->BindText(2, "it's; DROP TABLE T");  // bound values are only values
            st->Execute();
        }
        st->BatchEnd();
    }
    EXPECT_EQ(db->Query("SELECT * FROM T")->RowCount(), 3);
    EXPECT_EQ(db->Query("SELECT B FROM T")->Value(0, 0), "it's; DROP TABLE T");

    // A batch left unfinished (the statement freed inside it) rolls back.
    {
        auto st = db->Prepare("INSERT INTO T VALUES($A, $B);");
        st->BatchStart();
        st->BindText(1, "9");
        // This insert succeeds, yet row 9 must vanish with the batch: the later failure leaves
        // BatchEnd uncalled, and the count below stays at 3.
        st->Execute();
        st->Reset();
        st->BindText(1, "0");  // a duplicate key
        EXPECT_THROW(st->Execute(), ESqliteError);
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->Query("SELECT * FROM T")->RowCount(), 3);

    // A second connection sees only committed rows.
    std::shared_ptr<ISqliteDataBase> other;
    ASSERT_TRUE(OpenDB((dir / "db").string(), other));
    db->BeginTransaction();
    db->ExecSQL("DELETE FROM T");
    EXPECT_EQ(other->Query("SELECT * FROM T")->RowCount(), 3);
    db->Rollback();
    EXPECT_EQ(db->Query("SELECT * FROM T")->RowCount(), 3);
}

// Texts bound in place from buffers reused row after row: each row keeps
// the text its buffer held when it ran, long ones (past a string's own
// buffer) included.
TEST_F(SqorraFixture, TextsBoundInPlaceKeepEachRowsValue) {
    db->ExecSQL("CREATE TABLE T (A TEXT, B TEXT);");
    auto st = db->Prepare("INSERT INTO T VALUES($A, $B);");
    std::string a, b;
    st->BatchStart();
    for (int row = 0; row < 3; ++row) {
        // The reset comes before a and b change, because the statement still refers to their
        // buffers until then.
        st->ResetKeepingBindings();
        a = "row " + std::to_string(row);
        // Gives 40 times x, 41 times y and 42 times z, so a row that picked up another row's text
        // would differ in both length and letter.
        b = std::string(40 + row, static_cast<char>('x' + row));
        st->BindTextInPlace(1, a);
        st->BindTextInPlace(2, b);
        st->Execute();
    }
    st->BatchEnd();
    // Sorted, because the checks below match rows by position.
    auto set = db->Query("SELECT A, B FROM T ORDER BY A");
    ASSERT_EQ(set->RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(set->Value(row, 0), "row " + std::to_string(row));
        EXPECT_EQ(set->Value(row, 1), std::string(40 + row, static_cast<char>('x' + row)));
    }
}

TEST(Sqorra, UnopenableFileFails) {
    std::shared_ptr<ISqliteDataBase> db;
    // SQLite can create a missing file but not the missing folders above it.
    EXPECT_FALSE(OpenDB("/nonexistent-folder/x/y.db", db));
    EXPECT_FALSE(db);
}

}  // namespace
