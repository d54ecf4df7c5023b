// osmir_artwork: draws the pictures of the program's windows into a folder (the program
// folder's Img/). Every picture is painted from the same palette, icons and faces; the output
// depends on nothing but this code and the installed faces.
// Usage: osmir_artwork FOLDER   (run with QT_QPA_PLATFORM=offscreen where there is no display)
#include "banner.h"
#include "controls.h"
#include "screens.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace {

using namespace osmir::artwork;

// Builds a table that pairs file names with drawing functions, then draws and saves the pictures
// in table order into the folder named on the command line. The table holds callables, not images,
// so a picture is painted when its turn comes and freed once saved. Run stops at the first picture
// it cannot write, and files written before it stay on disk. An exception thrown while drawing,
// such as Typeface's for a face that is not installed, passes through Run to main and becomes exit
// status 1; a wrong number of arguments gives 2.
struct Picture {
    QString file;
    std::function<QImage()> draw;
};

// One area yields two files from the same content: "xxgl" gives xxgl1.jpg, drawn with false, and
// xxgl2.jpg, drawn with true.
void AddAreaPictures(std::vector<Picture>& pictures, const QString& code, Glyph glyph,
                     const QString& caption) {
    // The lambdas capture a copy because Run calls them after this function has returned; a
    // captured reference would dangle.
    const AreaPictureContent content{glyph, caption};
    pictures.push_back({code + "1.jpg", [content] { return AreaPicture(content, false); }});
    pictures.push_back({code + "2.jpg", [content] { return AreaPicture(content, true); }});
}

// The name is wrapped, not replaced: "btn11" gives btn_btn11_up.png and btn_btn11_hot.png.
// Capturing `content` by value copies the caller's temporary, which is gone by the time the
// picture is drawn.
void AddCommandButton(std::vector<Picture>& pictures, const QString& name,
                      const CommandButtonContent& content) {
    pictures.push_back(
        {"btn_" + name + "_up.png", [content] { return CommandButton(content, ButtonState::Up); }});
    pictures.push_back({"btn_" + name + "_hot.png",
                        [content] { return CommandButton(content, ButtonState::Hot); }});
}

// File names must stay distinct, since a later entry would overwrite an earlier one without
// notice.
std::vector<Picture> AllPictures() {
    // Functions without parameters go in directly; TreeNodeImage needs its arguments bound by a
    // lambda.
    std::vector<Picture> pictures = {
        {"banner_left.jpg", BannerLeft},
        {"banner_middle.jpg", BannerMiddle},
        {"banner_fill.jpg", BannerFill},
        {"login.jpg", LoginBackground},
        {"xtgl_back.jpg", SystemBackground},
        {"Default.bmp", PhotoPlaceholder},
        {"osmir.png", WindowIcon},
        {"tree_unit.png", [] { return TreeNodeImage(TreeNodeKind::Unit, false); }},
        {"tree_unit_selected.png", [] { return TreeNodeImage(TreeNodeKind::Unit, true); }},
        {"tree_group.png", [] { return TreeNodeImage(TreeNodeKind::Group, false); }},
        {"tree_group_selected.png", [] { return TreeNodeImage(TreeNodeKind::Group, true); }},
    };
    AddAreaPictures(pictures, "xxgl", Glyph::IdCard, QStringLiteral("人员信息"));
    AddAreaPictures(pictures, "jggl", Glyph::OrgChart, QStringLiteral("机构管理"));
    AddAreaPictures(pictures, "xtgl", Glyph::Gear, QStringLiteral("系统功能"));

    AddCommandButton(pictures, "btn11", {Glyph::Person, Badge::Plus, QStringLiteral("新增人员")});
    AddCommandButton(pictures, "btn12", {Glyph::Person, Badge::Pen, QStringLiteral("修改人员")});
    // The fourth value is given just for the commands that delete, restore, initialise or undo;
    // elsewhere the member keeps its default.
    AddCommandButton(pictures, "btn13",
                     {Glyph::Person, Badge::Minus, QStringLiteral("删除人员"), true});
    AddCommandButton(pictures, "btn14",
                     {Glyph::Sheet, Badge::ArrowOut, QStringLiteral("导出Excel")});
    AddCommandButton(pictures, "btn15", {Glyph::Person, Badge::Check, QStringLiteral("数据检查")});
    AddCommandButton(pictures, "btnOrgAdd",
                     {Glyph::OrgChart, Badge::Plus, QStringLiteral("新增机构")});
    AddCommandButton(pictures, "btnOrgDel",
                     {Glyph::OrgChart, Badge::Minus, QStringLiteral("删除机构"), true});
    AddCommandButton(pictures, "btnImport",
                     {Glyph::OrgChart, Badge::ArrowIn, QStringLiteral("导入机构")});
    AddCommandButton(pictures, "btnExport",
                     {Glyph::OrgChart, Badge::ArrowOut, QStringLiteral("导出机构")});
    AddCommandButton(pictures, "RzBmpButton1",
                     {Glyph::Document, Badge::ArrowUp, QStringLiteral("上报数据")});
    AddCommandButton(pictures, "RzBmpButton2",
                     {Glyph::Document, Badge::ArrowDown, QStringLiteral("接收数据")});
    AddCommandButton(pictures, "RzBmpButton3",
                     {Glyph::Database, Badge::Check, QStringLiteral("数据备份")});
    AddCommandButton(pictures, "RzBmpButton4",
                     {Glyph::Database, Badge::Undo, QStringLiteral("数据恢复"), true});
    AddCommandButton(pictures, "RzBmpButton5",
                     {Glyph::Database, Badge::Refresh, QStringLiteral("数据初始化"), true});
    AddCommandButton(pictures, "RzBmpButton6",
                     {Glyph::Padlock, Badge::Pen, QStringLiteral("修改密码")});
    AddCommandButton(pictures, "btnUndo",
                     {Glyph::Database, Badge::Undo, QStringLiteral("撤销操作"), true});
    return pictures;
}

// JPEG at a quality that keeps the thin lines and the captions clean.
bool Save(const QImage& image, const QString& path) {
    constexpr int kJpegQuality = 95;
    // The test is case-sensitive, so table names need a lower-case ".jpg" to get this quality.
    if (path.endsWith(QStringLiteral(".jpg"))) {
        return image.save(path, "JPEG", kJpegQuality);
    }
    // Qt picks the format from the suffix here, PNG or BMP for the names in the table.
    return image.save(path);
}

int Run(const QString& folder) {
    // mkpath also makes missing parent folders and succeeds when the folder exists, so a second
    // run writes over the first.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "osmir_artwork: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    for (const Picture& picture : AllPictures()) {
        const QString path = QDir(folder).filePath(picture.file);
        if (!Save(picture.draw(), path)) {
            std::fprintf(stderr, "osmir_artwork: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a live application object, so this comes before any drawing. It also removes the
    // options Qt itself knows, such as -platform, from the arguments.
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // The first argument is the program's name, so 2 means exactly one folder.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: osmir_artwork FOLDER\n");
        return 2;
    }
    try {
        return Run(arguments.at(1));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "osmir_artwork: %s\n", error.what());
        return 1;
    }
}
