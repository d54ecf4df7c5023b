// The photo viewer: the photo file of the person, replaced by a picture that the crop dialog
// brings to portrait proportion, or marked to be cleared.
#include "edit/ui/photoshow.h"

#include "base/errorchain.h"
#include "base/fileio.h"
#include "base/replacingfile.h"
#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/programpicture.h"
#include "base/ui/prompter.h"
#include "edit/ui/photofix.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace osmir::ui {

namespace {

// Runs one viewing of a person's photo and reports what became of it. Execute either shows the
// stored file and waits for a button or, when there is no file yet, goes directly to choosing a
// picture. A chosen file is read into memory, cut by the crop dialog, encoded as JPEG and written
// as the photo file; only after all of that does result_ become Replaced. SetPersonId has to come
// before Execute, since the file name is built from the id.
constexpr QSize kDialogSize(272, 326);
// The filter names the formats the program has always taken; PNG is read as well.
const QString kPictureFilter = QStringLiteral("图片文件(jpg,bmp) (*.jpg *.jpeg *.bmp *.png)");
const QString kOpenCaption = QStringLiteral("打开");
const QString kStoreFailed = QStringLiteral("照片保存失败！");

QString ToQtPath(const std::filesystem::path& path) {
    return ToQt(path.string());
}

} // namespace

TfrmPhotoShow::TfrmPhotoShow(const AppPaths& paths, QWidget* parent)
    : QDialog(parent), paths_(paths), toolBar_(new QToolBar(this)),
      replaceButton_(
          AddToolButton(*toolBar_, QStringLiteral("btnRep"), QStringLiteral("更换(&R)"))),
      clearButton_(
          AddToolButton(*toolBar_, QStringLiteral("btnClear"), QStringLiteral("清空(&D)"))),
      cancelButton_(
          AddToolButton(*toolBar_, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"))),
      imgCenter_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmPhotoShow"));
    setWindowTitle(QStringLiteral("照片浏览"));
    setFixedSize(kDialogSize);
    toolBar_->setMovable(false);
    imgCenter_->setObjectName(QStringLiteral("imgCenter"));
    imgCenter_->setScaledContents(true);
    // Ignored keeps the pixmap's own size out of the layout, so a large photo is scaled into the
    // space below the tool bar instead of asking for more.
    imgCenter_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(imgCenter_, 1);

    connect(replaceButton_, &QToolButton::clicked, this, &TfrmPhotoShow::btnRepClick);
    connect(clearButton_, &QToolButton::clicked, this, &TfrmPhotoShow::btnClearClick);
    connect(cancelButton_, &QToolButton::clicked, this, &TfrmPhotoShow::btnCancelClick);
}

void TfrmPhotoShow::SetPersonId(const std::string& personId) {
    // PhotoFile builds the path from the id at each call, so a new id needs nothing else refreshed
    // before the next Execute.
    personId_ = personId;
}

std::filesystem::path TfrmPhotoShow::PhotoFile() const {
    return paths_.ImgDir() / (personId_ + ".jpg");
}

TPhotoChange TfrmPhotoShow::Execute() {
    // Reset first: the viewer can be run again, and a cancelled run must not return the answer of
    // the one before.
    result_ = TPhotoChange::Unchanged;
    if (std::filesystem::exists(PhotoFile())) {
        ShowPicture(QImage(ToQtPath(PhotoFile())));
        exec();
    } else {
        ShowPicture(ProgramPicture(paths_, "Default.bmp").toImage());
        // Runs without exec, so the accept inside it ends no event loop here; the outcome reaches
        // the caller through result_ alone.
        btnRepClick();
    }
    return result_;
}

void TfrmPhotoShow::ShowPicture(const QImage& picture) {
    imgCenter_->setPixmap(QPixmap::fromImage(picture));
}

void TfrmPhotoShow::btnRepClick() {
    const QString chosen = Prompter::OpenFile(this, kOpenCaption, kPictureFilter);
    if (chosen.isEmpty()) {
        return;
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(std::filesystem::path(ToCore(chosen)));
    } catch (const EFileError& error) {
        Prompter::Error(this, ToQt(error.what()), Prompter::kNoticeCaption,
                        ToQt(DescribeError(error)));
        return;
    }
    TfrmPhotoFix crop(this);
    // The order matters: Result holds a picture to store only once LoadAndCrop answered true. If
    // either step fails, result_ keeps its value and an open viewer stays open.
    if (!crop.LoadAndCrop(QByteArray::fromStdString(bytes)) || !StorePhoto(crop.Result())) {
        return;
    }
    result_ = TPhotoChange::Replaced;
    accept();
}

bool TfrmPhotoShow::StorePhoto(const QImage& picture) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a picture that cannot be encoded is reported before the
    // photo file is touched.
    if (!picture.save(&buffer, "JPEG")) {
        Prompter::Error(this, kStoreFailed, Prompter::kNoticeCaption,
                        QStringLiteral("the picture could not be encoded as JPEG"));
        return false;
    }
    try {
        ReplacingFile file(PhotoFile());
        file.Stream().write(jpeg.constData(), jpeg.size());
        file.Commit();
    } catch (const EFileError& error) {
        Prompter::Error(this, kStoreFailed, Prompter::kNoticeCaption, ToQt(DescribeError(error)));
        return false;
    }
    ShowPicture(picture);
    return true;
}

void TfrmPhotoShow::btnClearClick() {
    // Only records the wish; the file stays where it is, and the caller does the clearing.
    result_ = TPhotoChange::Cleared;
    accept();
}

void TfrmPhotoShow::btnCancelClick() {
    reject();
}

} // namespace osmir::ui
