// The result table the program uses: column text as the program holds it in memory.
#pragma once

#include "sqlite/sqlitetable.h"

namespace osmir {

// The program keeps its text in memory as UTF-8, the encoding the database stores, so column
// text passes through unchanged and Text is not overridden. The class stays the one type the
// connection the program uses hands out, so that a conversion would have a single place.
class TSQLiteTableUtf : public TSQLiteTable {
public:
    using TSQLiteTable::TSQLiteTable;
};

} // namespace osmir
