// A named parameter waiting to be bound to the next statement of a connection.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace osmir {

class TSQliteParam {
public:
    enum class Kind { Integer = 1, Real = 2, Text = 3, RawText = 4, Null = 5 };
    // Text and raw text are both bytes; they differ only in where they came from.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    // name as written in the SQL, with its prefix: ":A0101".
    static TSQliteParam Integer(std::string name, std::int64_t value);
    static TSQliteParam Real(std::string name, double value);
    static TSQliteParam Text(std::string name, std::string value);
    static TSQliteParam RawText(std::string name, std::string bytes);
    static TSQliteParam Null(std::string name);

    const std::string& Name() const { return name_; }
    Kind GetKind() const { return kind_; }
    const Value& GetValue() const { return value_; }

private:
    TSQliteParam(std::string name, Kind kind, Value value);

    std::string name_;
    Kind kind_;
    Value value_;
};

} // namespace osmir
