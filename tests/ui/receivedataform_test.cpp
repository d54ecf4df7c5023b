// The receive dialog: the package chosen through the file dialog and its extension checked
// exactly, a missing file refused with the dialog left open, duplicates replaced or kept as the
// override box says, and the organisation comparison shown before anything is written: new
// organisations created on Continue, an unmergeable one ending the receive without a change
// and without a message.
#include "base/ui/prompter.h"
#include "exchange/ui/receivedataform.h"
#include "exchange/ui/treecompareform.h"
#include "model/ui/buttonedit.h"
#include "model/ui/treeframe.h"
#include "support/exchangepackages.h"
#include "support/modalwindow.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

using osmir::test::ModalVisit;
using osmir::test::OrgRows;
using osmir::test::PersonRows;
using osmir::test::ReceivingDatabase;
using osmir::test::WhileModal;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TButtonEdit;
using osmir::ui::TframeTree;
using osmir::ui::TfrmReceiveData;
using osmir::ui::TfrmTreeCompare;

namespace {

// A root and one child. The first two values are the organisation's code and its parent's, the
// third is its name, the fourth is shown before the name in the tree ("R1:省局") and the last is its
// type, which decides whether two of the same name can be merged.
const OrgRows kDatabaseOrgs = {{"001.001", "", "省局", "R1", "1"},
                               {"001.001.001", "001.001", "办公室", "", "2"}};

// Both persons belong to the child organisation 001.001.001. Packages and the database are filled
// from the same list, which is what makes the persons duplicates.
const PersonRows kPersons = {
    {"11111111-1111-1111-1111-111111111111", "张三", "110101198001010011", "001.001.001"},
    {"22222222-2222-2222-2222-222222222222", "李四", "110101198001010022", "001.001.001"}};

// Searches the whole widget tree below the form and gives null unless both the type and the object
// name fit. The callers use the result at once, so the names passed in must stay those of the
// forms' components.
template <typename T> T* Find(const QWidget& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}

// Used both for the scripted answer and for the expected text of the edit, so the two sides go
// through the same conversion.
QString Path(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// The prompts asked so far as "caption: text", file dialogs as their filter.
QStringList Prompts() {
    QStringList prompts;
    for (const PromptRecord& record : Prompter::Asked()) {
        // For example, the open dialog's caption "打开" and its filter give the text of
        // kOpenFilePrompt. Comparing the whole list also shows that no other prompt came in
        // between.
        prompts << record.caption + QStringLiteral(": ") + record.text;
    }
    return prompts;
}

// The texts of a tree frame's nodes, depth first, indented by level.
void CollectTexts(const QAbstractItemModel& model, const QModelIndex& parent, int depth,
                  QStringList& texts) {
    // A node is added before its children, and each level indents by two spaces: a top node has
    // none, its child "  办公室" has two.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        texts << QString(2 * depth, QLatin1Char(' ')) + index.data().toString();
        CollectTexts(model, index, depth + 1, texts);
    }
}
// Reads the model rather than the view, so the nodes of a collapsed branch are included. The
// invalid index passed as parent stands for the root, which puts the top nodes at depth 0.
QStringList TreeTexts(const TframeTree& frame) {
    QStringList texts;
    CollectTexts(*frame.Tree()->model(), {}, 0, texts);
    return texts;
}

const QString kOpenFilePrompt = QStringLiteral("打开: 信息上报包(*.vqup)");
// The 2 is the number of entries in kPersons; a package with another number of persons needs
// another text.
const QString kQuestion = QStringLiteral("提示: 上报文件中有2位人员，您确定要接收数据吗？");

} // namespace

class ReceiveDataFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReceivingDatabase> db_;
    // Built on the module of db_, so it must go before it. Members are destroyed in reverse order
    // of declaration, which keeps this right even when cleanup didn't reset them.
    std::unique_ptr<TfrmReceiveData> form_;

    // Looked up on each call, since init builds a new form for each row and a kept pointer would
    // outlive its form.
    TButtonEdit& FileEdit() const { return *Find<TButtonEdit>(*form_, "btnFileName"); }
    QCheckBox& OverrideBox() const { return *Find<QCheckBox>(*form_, "chkbxOverride"); }
    QPushButton& Continue() const { return *Find<QPushButton>(*form_, "btnContinue"); }

    // Chooses the file in the file dialog that the edit's button opens.
    void Choose(const std::filesystem::path& file) {
        // The answer has to be queued before the click, because the click opens the file dialog
        // and handles its result before it returns.
        Prompter::AddAnswer(PromptAnswer::Path(Path(file)));
        FileEdit().Button()->click();
    }

    // Chooses the package and clicks Continue, answering the question with Yes and the
    // comparison, when one opens, with `act`.
    ModalVisit ReceiveWith(const std::filesystem::path& package,
                           const std::function<void(TfrmTreeCompare&)>& act = {}) {
        Choose(package);
        // Taken by the question on how many persons to receive. A package refused before that
        // question would leave this answer unused and fail cleanup, so tests of such packages
        // click Continue themselves.
        Prompter::AddAnswer(PromptAnswer::Yes());
        // The click doesn't return while the comparison is open, so `act` has to run from inside
        // its modal loop. The visit returned tells whether a comparison opened at all.
        return WhileModal<TfrmTreeCompare>(act, [this] { Continue().click(); });
    }

    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        db_->Database().QueryColumn(sql, values);
        return values;
    }

