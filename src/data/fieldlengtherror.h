// The refusal of a save because a value is longer than its field allows; the message is the
// one the operator sees, the field and row tell the form where to put the cursor.
#pragma once

#include "base/osmirerror.h"

#include <string>
#include <utility>

namespace osmir {

class EFieldLengthError : public EOsmirError {
public:
    EFieldLengthError(const std::string& message, std::string setCode, std::string fieldName,
                      int row)
        : EOsmirError(message), setCode_(std::move(setCode)), fieldName_(std::move(fieldName)),
          row_(row) {}

    const std::string& SetCode() const { return setCode_; }
    const std::string& FieldName() const { return fieldName_; }
    // Index of the offending row among the set's working rows.
    int Row() const { return row_; }

private:
    std::string setCode_;
    std::string fieldName_;
    int row_;
};

} // namespace osmir
