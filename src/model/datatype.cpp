// Reading a field's data type from its schema word.
#include "model/datatype.h"

namespace osmir {

TDataType DataTypeFromName(std::string_view name) {
    if (name == "atcod") {
        return TDataType::atcod;
    }
    if (name == "atdat") {
        return TDataType::atdat;
    }
    if (name == "atblb") {
        return TDataType::atblb;
    }
    return TDataType::atstr;
}

} // namespace osmir
