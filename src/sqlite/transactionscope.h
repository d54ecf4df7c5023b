// One transaction of a connection for the life of a scope: begun when the scope opens, rolled
// back when it is left by an exception before Commit, so that no failure leaves one open.
#pragma once

namespace osmir {

class TSQLiteDatabase;

class TTransactionScope {
public:
    // Begins the transaction; a failure to begin throws and leaves nothing to roll back.
    explicit TTransactionScope(TSQLiteDatabase& database);
    // Rolls back unless committed; a failing rollback is not reported, the cause already is.
    ~TTransactionScope();
    TTransactionScope(const TTransactionScope&) = delete;
    TTransactionScope& operator=(const TTransactionScope&) = delete;

    void Commit();

private:
    TSQLiteDatabase& database_;
    bool open_ = true;
};

} // namespace osmir
