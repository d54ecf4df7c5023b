// A named parameter waiting to be bound to the next statement of a connection.
#include "sqlite/sqliteparam.h"

#include <utility>

namespace osmir {

// Private, so a parameter comes from one of the factories below, which pair each kind with the
// matching alternative of the value.
TSQliteParam::TSQliteParam(std::string name, Kind kind, Value value)
    : name_(std::move(name)), kind_(kind), value_(std::move(value)) {}

TSQliteParam TSQliteParam::Integer(std::string name, std::int64_t value) {
    return {std::move(name), Kind::Integer, value};
}

TSQliteParam TSQliteParam::Real(std::string name, double value) {
    return {std::move(name), Kind::Real, value};
}

// Holds the same std::string alternative as RawText; the kind alone tells the two apart.
TSQliteParam TSQliteParam::Text(std::string name, std::string value) {
    return {std::move(name), Kind::Text, std::move(value)};
}

TSQliteParam TSQliteParam::RawText(std::string name, std::string bytes) {
    return {std::move(name), Kind::RawText, std::move(bytes)};
}

// The monostate alternative marks the absence of a value, distinct from 0 or an empty string.
TSQliteParam TSQliteParam::Null(std::string name) {
    return {std::move(name), Kind::Null, std::monostate{}};
}

} // namespace osmir
