// The organisation comparison before a receive goes on.
#include "exchange/ui/treecompareform.h"

#include "base/ui/formbutton.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/treenodetext.h"
#include "model/ui/treeframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>
#include <string_view>
#include <utility>

namespace osmir::ui {

namespace {

constexpr QSize kFormSize(620, 520);
// The width stays 24 pixels below the form's 620, which leaves room for the layout's margins.
constexpr QSize kExplanationSize(596, 64);

// Legal-person units and organisation groups have a picture, each with a selected one two
// indexes further on; internal departments have none.
std::optional<int> ComparisonTreeImage(const TNodeInfos& node, NodeImageState state) {
    const std::string_view type = node.GetAttr("B0194");
    // The offset gives type "1" the picture 0, or 2 when selected, and type "3" the picture 1, or
    // 3 when selected.
    const int selected = state == NodeImageState::Selected ? 2 : 0;
    if (type == "1") {
        return selected;
    }
    if (type == "3") {
        return 1 + selected;
    }
    return std::nullopt;
}

// A caption over a tree frame, in a panel of their own.
TframeTree* AddTreePanel(QWidget* form, QBoxLayout& row, const QString& panelName,
                         const QString& labelName, const QString& caption, const QString& frameName,
                         const TCodeTreeModel::TImageProvider& images) {
    // The panel belongs to the form, and the label and frame to the panel, so Qt deletes them all
    // with the form and the returned pointer is only borrowed.
    auto* panel = new QWidget(form);
    panel->setObjectName(panelName);
    auto* label = new QLabel(caption, panel);
    label->setObjectName(labelName);
    auto* frame = new TframeTree(panel);
    frame->setObjectName(frameName);
    frame->SetShowSearchCode(true);
    frame->SetImageChooser(ComparisonTreeImage);
    // An empty provider is not passed on; the frame then stays as it was constructed.
    if (images) {
        frame->SetImageProvider(images);
    }
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(frame);
    row.addWidget(panel);
    return frame;
}

} // namespace

TfrmTreeCompare::TfrmTreeCompare(QWidget* parent, const TCodeTreeModel::TImageProvider& images)
    : QDialog(parent), lblShuoming_(new QLabel(this)),
      btnContinue_(NewFormButton(this, QStringLiteral("btnContinue"), QStringLiteral("继续(&G)"))),
      btnCancel_(NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"))) {
    setObjectName(QStringLiteral("frmTreeCompare"));
    setWindowTitle(QStringLiteral("机构对比"));
    setFixedSize(kFormSize);

    auto* trees = new QHBoxLayout;
    // Added first, so the database's tree stands before the package's in the row.
    frameBase_ = AddTreePanel(this, *trees, QStringLiteral("pnlBase"), QStringLiteral("lblBase"),
                              QStringLiteral("库中机构树"), QStringLiteral("frameBase"), images);
    framePack_ =
        AddTreePanel(this, *trees, QStringLiteral("pnlPack"), QStringLiteral("lblPack"),
                     QStringLiteral("数据包中机构树"), QStringLiteral("framePack"), images);
    lblShuoming_->setObjectName(QStringLiteral("lblShuoming"));
    lblShuoming_->setWordWrap(true);
    lblShuoming_->setFixedSize(kExplanationSize);
    lblShuoming_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnContinue_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(trees, 1);
    layout->addWidget(lblShuoming_);
    layout->addLayout(buttons);

    connect(btnContinue_, &QPushButton::clicked, this, &TfrmTreeCompare::btnContinueClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmTreeCompare::btnCancelClick);
}

// Can be called again on the same form, as Prepare resets the answer, the texts and the buttons
// each time.
bool TfrmTreeCompare::Execute(const TTreeComparison& comparison) {
    Prepare(comparison);
    exec();
    // Only btnContinueClick sets this, so Cancel, Escape and closing the window all count as not
    // going on.
    return continued_;
}

// Fills the window without showing it. The frames are bound to the comparison's own tables, not to
// copies made here, so the comparison has to stay valid while the window shows them.
void TfrmTreeCompare::Prepare(const TTreeComparison& comparison) {
    continued_ = false;
    frameBase_->BindTable(comparison.DatabaseTree);
    framePack_->BindTable(comparison.PackageTree);
    // Expanding acts on the rows that are there, so it has to follow the binding.
    frameBase_->Tree()->expandAll();
    framePack_->Tree()->expandAll();
    const std::string_view explanation = comparison.Explanation();
    lblShuoming_->setText(
        QString::fromUtf8(explanation.data(), static_cast<qsizetype>(explanation.size())));
    // Changing a copy of the label's palette replaces the text colour alone: red when the receive
    // is blocked, blue when it may go on.
    QPalette palette = lblShuoming_->palette();
    palette.setColor(QPalette::WindowText, comparison.HasUnmergeable ? Qt::red : Qt::blue);
    lblShuoming_->setPalette(palette);
    // Cleared first, so that a comparison without a noted node does not keep the code of an
    // earlier one.
    notedCode_.clear();
    for (std::size_t i = 0; i < comparison.PackageTree.NodeCount(); ++i) {
        const TNodeInfos& node = comparison.PackageTree.GetNode(i);
        // The first noted node in table order wins: with notes on nodes 3 and 7, the code of node
        // 3 is kept and the loop ends.
        if (HasComparisonNote(node)) {
            notedCode_ = node.GetCode();
            break;
        }
    }
    framePack_->ScrollToNode(notedCode_);
    // With an unmergeable organisation Continue is disabled and Cancel becomes the default, so
    // Enter gives up; otherwise Enter goes on.
    btnContinue_->setEnabled(!comparison.HasUnmergeable);
    (comparison.HasUnmergeable ? btnCancel_ : btnContinue_)->setDefault(true);
}

void TfrmTreeCompare::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Again now that the tree has its size.
    framePack_->ScrollToNode(notedCode_);
}

void TfrmTreeCompare::btnContinueClick() {
    // Set before accept(), which ends the exec() that Execute waits in before it reads the answer.
    continued_ = true;
    accept();
}

void TfrmTreeCompare::btnCancelClick() {
    reject();
}

std::function<bool(const TTreeComparison&)>
TreeComparisonCallback(QWidget* parent, TCodeTreeModel::TImageProvider images) {
    // Each comparison gets a form of its own, destroyed once the answer is known. The lambda owns
    // its image provider but holds only a pointer to the parent, which must live as long as the
    // callback is used.
    return [parent, images = std::move(images)](const TTreeComparison& comparison) {
        TfrmTreeCompare form(parent, images);
        return form.Execute(comparison);
    };
}

} // namespace osmir::ui
