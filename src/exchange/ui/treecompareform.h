// The organisation comparison before a receive goes on: the database's tree beside the
// package's, each package organisation marked new or unmergeable, and what that means under
// them. Continue goes on; Cancel, Escape or the close box give up, and with an unmergeable
// organisation giving up is the only way out.
#pragma once

#include "exchange/treecomparison.h"
#include "model/ui/codetreemodel.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace osmir::ui {

class TframeTree;

class TfrmTreeCompare : public QDialog {
    Q_OBJECT

public:
    // `images`: the icons of the organisation tree's image indexes (unit, group, then each
    // selected); none keeps the tree frame's own.
    explicit TfrmTreeCompare(QWidget* parent = nullptr,
                             const TCodeTreeModel::TImageProvider& images = nullptr);

    // Fills the trees and the explanation, shows the form modally; true for Continue.
    bool Execute(const TTreeComparison& comparison);
    // Execute up to the showing.
    void Prepare(const TTreeComparison& comparison);
    bool Continued() const { return continued_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnContinueClick();
    void btnCancelClick();

    TframeTree* frameBase_;
    TframeTree* framePack_;
    QLabel* lblShuoming_;
    QPushButton* btnContinue_;
    QPushButton* btnCancel_;
    bool continued_ = false;
    // The first organisation of the package with a note: what the user has to look at.
    std::string notedCode_;
};

// The comparison as the receive asks for it: the form shown modally over parent.
std::function<bool(const TTreeComparison&)>
TreeComparisonCallback(QWidget* parent, TCodeTreeModel::TImageProvider images = nullptr);

} // namespace osmir::ui
