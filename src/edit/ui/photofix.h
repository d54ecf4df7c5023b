// The photo crop dialog: brings a chosen picture to the portrait proportion of 4 wide to 5 high.
#pragma once

#include "edit/photorectlogic.h"

#include <QDialog>
#include <QImage>

class QByteArray;
class QLabel;
class QToolBar;
class QToolButton;

namespace osmir::ui {

class TfrmPhotoFix : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPhotoFix(QWidget* parent = nullptr);

    // Decodes `picture` (any format QImage reads). False, without showing anything, for bytes
    // that are no picture or a picture smaller than 80 x 100 pixels. A picture already of
    // portrait proportion is taken whole without the dialog; any other is shown, shrunk to fit
    // the screen, for the operator to cut: true when the operator cut it.
    bool LoadAndCrop(const QByteArray& picture);
    // The picture to store, once LoadAndCrop answered true.
    const QImage& Result() const { return result_; }

    const edit::TPhotoRectLogic& CropRect() const { return cropRect_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScaleToFit();
    void DrawOverlay();
    void MousePressed(QPoint point);
    void MouseMoved(QPoint point);
    void MouseReleased();
    void ToolButton1Click();
    void ToolButton2Click();

    QToolBar* toolBar_;
    QToolButton* cutButton_;
    QToolButton* giveUpButton_;
    QLabel* imgCenter_;
    QImage source_;
    QImage clean_; // the source at the working size, without the overlay
    QImage result_;
    edit::TPhotoRectLogic cropRect_;
    bool cutDone_ = false;
};

} // namespace osmir::ui
