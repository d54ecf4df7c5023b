// The photo crop dialog: the picture shrunk to the working image, the crop rectangle drawn over
// it with its four handles, dragged with the mouse, and the part under it cut out.
#include "edit/ui/photofix.h"

#include "base/ui/formbutton.h"

#include <QByteArray>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace osmir::ui {

namespace {

using edit::TPhotoDrag;
using edit::TPhotoPoint;
using edit::TPhotoRect;
using edit::TPhotoRectLogic;

constexpr int kOverlayPenWidth = 2;

edit::TPhotoSize SizeOf(const QImage& image) {
    return {image.width(), image.height()};
}

TPhotoPoint ToPhotoPoint(QPoint point) {
    return {point.x(), point.y()};
}

// Built from left, top and size, not from two corners, because the right edge of a QRect is left +
// width - 1: left 10 and width 20 give right() 29.
QRect ToQRect(const TPhotoRect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

// A picture with transparent parts is put on white: the stored photo is a JPEG, which has no
// transparency, and would otherwise show them black.
QImage Opaque(const QImage& image) {
    // Both branches return Format_RGB32, so the later steps deal with one pixel format.
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage opaque(image.size(), QImage::Format_RGB32);
    // A QImage made from a size alone has uninitialized pixels, so it must be filled before the
    // picture is drawn over it.
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

// Move gets the plain arrow here; the four-way cursor appears only during a drag, from DragCursor.
Qt::CursorShape HoverCursor(TPhotoDrag handle) {
    switch (handle) {
    case TPhotoDrag::LeftEdge:
    case TPhotoDrag::RightEdge:
        return Qt::SplitHCursor;
    case TPhotoDrag::TopEdge:
    case TPhotoDrag::BottomEdge:
        return Qt::SplitVCursor;
    case TPhotoDrag::Move:
    case TPhotoDrag::None:
        break;
    }
    return Qt::ArrowCursor;
}

Qt::CursorShape DragCursor(TPhotoDrag drag) {
    switch (drag) {
    case TPhotoDrag::LeftEdge:
    case TPhotoDrag::RightEdge:
        return Qt::SizeHorCursor;
    case TPhotoDrag::TopEdge:
    case TPhotoDrag::BottomEdge:
        return Qt::SizeVerCursor;
    case TPhotoDrag::Move:
        return Qt::SizeAllCursor;
    case TPhotoDrag::None:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

TfrmPhotoFix::TfrmPhotoFix(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      toolBar_(new QToolBar(this)),
      cutButton_(
          AddToolButton(*toolBar_, QStringLiteral("ToolButton1"), QStringLiteral("剪切照片(&T)"))),
      giveUpButton_(
          AddToolButton(*toolBar_, QStringLiteral("ToolButton2"), QStringLiteral("放弃剪切(&X)"))),
      imgCenter_(new QLabel(this)), cropRect_(4, 5) {
    setObjectName(QStringLiteral("frmPhotoFix"));
    setWindowTitle(QStringLiteral("照片剪切"));
    toolBar_->setMovable(false);
    imgCenter_->setObjectName(QStringLiteral("imgCenter"));
    // The pixmap starts in the label's corner and the label gets the size of the working image, so
    // a mouse position in the label is also a pixel position in clean_.
    imgCenter_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, the label would get move events only while a button is held, and the
    // cursor could not change over the handles.
    imgCenter_->setMouseTracking(true);
    imgCenter_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the tool bar and the image fill exactly the fixed size that
    // ScaleToFit computes.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(imgCenter_, 0, Qt::AlignLeft | Qt::AlignTop);

    connect(cutButton_, &QToolButton::clicked, this, &TfrmPhotoFix::ToolButton1Click);
    connect(giveUpButton_, &QToolButton::clicked, this, &TfrmPhotoFix::ToolButton2Click);
}

// False stands for data that cannot be decoded, a refused size and a cut given up alike; result_
// is then null, because it is reset first and set only on success. A picture taken whole returns
// true without the dialog being shown.
bool TfrmPhotoFix::LoadAndCrop(const QByteArray& picture) {
    result_ = {};
    cutDone_ = false;
    source_ = QImage::fromData(picture);
    if (source_.isNull()) {
        return false;
    }
    switch (edit::JudgePicture(SizeOf(source_))) {
    case edit::TPictureIntake::Refused:
        return false;
    case edit::TPictureIntake::TakenWhole:
        result_ = Opaque(source_);
        return true;
    case edit::TPictureIntake::Cropped:
        break;
    }
    ScaleToFit();
    DrawOverlay();
    return exec() == QDialog::Accepted;
}

void TfrmPhotoFix::ScaleToFit() {
    const edit::TPhotoSize working = edit::WorkingSize(SizeOf(source_));
    // The aspect ratio is ignored so that the image gets exactly the working size, the same one
    // the crop rectangle and the label are given.
    clean_ = Opaque(source_.scaled(working.width, working.height, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation));
    cropRect_.FitInto(working);
    imgCenter_->setFixedSize(working.width, working.height);
    // The tool bar keeps its buttons reachable above a working image narrower than they are.
    const int width = std::max(working.width, toolBar_->sizeHint().width());
    setFixedSize(width, working.height + toolBar_->sizeHint().height());
}

void TfrmPhotoFix::DrawOverlay() {
    // Each redraw starts from the unmarked image, which removes the previous rectangle. Painting
    // detaches the shared copy, so the red lines never get into clean_, from which the photo is
    // cut.
    QImage display = clean_;
    if (!cutDone_) {
        // The painter lives only in this block, so painting has ended before the image is turned
        // into a pixmap.
        QPainter painter(&display);
        QPen pen(Qt::red, kOverlayPenWidth);
        painter.setPen(pen);
        for (const TPhotoPoint handle : {cropRect_.TopMiddle(), cropRect_.LeftMiddle(),
                                         cropRect_.BottomMiddle(), cropRect_.RightMiddle()}) {
            painter.drawRect(ToQRect(TPhotoRectLogic::HandleSquare(handle)));
        }
        pen.setStyle(Qt::DotLine);
        // The painter keeps its own copy of the pen, so the dotted style takes effect only when
        // the pen is set again.
        painter.setPen(pen);
        painter.drawRect(ToQRect(cropRect_.GetRect()));
    }
    imgCenter_->setPixmap(QPixmap::fromImage(display));
}

bool TfrmPhotoFix::eventFilter(QObject* watched, QEvent* event) {
    // Events of other objects, and events of the label that are not mouse events, give null here
    // and go on to QDialog.
    const auto* mouse = watched == imgCenter_ ? dynamic_cast<QMouseEvent*>(event) : nullptr;
    if (mouse == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        // Other buttons start no drag, but their presses are consumed too.
        if (mouse->button() == Qt::LeftButton) {
            MousePressed(mouse->position().toPoint());
        }
        return true;
    case QEvent::MouseMove:
        MouseMoved(mouse->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        MouseReleased();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TfrmPhotoFix::MousePressed(QPoint point) {
    cropRect_.Press(ToPhotoPoint(point));
}

// While a button is held, Qt keeps sending the label moves from outside it, so the point can be
// negative or beyond the image. It is passed to MoveTo as it is.
void TfrmPhotoFix::MouseMoved(QPoint point) {
    const TPhotoPoint at = ToPhotoPoint(point);
    if (cropRect_.Drag() == TPhotoDrag::None) {
        imgCenter_->setCursor(HoverCursor(cropRect_.HandleAt(at)));
        return;
    }
    imgCenter_->setCursor(DragCursor(cropRect_.Drag()));
    // The overlay is redrawn only when MoveTo reports a change, since each redraw copies and
    // converts the whole image.
    if (cropRect_.MoveTo(at)) {
        DrawOverlay();
    }
}

void TfrmPhotoFix::MouseReleased() {
    cropRect_.Release();
}

void TfrmPhotoFix::ToolButton1Click() {
    // The cut is taken from the working image, so the result has its resolution, not that of the
    // source. QImage::copy fills whatever lies outside the image with black, so CutRect has to
    // stay within it.
    result_ = clean_.copy(ToQRect(cropRect_.CutRect()));
    // Set before the redraw, which then shows the picture without the overlay.
    cutDone_ = true;
    DrawOverlay();
    accept();
}

void TfrmPhotoFix::ToolButton2Click() {
    reject();
}

} // namespace osmir::ui
