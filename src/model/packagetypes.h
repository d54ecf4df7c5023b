// The three kinds of package file: the type their header carries (a:type of fl:file) and the
// extension of their files. All three are package documents saved compressed.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

struct PackageKind {
    std::string_view type;      // a:type of the header
    std::string_view extension; // with its dot

    // A file name of this kind: the stem followed by the extension.
    std::string FileName(std::string_view stem) const {
        return std::string(stem) + std::string(extension);
    }
};

// 信息上报包: every organisation and person, for a higher office, which receives it.
inline constexpr PackageKind kReportPackage{"U", ".vqup"};
// 信息备份包: the same content, restored into this installation.
inline constexpr PackageKind kBackupPackage{"B", ".vqdb"};
// 单位结构包: the organisation tree alone, imported by the organisation editor.
inline constexpr PackageKind kOrgPackage{"N", ".vqun"};

} // namespace osmir
