// Keeps the SQLite library initialised while a connection uses it.
#include "sqlite/sqlitelibraryuse.h"

#include <sqlite3.h>

namespace osmir {

namespace {

// Created by the first use, so it is destroyed after every connection with static storage
// duration. A failed initialisation is not reported here: opening the connection retries it and
// reports the failure.
class Library {
public:
    Library() : initialised_(sqlite3_initialize() == SQLITE_OK) {}
    ~Library() {
        if (initialised_ && uses == 0) {
            sqlite3_shutdown();
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    int uses = 0;

private:
    bool initialised_;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

} // namespace

SQLiteLibraryUse::SQLiteLibraryUse() {
    ++TheLibrary().uses;
}

SQLiteLibraryUse::~SQLiteLibraryUse() {
    --TheLibrary().uses;
}

int SQLiteLibraryUse::Count() {
    return TheLibrary().uses;
}

} // namespace osmir
