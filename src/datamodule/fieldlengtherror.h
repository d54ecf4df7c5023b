// The refusal of a value longer than its field allows. The message is the one the operator sees
// (the field's caption and its limit); the set, field and row tell the form where to put the
// cursor, and with the lengths they let a caller say which record was refused.
#pragma once

#include "base/osmirerror.h"

#include <cstddef>
#include <string>
#include <utility>

namespace osmir {

class EFieldLengthError : public EOsmirError {
public:
    EFieldLengthError(const std::string& message, std::string setCode, std::string fieldName,
                      int row, std::size_t length, int maxLength)
        : EOsmirError(message), setCode_(std::move(setCode)), fieldName_(std::move(fieldName)),
          row_(row), length_(length), maxLength_(maxLength) {}

    const std::string& SetCode() const { return setCode_; }
    const std::string& FieldName() const { return fieldName_; }
    // Index of the offending row among the set's working rows.
    int Row() const { return row_; }
    // The value's length as fields measure it (GBK bytes; bytes for a binary field), and the
    // field's maximum.
    std::size_t Length() const { return length_; }
    int MaxLength() const { return maxLength_; }

private:
    std::string setCode_;
    std::string fieldName_;
    int row_;
    std::size_t length_;
    int maxLength_;
};

} // namespace osmir
