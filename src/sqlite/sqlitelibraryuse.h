// Keeps the SQLite library initialised while a connection uses it.
#pragma once

namespace osmir {

// Every connection holds one of these for its whole life. The first one initialises the library;
// the library is shut down when the program ends, and only if no connection is open then.
// Single-threaded, like the connections themselves.
class SQLiteLibraryUse {
public:
    SQLiteLibraryUse();
    ~SQLiteLibraryUse();
    SQLiteLibraryUse(const SQLiteLibraryUse&) = delete;
    SQLiteLibraryUse& operator=(const SQLiteLibraryUse&) = delete;

    // Connections holding a use right now.
    static int Count();
};

} // namespace osmir
