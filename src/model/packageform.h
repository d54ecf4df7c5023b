// The two forms in which a package document is stored. The file does not record its form: the
// caller knows it from the kind of file it opens (packages are compressed, the field
// definitions are not).
#pragma once

namespace osmir {

enum class PackageForm {
    Plain,      // the XML text as it stands
    Compressed, // the whole XML text as one compressed stream
};

} // namespace osmir
