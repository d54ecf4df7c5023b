// A program folder the program cannot run on: a file missing, unreadable, or disagreeing with
// the others. The message names the file and what is wrong with it.
#pragma once

#include <stdexcept>

namespace osmir {

class EProgramFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace osmir
