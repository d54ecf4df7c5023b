// The organisation comparison: both trees with their unit codes and the package's marks, the
// blue or red explanation, Continue disabled by an unmergeable organisation, the pictures by
// organisation type, and the ways out of the window as the receive sees them: only Continue goes
// on, while Cancel, Escape and the close box give up before anything is written.
#include "base/ui/prompter.h"
#include "exchange/datareceive.h"
#include "exchange/ui/treecompareform.h"
#include "model/ui/treeframe.h"
#include "support/exchangepackages.h"
#include "support/modalwindow.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <set>
#include <string>

using osmir::TDataReceive;
using osmir::TExchangeCallbacks;
using osmir::TExchangeResult;
using osmir::TExchangeStatus;
using osmir::TTreeComparison;
using osmir::test::ModalVisit;
using osmir::test::OrgRows;
using osmir::test::PersonRows;
using osmir::test::ReceivingDatabase;
using osmir::test::WhileModal;
using osmir::ui::TframeTree;
using osmir::ui::TfrmTreeCompare;

namespace {

// The columns are the organisation's code, its parent's code, its name, its unit code and its
// type. The root has no parent. The group has no unit code, so the tree shows its name without a
// prefix.
const OrgRows kDatabaseOrgs = {{"001.001", "", "省局", "R1", "1"},
                               {"001.001.001", "001.001", "办公室", "B2", "2"},
                               {"001.001.002", "001.001", "工作组", "", "3"}};

// The person belongs to 001.001.001, an organisation that every package in these tests contains.
const PersonRows kPersons = {
    {"33333333-3333-3333-3333-333333333333", "王五", "110101198001010033", "001.001.001"}};

// The database's organisations and one new department with a child.
const OrgRows kWithNewOrgs = {{"001.001", "", "省局", "R1", "1"},
                              {"001.001.001", "001.001", "办公室", "B2", "2"},
                              {"001.001.004", "001.001", "新处", "N1", "2"},
                              {"001.001.004.001", "001.001.004", "新科", "", "2"}};
// The office with another unit code.
const OrgRows kWithUnmergeable = {{"001.001", "", "省局", "R1", "1"},
                                  {"001.001.001", "001.001", "办公室", "B9", "2"}};

// Returns null when no child has both this name and this type. The callers dereference the result
// directly, so a renamed widget crashes the test instead of failing a check.
template <typename T> T* Find(const QWidget& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}

// Walks the model depth first, parent before children, adding two spaces per level: an office
// under the root becomes "  B2:办公室". Reading the model rather than the view includes branches that
// are collapsed.
void CollectTexts(const QAbstractItemModel& model, const QModelIndex& parent, int depth,
                  QStringList& texts) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        texts << QString(2 * depth, QLatin1Char(' ')) + index.data().toString();
        CollectTexts(model, index, depth + 1, texts);
    }
}
QStringList TreeTexts(const TfrmTreeCompare& form, const char* frame) {
    QStringList texts;
    // The empty index stands for the invisible root, so the walk starts at the top-level
    // organisations with no indent.
    CollectTexts(*Find<TframeTree>(form, frame)->Tree()->model(), {}, 0, texts);
    return texts;
}

QString Explanation(bool hasUnmergeable) {
    const std::string_view text = hasUnmergeable ? TTreeComparison::kUnmergeableExplanation
                                                 : TTreeComparison::kNewOrganisationsExplanation;
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// How the user leaves the window.
enum class WayOut { Continue, Cancel, Escape, CloseBox };

// Takes one of the user's ways out on an open form. Cancel and Continue press the real buttons,
// while Escape and the close box go through the window's own handling.
void Leave(TfrmTreeCompare& form, WayOut way) {
    switch (way) {
    case WayOut::Continue:
        Find<QPushButton>(form, "btnContinue")->click();
        break;
    case WayOut::Cancel:
        Find<QPushButton>(form, "btnCancel")->click();
        break;
    case WayOut::Escape:
        QTest::keyClick(&form, Qt::Key_Escape);
        break;
    case WayOut::CloseBox:
        form.close();
        break;
    }
}

} // namespace

// Lets the enum be used as a test data column. It must stand outside the unnamed namespace, since
// it specialises a template of Qt's.
Q_DECLARE_METATYPE(WayOut)

class TreeCompareFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReceivingDatabase> db_;

    // Receives the package with every question answered Yes and the comparison given to
    // `compare`.
    TExchangeResult Receive(const OrgRows& orgs,
                            std::function<bool(const TTreeComparison&)> compare) {
        // The package is written anew for each receive, from the given organisations and the one
        // person.
        const auto package = db_->WritePackage("package.vqup", "U", orgs, kPersons);
        TExchangeCallbacks callbacks;
        // With each question answered Yes, only the comparison can make the receive give up.
        callbacks.Ask = [](const osmir::TQuestion&) { return true; };
        callbacks.Compare = std::move(compare);
        return TDataReceive::ReceivePackage(db_->Module(), package, true, callbacks);
    }

    // The form prepared for the receive's comparison and checked by `check`; then cancelled.
    void Inspect(const OrgRows& orgs, const std::function<void(TfrmTreeCompare&)>& check,
                 osmir::ui::TCodeTreeModel::TImageProvider images = nullptr) {
        // If the receive never reached the comparison, the checks would not run and the test would
        // pass empty; the flag turns that into a failure.
        bool shown = false;
        Receive(orgs, [&](const TTreeComparison& comparison) {
            TfrmTreeCompare form(nullptr, images);
            form.Prepare(comparison);
            // Shown without its own modal loop, so `check` runs directly and control comes back
            // here.
            form.show();
            check(form);
            shown = true;
            // Refuses to go on, so inspecting the form ends in a cancelled receive.
            return false;
        });
        QVERIFY(shown);
    }

