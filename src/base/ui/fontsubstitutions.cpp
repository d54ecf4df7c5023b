// The faces the forms name and the installed faces that stand in for them.
#include "base/ui/fontsubstitutions.h"

#include <QApplication>
#include <QFont>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

namespace osmir::ui {
namespace {

constexpr QStringView kSerifSc = u"Noto Serif CJK SC";
constexpr QStringView kSansSc = u"Noto Sans CJK SC";
// On the screen the Noto faces look best, but a PDF drawn with them maps many common hanzi to
// radical code points, so that its text cannot be copied or searched; the AR PL faces extract
// exactly. Debian has no FangSong face: the Kai face is the closest, and the Song face stands in
// for the Hei faces too.
constexpr QStringView kSongPrint = u"AR PL UMing CN";
constexpr QStringView kKaiPrint = u"AR PL UKai CN";

constexpr std::array kSubstitutions{
    FontSubstitution{u"宋体", kSerifSc, kSongPrint},
    FontSubstitution{u"SimSun", kSerifSc, kSongPrint},
    FontSubstitution{u"新宋体", kSerifSc, kSongPrint},
    FontSubstitution{u"NSimSun", kSerifSc, kSongPrint},
    FontSubstitution{u"仿宋_GB2312", kSerifSc, kKaiPrint},
    FontSubstitution{u"仿宋", kSerifSc, kKaiPrint},
    FontSubstitution{u"FangSong_GB2312", kSerifSc, kKaiPrint},
    FontSubstitution{u"FangSong", kSerifSc, kKaiPrint},
    FontSubstitution{u"楷体_GB2312", kSerifSc, kKaiPrint},
    FontSubstitution{u"楷体", kSerifSc, kKaiPrint},
    FontSubstitution{u"KaiTi_GB2312", kSerifSc, kKaiPrint},
    FontSubstitution{u"KaiTi", kSerifSc, kKaiPrint},
    FontSubstitution{u"黑体", kSansSc, kSongPrint},
    FontSubstitution{u"SimHei", kSansSc, kSongPrint},
    FontSubstitution{u"微软雅黑", kSansSc, kSongPrint},
    FontSubstitution{u"Microsoft YaHei", kSansSc, kSongPrint},
};

} // namespace

std::span<const FontSubstitution> FontSubstitutions() {
    return kSubstitutions;
}

QStringView DefaultScreenFamily() {
    return kSansSc;
}

QStringView PrintFamily(QStringView designFamily) {
    const auto* const found =
        std::ranges::find_if(kSubstitutions, [designFamily](const FontSubstitution& row) {
            return row.designFamily.compare(designFamily, Qt::CaseInsensitive) == 0;
        });
    return found == kSubstitutions.end() ? QStringView() : found->printFamily;
}

void RegisterFontSubstitutions() {
    for (const FontSubstitution& row : kSubstitutions) {
        const QString family = row.designFamily.toString();
        // insertSubstitutions appends: start afresh so that a second call adds nothing.
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(
            family, QStringList{row.screenFamily.toString(), row.printFamily.toString()});
    }
    QFont font = QApplication::font();
    font.setFamilies(QStringList{DefaultScreenFamily().toString()});
    QApplication::setFont(font);
}

} // namespace osmir::ui
