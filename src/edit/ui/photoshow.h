// The photo viewer: shows a person's photo and offers to replace or clear it.
#pragma once

#include "base/apppaths.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QImage;
class QLabel;
class QToolBar;
class QToolButton;

namespace osmir::ui {

// What the viewer did to the photo; the caller stores the new file's bytes or clears the photo.
enum class TPhotoChange { Unchanged = 0, Replaced = 1, Cleared = 2 };

class TfrmPhotoShow : public QDialog {
    Q_OBJECT

public:
    // The photos live in the Img/ folder of `paths`, which must outlive the viewer.
    explicit TfrmPhotoShow(const AppPaths& paths, QWidget* parent = nullptr);

    void SetPersonId(const std::string& personId);
    // The person's photo file, Img/<person id>.jpg, which a replacement writes.
    std::filesystem::path PhotoFile() const;

    // Shows the person's photo. A person without a photo file is taken straight to the choice
    // of a picture, without the viewer.
    TPhotoChange Execute();

private:
    void ShowPicture(const QImage& picture);
    void btnRepClick();
    void btnClearClick();
    void btnCancelClick();
    // Writes the picture as the photo file, replacing the old one only once it is written.
    bool StorePhoto(const QImage& picture);

    const AppPaths& paths_;
    std::string personId_;
    TPhotoChange result_ = TPhotoChange::Unchanged;
    QToolBar* toolBar_;
    QToolButton* replaceButton_;
    QToolButton* clearButton_;
    QToolButton* cancelButton_;
    QLabel* imgCenter_;
};

} // namespace osmir::ui