private slots:
    void init() {
        // A fresh database for each test and data row, since a receive that goes on changes it.
        db_ = std::make_unique<ReceivingDatabase>(kDatabaseOrgs);
        osmir::ui::Prompter::StartScript();
    }
    void cleanup() {
        osmir::ui::Prompter::StopScript();
        db_.reset();
    }

    void showsBothTreesWithUnitCodesAndTheMarks_data() {
        QTest::addColumn<bool>("unmergeable");
        QTest::addColumn<QStringList>("packageTree");

        // The leading spaces are the depth added by CollectTexts. The last department has no unit
        // code and so no prefix, yet it carries the mark as well. The database's group is not in
        // the package and is absent here.
        QTest::newRow("new") << false
                             << QStringList{QStringLiteral("R1:省局"),
                                            QStringLiteral("  B2:办公室"),
                                            QStringLiteral("  N1:新处【新增机构】"),
                                            QStringLiteral("    新科【新增机构】")};
        // The office has the same code 001.001.001 as in the database but unit code B9 instead of
        // B2, which makes it unmergeable.
        QTest::newRow("unmergeable")
            << true
            << QStringList{QStringLiteral("R1:省局"), QStringLiteral("  B9:办公室【无法合并】")};
    }
    void showsBothTreesWithUnitCodesAndTheMarks() {
        QFETCH(bool, unmergeable);
        QFETCH(QStringList, packageTree);
        Inspect(unmergeable ? kWithUnmergeable : kWithNewOrgs, [&](TfrmTreeCompare& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("机构对比"));
            QCOMPARE(Find<QLabel>(form, "lblBase")->text(), QStringLiteral("库中机构树"));
            QCOMPARE(Find<QLabel>(form, "lblPack")->text(), QStringLiteral("数据包中机构树"));
            QVERIFY(
                Find<QWidget>(form, "pnlBase")->isAncestorOf(Find<TframeTree>(form, "frameBase")));
            QVERIFY(
                Find<QWidget>(form, "pnlPack")->isAncestorOf(Find<TframeTree>(form, "framePack")));
            // The same in both data rows: the database's side carries no marks.
            QCOMPARE(TreeTexts(form, "frameBase"),
                     (QStringList{QStringLiteral("R1:省局"), QStringLiteral("  B2:办公室"),
                                  QStringLiteral("  工作组")}));
            QCOMPARE(TreeTexts(form, "framePack"), packageTree);

            const QLabel& explanation = *Find<QLabel>(form, "lblShuoming");
            QCOMPARE(explanation.text(), Explanation(unmergeable));
            QVERIFY(explanation.wordWrap());
            // Red goes with the disabled Continue button, blue with the enabled one.
            QCOMPARE(explanation.palette().color(QPalette::WindowText),
                     QColor(unmergeable ? Qt::red : Qt::blue));
            const QPushButton& continueButton = *Find<QPushButton>(form, "btnContinue");
            QCOMPARE(continueButton.text(), QStringLiteral("继续(&G)"));
            QCOMPARE(continueButton.isEnabled(), !unmergeable);
            QCOMPARE(Find<QPushButton>(form, "btnCancel")->text(), QStringLiteral("取消(&C)"));
        });
    }

    // Below a long list of known departments, the new organisation is scrolled into view.
    void theFirstNotedOrganisationIsInView() {
        OrgRows many = kDatabaseOrgs;
        // Adds fifty departments, 001.001.010 to 001.001.059, to make the list longer than the
        // view.
        for (int i = 10; i < 60; ++i) {
            many.push_back(
                {"001.001.0" + std::to_string(i), "001.001", "处室" + std::to_string(i), "", "2"});
        }
        // Releases the database made by init first; assigning alone would build the new one while
        // the old still existed.
        db_.reset();
        db_ = std::make_unique<ReceivingDatabase>(many);
        // Added after the database was made, so only the package has it and it is the one new
        // organisation.
        many.push_back({"001.001.099", "001.001", "新处", "N1", "1"});
        Inspect(many, [](TfrmTreeCompare& form) {
            const QTreeView& tree = *Find<TframeTree>(form, "framePack")->Tree();
            const QModelIndex root = tree.model()->index(0, 0);
            // The last child of the root: code 099 comes after all the others.
            const QModelIndex added =
                tree.model()->index(tree.model()->rowCount(root) - 1, 0, root);
            QCOMPARE(added.data().toString(), QStringLiteral("N1:新处【新增机构】"));
            // The whole row must lie within the viewport. A row that is not laid out has an empty
            // rectangle, which is never contained.
            QVERIFY(tree.viewport()->rect().contains(tree.visualRect(added)));
            // Scrolling to the row must not select it.
            QVERIFY(!tree.selectionModel()->isSelected(added));
        });
    }

    // Units show images 0 and 2, groups 1 and 3, departments none.
    void picturesFollowTheOrganisationType() {
        std::set<int> asked;
        Inspect(
            kWithNewOrgs,
            [&](TfrmTreeCompare& form) {
                // The database's tree is used because the package has no group: its root is a
                // unit, child 0 a department and child 1 a group.
                const QAbstractItemModel& model =
                    *Find<TframeTree>(form, "frameBase")->Tree()->model();
                const QModelIndex root = model.index(0, 0);
                QVERIFY(!model.data(root, Qt::DecorationRole).isNull());
                QVERIFY(model.data(model.index(0, 0, root), Qt::DecorationRole).isNull());
                QVERIFY(!model.data(model.index(1, 0, root), Qt::DecorationRole).isNull());
            },
            [&asked](int index) {
                asked.insert(index);
                QPixmap picture(16, 16);
                // Gives each index its own hue, 0, 60, 120 and 180, so the pictures differ.
                picture.fill(QColor::fromHsv(index * 60, 255, 255));
                return QIcon(picture);
            });
        // Exact equality shows that both pictures of units and of groups were requested, and no
        // further index for departments.
        QCOMPARE(asked, (std::set<int>{0, 1, 2, 3}));
    }

    void onlyContinueGoesOn_data() {
        QTest::addColumn<WayOut>("way");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("continue") << WayOut::Continue << true;
        QTest::newRow("cancel") << WayOut::Cancel << false;
        QTest::newRow("escape") << WayOut::Escape << false;
        QTest::newRow("close box") << WayOut::CloseBox << false;
    }
    void onlyContinueGoesOn() {
        QFETCH(WayOut, way);
        QFETCH(bool, goesOn);
        const std::string before = db_->Dump();
        TExchangeResult result;
        // Here the receive opens the form itself through TreeComparisonCallback, unlike in
        // Inspect, so the way out travels the whole path back to the result.
        const ModalVisit visit = WhileModal<TfrmTreeCompare>(
            [way](TfrmTreeCompare& form) { Leave(form, way); },
            [&] { result = Receive(kWithNewOrgs, osmir::ui::TreeComparisonCallback(nullptr)); });
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen);
        if (goesOn) {
            QVERIFY(result.Succeeded());
            // The three organisations of the database plus the two new ones. The group missing
            // from the package is kept.
            QCOMPARE(db_->Count("B01"), 5);
        } else {
            QCOMPARE(result.Status, TExchangeStatus::Cancelled);
            // Giving up is not reported as an error, so there is no message, and the dump shows
            // that nothing was written.
            QVERIFY(result.Message.empty());
            QCOMPARE(db_->Dump(), before);
        }
    }
};

QTEST_MAIN(TreeCompareFormTest)
#include "treecompareform_test.moc"
