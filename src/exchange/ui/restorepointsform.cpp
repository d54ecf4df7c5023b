// The list of restore points to undo to.
#include "exchange/ui/restorepointsform.h"

#include "base/ui/formbutton.h"
#include "datamodule/dtmsql.h"
#include "exchange/dataundo.h"
#include "exchange/ui/exchangeprompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace osmir::ui {

namespace {

constexpr QSize kFormSize(520, 300);
constexpr double kMiB = 1024.0 * 1024.0;

QString Text(std::string_view text) {
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString SizeText(std::uintmax_t size) {
    // One decimal: 1572864 bytes give "1.5 MB", and 10000 bytes round down to "0.0 MB".
    return QString::number(static_cast<double>(size) / kMiB, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

TfrmRestorePoints::TfrmRestorePoints(TdtmSQL& dataModule, std::vector<TRestorePoint> points,
                                     QWidget* parent)
    : QDialog(parent), dataModule_(dataModule), points_(std::move(points)),
      lvRestorePoints_(new QTreeWidget(this)),
      btnPutBack_(NewFormButton(this, QStringLiteral("btnPutBack"), QStringLiteral("撤销(&U)"))),
      btnCancel_(NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"))) {
    setObjectName(QStringLiteral("frmRestorePoints"));
    setWindowTitle(QStringLiteral("撤销上次操作"));
    resize(kFormSize);

    auto* hint =
        new QLabel(QStringLiteral("请选择要恢复到的还原点（每项为该操作之前的数据）："), this);
    lvRestorePoints_->setObjectName(QStringLiteral("lvRestorePoints"));
    lvRestorePoints_->setRootIsDecorated(false);
    lvRestorePoints_->setHeaderLabels(
        {QStringLiteral("时间"), QStringLiteral("之前的操作"), QStringLiteral("大小")});
    // Rows are added in the order of points_, so row i shows points_[i]. btnPutBackClick turns a
    // row back into a point by that index, so sorting the view or adding other rows would make it
    // pick the wrong one.
    for (const TRestorePoint& point : points_) {
        auto* item = new QTreeWidgetItem(lvRestorePoints_);
        item->setText(0, Text(point.TimeText()));
        item->setText(1, Text(RestorePointOperationCaption(point.Operation)));
        item->setText(2, SizeText(point.Size));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    lvRestorePoints_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first row is chosen beforehand, so that Enter on the default button has a point to act
    // on.
    if (!points_.empty()) {
        lvRestorePoints_->setCurrentItem(lvRestorePoints_->topLevelItem(0));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPutBack_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(lvRestorePoints_, 1);
    layout->addLayout(buttons);

    btnPutBack_->setDefault(true);
    connect(btnPutBack_, &QPushButton::clicked, this, &TfrmRestorePoints::btnPutBackClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The slot drops the signal's arguments and works on the current item, which a double-click
    // has already set to the clicked row.
    connect(lvRestorePoints_, &QTreeWidget::itemDoubleClicked, this,
            &TfrmRestorePoints::btnPutBackClick);
}

bool TfrmRestorePoints::Execute() {
    // Closing the list by any way other than an undo leaves this value, so the caller sees a
    // cancellation.
    result_ = TExchangeResult::Cancel();
    exec();
    return result_.Succeeded();
}

void TfrmRestorePoints::btnPutBackClick() {
    const int chosen = lvRestorePoints_->indexOfTopLevelItem(lvRestorePoints_->currentItem());
    // Without a current item the index is -1. The negative case is tested first, because the cast
    // would turn it into a huge number.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= points_.size()) {
        return;
    }
    // The question is put by the undo itself through these callbacks, with its box over this list.
    result_ = TDataUndo::Undo(dataModule_, points_[static_cast<std::size_t>(chosen)].Name,
                              AskingCallbacks(this));
    // Both success and failure close the list, so accept() does not mean that the undo worked;
    // Execute reads result_ for that.
    if (result_.Status != TExchangeStatus::Cancelled) {
        accept();
    }
}

TExchangeResult RunUndo(QWidget* parent, TdtmSQL& dataModule) {
    std::vector<TRestorePoint> points = TRestorePoints::Of(dataModule.Database()).List();
    TExchangeResult result = TExchangeResult::Cancel();
    if (points.empty()) {
        // The undo's own refusal, naming the empty folder.
        result = TDataUndo::Undo(dataModule, {}, AskingCallbacks(parent));
    } else {
        // The points are moved into the form, so the local vector must not be used after this.
        TfrmRestorePoints form(dataModule, std::move(points), parent);
        form.Execute();
        // Result() refers into the form, so it is copied before the form is destroyed at the end
        // of this block.
        result = form.Result();
    }
    // Both branches meet here, after the list has gone, so the box stands over the parent window.
    ShowExchangeResult(parent, result);
    return result;
}

} // namespace osmir::ui
