// The one base of the exceptions the program throws when its data, its files, its database or
// its surroundings fail it. Each layer derives its own kind from it; std::logic_error and its
// kin remain for a caller's mistake. A layer that gives a lower failure its context throws again
// with std::throw_with_nested, so that the whole chain reaches the edge (DescribeError).
#pragma once

#include <stdexcept>

namespace osmir {

class EOsmirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace osmir