private slots:
    // Each data row gets a fresh database with the two organisations and no person. The form is
    // shown without a modal loop, so the test goes on and isVisible can later tell whether the
    // form closed itself.
    void init() {
        db_ = std::make_unique<ReceivingDatabase>(kDatabaseOrgs);
        form_ = std::make_unique<TfrmReceiveData>(db_->Module(), nullptr);
        form_->show();
        Prompter::StartScript();
    }

    void cleanup() {
        // An answer left over means that a prompt the test counted on was not asked.
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
        // The form goes first, as it was built on the database's module.
        form_.reset();
        db_.reset();
    }

    void hasItsComponentsAndTicksOverrideByDefault() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("信息接收"));
        QVERIFY(FileEdit().isReadOnly());
        // Read-only, the edit takes its file from its button alone, which must therefore show.
        QVERIFY(FileEdit().IsButtonVisible());
        QVERIFY(FileEdit().text().isEmpty());
        QCOMPARE(OverrideBox().text(), QStringLiteral("覆盖重复人员"));
        QVERIFY(OverrideBox().isChecked());
        // The ampersand marks Y as the shortcut letter, so the text is compared with it.
        QCOMPARE(Continue().text(), QStringLiteral("确定(&Y)"));
        QCOMPARE(Find<QPushButton>(*form_, "btnCancel")->text(), QStringLiteral("取消(&C)"));
    }

    void choosingTakesOnlyTheExactExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("report package") << QStringLiteral("a.vqup") << true;
        QTest::newRow("capitals") << QStringLiteral("a.VQUP") << false;
        QTest::newRow("mixed case") << QStringLiteral("a.Vqup") << false;
        QTest::newRow("backup") << QStringLiteral("a.vqdb") << false;
        // The name consists of the extension's letters without a dot. A check that only compared
        // the end of the text would take it.
        QTest::newRow("no extension") << QStringLiteral("vqup") << false;
    }
    void choosingTakesOnlyTheExactExtension() {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        // No such file is written: choosing judges the name alone, and whether the file exists is
        // looked at on Continue.
        const std::filesystem::path file = db_->Dir() / name.toStdString();
        Choose(file);
        QCOMPARE(FileEdit().text(), taken ? Path(file) : QString());
        QStringList expected{kOpenFilePrompt};
        if (!taken) {
            expected << QStringLiteral("提示: 所选文件类型不正确！");
            // The message itself is fixed, while of the details it is asked only that there are
            // some, so their wording may change.
            QVERIFY(!Prompter::Asked().back().details.isEmpty());
        }
        QCOMPARE(Prompts(), expected);
    }

    void aCancelledFileDialogChangesNothing() {
        Choose(db_->Dir() / "first.vqup");
        Prompter::AddAnswer(PromptAnswer::DialogCancelled());
        FileEdit().Button()->click();
        // The first choice stays. The empty path of a cancelled dialog must not reach the
        // extension check either, which would add a message to the two dialogs expected below.
        QCOMPARE(FileEdit().text(), Path(db_->Dir() / "first.vqup"));
        QCOMPARE(Prompts(), (QStringList{kOpenFilePrompt, kOpenFilePrompt}));
    }

    void continueRefusesAMissingFileAndStaysOpen() {
        Continue().click(); // no file chosen: nothing happens
        QVERIFY(Prompter::Asked().empty());
        QVERIFY(form_->isVisible());

        // The extension is right, so the file is taken into the edit and is found missing only on
        // Continue.
        Choose(db_->Dir() / "gone.vqup");
        const std::string before = db_->Dump();
        Continue().click();
        QCOMPARE(Prompts(), (QStringList{kOpenFilePrompt,
                                         QStringLiteral("提示: 文件路径不正确，请重新选择!")}));
        // Left open so that another file can be chosen. A package that exists but can't be
        // received closes the dialog instead, as the last test shows.
        QVERIFY(form_->isVisible());
        QVERIFY(!form_->Received());
        QCOMPARE(db_->Dump(), before);
    }

    // The database holds both persons already; the package brings them again.
    void overrideDecidesWhetherDuplicatesAreReplaced_data() {
        QTest::addColumn<bool>("override");
        QTest::newRow("ticked") << true;
        QTest::newRow("not ticked") << false;
    }
    void overrideDecidesWhetherDuplicatesAreReplaced() {
        QFETCH(bool, override);
        for (const auto& person : kPersons) {
            osmir::test::InsertPerson(db_->Database(), person);
        }
        // The organisations are the database's own, so there is nothing to compare and no
        // comparison opens.
        const auto package = db_->WritePackage("same.vqup", "U", kDatabaseOrgs, kPersons);
        OverrideBox().setChecked(override);
        const ModalVisit comparison = ReceiveWith(package);

        QVERIFY(!comparison.opened);
        QVERIFY(form_->Received());
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->result(), int(QDialog::Accepted));
        // The form keeps the success message in its result and doesn't show it: the last prompt
        // checked below is the question. ReceiveData is what tells it.
        QCOMPARE(QString::fromStdString(form_->Result().Message), QStringLiteral("信息接收成功！"));
        QCOMPARE(Prompts(), (QStringList{kOpenFilePrompt, kQuestion}));
        // Two in both cases: a duplicate is replaced or kept, not added beside the old row, which
        // would make four.
        QCOMPARE(db_->Count("A01"), 2);
        // Ordered by A0184 and not by key, because the keys may have changed; this keeps the rows
        // in the order of kPersons.
        const std::vector<std::string> keys = Column("select A0000 from A01 order by A0184");
        const std::vector<std::string> oldKeys = {kPersons[0].key, kPersons[1].key};
        if (override) {
            // The package brings the very keys the database already holds, so differing keys show
            // that replaced persons are stored under newly made ones, not under those of the
            // package.
            QVERIFY(keys[0] != oldKeys[0] && keys[1] != oldKeys[1]);
        } else {
            QCOMPARE(keys, oldKeys);
        }
    }

    void newOrganisationsAreShownAndCreatedOnContinue() {
        OrgRows packageOrgs = kDatabaseOrgs;
        packageOrgs.push_back({"001.001.009", "001.001", "新处", "", "2"});
        const auto package = db_->WritePackage("new.vqup", "U", packageOrgs, kPersons);
        QStringList packageTree;
        // Starts as false so that the check below fails if the function never ran.
        bool continueEnabled = false;
        const ModalVisit comparison = ReceiveWith(package, [&](TfrmTreeCompare& compare) {
            packageTree = TreeTexts(*Find<TframeTree>(compare, "framePack"));
            continueEnabled = Find<QPushButton>(compare, "btnContinue")->isEnabled();
            // Must come last: the click closes the comparison, so the tree and the button's state
            // are read before it.
            Find<QPushButton>(compare, "btnContinue")->click();
        });
        QVERIFY(comparison.opened);
        QVERIFY(!comparison.leftOpen);
        QVERIFY(continueEnabled);
        QCOMPARE(packageTree, (QStringList{QStringLiteral("R1:省局"), QStringLiteral("  办公室"),
                                           QStringLiteral("  新处【新增机构】")}));
        QVERIFY(form_->Received());
        // The package's code 001.001.009 is not kept. The new organisation gets the next one free
        // under its parent, 001.001.002 after 001.001.001.
        QCOMPARE(
            Column("select B0111 || ' ' || B0101 from B01 order by B0111"),
            (std::vector<std::string>{"001.001 省局", "001.001.001 办公室", "001.001.002 新处"}));
        QCOMPARE(db_->Count("A01"), 2);
    }

    // A package organisation named like a database one but of another type.
    void anUnmergeableOrganisationEndsTheReceiveWithoutChangeOrMessage_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }
    void anUnmergeableOrganisationEndsTheReceiveWithoutChangeOrMessage() {
        QFETCH(bool, closeBox);
        // The child has the name and parent of the database's 办公室 but type 1 instead of 2, so it
        // can neither be merged nor be counted as new.
        const auto package = db_->WritePackage(
            "blocked.vqup", "U",
            {{"001.001", "", "省局", "R1", "1"}, {"001.001.001", "001.001", "办公室", "", "1"}},
            kPersons);
        const std::string before = db_->Dump();
        // ReceiveWith would not do here: it queues a Yes, and the receive ends before any question
        // takes it.
        Choose(package);
        QStringList packageTree;
        // Starts as true, the opposite of what is expected, so the check can't pass unless the
        // comparison was really inspected.
        bool continueEnabled = true;
        const ModalVisit comparison = WhileModal<TfrmTreeCompare>(
            [&](TfrmTreeCompare& compare) {
                packageTree = TreeTexts(*Find<TframeTree>(compare, "framePack"));
                continueEnabled = Find<QPushButton>(compare, "btnContinue")->isEnabled();
                if (closeBox) {
                    compare.close();
                } else {
                    Find<QPushButton>(compare, "btnCancel")->click();
                }
            },
            [this] { Continue().click(); });
        QVERIFY(comparison.opened);
        QVERIFY(!comparison.leftOpen);
        QVERIFY(!continueEnabled);
        QCOMPARE(packageTree,
                 (QStringList{QStringLiteral("R1:省局"), QStringLiteral("  办公室【无法合并】")}));
        QCOMPARE(Prompts(), QStringList{kOpenFilePrompt}); // no question, no message
        QVERIFY(!form_->Received());
        QVERIFY(!form_->isVisible());
        QCOMPARE(db_->Dump(), before);
    }

    // The main window's way in: the dialog modal, and the success told after it closed.
    void receiveDataToldOfSuccessOnly_data() {
        QTest::addColumn<bool>("continued");
        QTest::newRow("continue") << true;
        QTest::newRow("cancel") << false;
    }
    void receiveDataToldOfSuccessOnly() {
        QFETCH(bool, continued);
        const auto package = db_->WritePackage("two.vqup", "U", kDatabaseOrgs, kPersons);
        bool received = false;
        const ModalVisit dialog = WhileModal<TfrmReceiveData>(
            [&](TfrmReceiveData& form) {
                // No answers are queued on this path, as nothing would take them and cleanup would
                // report them.
                if (!continued) {
                    Find<QPushButton>(form, "btnCancel")->click();
                    return;
                }
                // Both answers are queued ahead and taken in order: the path by the edit's button,
                // the Yes by Continue.
                Prompter::AddAnswer(PromptAnswer::Path(Path(package)));
                Prompter::AddAnswer(PromptAnswer::Yes());
                // The components are looked up on the dialog that ReceiveData opened. The
                // accessors of this class would reach form_, which is another form and has no part
                // in the receive.
                Find<TButtonEdit>(form, "btnFileName")->Button()->click();
                Find<QPushButton>(form, "btnContinue")->click();
            },
            [&] { received = osmir::ui::ReceiveData(db_->Module(), nullptr, form_.get()); });
        QVERIFY(dialog.opened);
        QVERIFY(!dialog.leftOpen);
        QCOMPARE(received, continued);
        QCOMPARE(Prompts(), continued ? (QStringList{kOpenFilePrompt, kQuestion,
                                                     QStringLiteral("提示: 信息接收成功！")})
                                      : QStringList{});
        QCOMPARE(db_->Count("A01"), continued ? 2 : 0);
    }

    // A name longer than its field refuses the package; the details say whose, in which set and
    // which field, and nothing is stored.
    void aRefusedValueIsNamedInTheDetails() {
        PersonRows persons = kPersons;
        // Only the second person is made invalid. The first could be stored, so the unchanged dump
        // at the end shows that one refused value keeps out the whole package.
        persons[1].name.clear();
        for (int i = 0; i < 11; ++i) { // 22 GBK bytes in a field of 20
            persons[1].name += "长";
        }
        const auto package = db_->WritePackage("long.vqup", "U", kDatabaseOrgs, persons);
        const std::string before = db_->Dump();
        // The queued Yes is used up, as cleanup confirms, so this refusal comes after the question
        // has been answered.
        ReceiveWith(package);
        const PromptRecord& refusal = Prompter::Asked().back();
        QCOMPARE(refusal.kind, PromptRecord::Kind::Error);
        QCOMPARE(refusal.text, QStringLiteral("文件类型有问题，无法接收！"));
        // The table, the field and the key of the second person, so that the faulty value can be
        // found in the package.
        for (const char* named : {"A01", "A0101", "22222222-2222-2222-2222-222222222222"}) {
            QVERIFY2(refusal.details.contains(QLatin1String(named)), qPrintable(refusal.details));
        }
        QVERIFY(!form_->Received());
        QCOMPARE(db_->Dump(), before);
    }

    void aFailedReceiveIsReportedWithItsCause() {
        // Written as kind "B" under the extension of kind "U". The name passes when the file is
        // chosen, and the content is refused on Continue, before the question, so no Yes is
        // queued.
        const auto backup = db_->WritePackage("backup.vqup", "B", kDatabaseOrgs, kPersons);
        Choose(backup);
        Continue().click();
        QCOMPARE(Prompts(),
                 (QStringList{
                     kOpenFilePrompt,
                     QStringLiteral("提示: 当前数据包格式不对，请选择正确的数据包（*.vqup）！")}));
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::Error);
        QVERIFY(!Prompter::Asked().back().details.isEmpty());
        QVERIFY(!form_->Received());
        QVERIFY(!form_->isVisible());
    }
};

// Creates the QApplication the forms need; the .moc file after it supplies the meta-object code of
// the class above.
QTEST_MAIN(ReceiveDataFormTest)
#include "receivedataform_test.moc"
