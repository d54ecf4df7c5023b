// The password change dialog: its look, the five checks in their order with the focus in the
// named edit and nothing stored, the new password stored as a hash (the old one refused from
// then on, the login taking the new one), a failure to store it reported as such, and closing
// without a change.
#include "base/apppaths.h"
#include "base/passwordhash.h"
#include "base/ui/prompter.h"
#include "shell/ui/loginform.h"
#include "shell/ui/passwordform.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TfrmLogin;
using osmir::ui::TfrmPassword;

namespace {

// The right old password in these tests. The rows that need a wrong one type another text or add a
// blank to this one.
const QString kAdmin = QString::fromUtf8(osmir::test::ScratchDatabase::kAdminPassword);
// Object names in the order old, new, repeated. TypeAndSave, the label texts and the "focus"
// column all go by these indexes, so the order has to change in all of them together.
const char* const kEditNames[] = {"btn_Oldpassword", "btn_NewPassword", "btn_NewPasswordAgain"};

// Reads the column itself, so that a test sees what is in the database and not what the dialog
// reports about it.
std::string StoredAdminPassword(osmir::TSQLiteDatabase& database) {
    return database.QueryText("select spassword from user_log where sname = 'admin'");
}

} // namespace

// QTest runs the private slots as tests, with init before and cleanup after each, so every test
// and every data row starts on a fresh database and dialog. The helpers stand outside the slots so
// that they are not run as tests.
class PasswordFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<osmir::test::ScratchDatabase> database_;
    // Works on the module of database_, so it has to go first. Its place after database_ gives
    // that order on destruction, and cleanup keeps to it too.
    std::unique_ptr<TfrmPassword> dialog_;

    // Null when the dialog has no edit of that name. The test of the dialog's look checks this for
    // all three names.
    QLineEdit* Edit(const char* name) const {
        return dialog_->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) const {
        return dialog_->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // The label that names the edit.
    const QLabel* LabelOf(const QLineEdit* edit) const {
        // Goes by the buddy link, so a label that merely stands beside the edit does not count.
        for (const QLabel* label : dialog_->findChildren<QLabel*>()) {
            if (label->buddy() == edit) {
                return label;
            }
        }
        return nullptr;
    }

    // QApplication::focusWidget() gives null while no window of the program is active, so the
    // tests that look at the focus need an active window and not just a shown one.
    void ShowActive() {
        dialog_->show();
        dialog_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    }

    // Types the three texts and clicks the save button with the mouse, which takes the focus.
    void TypeAndSave(const QString& oldPassword, const QString& newPassword,
                     const QString& newPasswordAgain) {
        const QString texts[] = {oldPassword, newPassword, newPasswordAgain};
        for (int i = 0; i < 3; ++i) {
            // Keys are added to what the edit already holds, so it is emptied first.
            Edit(kEditNames[i])->clear();
            QTest::keyClicks(Edit(kEditNames[i]), texts[i]);
        }
        // The focus leaves the edits here, so one found in an edit afterwards was put there by the
        // dialog in its answer to the click.
        QTest::mouseClick(Button("btnOK"), Qt::LeftButton);
    }

    void VerifyOnlyPrompt(PromptRecord::Kind kind, const QString& text) {
        // The count comes first: a failed comparison leaves the helper, so front() is not reached
        // on an empty record.
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        const PromptRecord& prompt = Prompter::Asked().front();
        QCOMPARE(prompt.kind, kind);
        QCOMPARE(prompt.caption, QStringLiteral("提示"));
        QCOMPARE(prompt.text, text);
    }

    // The login form on the same database, as at the next start.
    bool LoginAccepts(const QString& typed) {
        // Declared before the form, so that the folder outlives it.
        const osmir::test::TempDir programDir;
        TfrmLogin login(osmir::AppPaths(programDir.Dir()), database_->Module());
        login.show();
        QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("edtPassword")), typed);
        // Prompts of the dialog may already be on record. After a successful change there is one,
        // so a refused login shows as a growth from 1 to 2 and not as a record that is not empty.
        const std::size_t promptsBefore = Prompter::Asked().size();
        login.findChild<QPushButton*>(QStringLiteral("btnEnter"))->click();
        const bool refused = Prompter::Asked().size() > promptsBefore;
        // A login counts only if the form accepts the password and also raises no prompt while
        // doing so.
        return login.PasswordAccepted() && !refused;
    }

private slots:
    // The database comes first because the dialog is built on its module. The script starts last,
    // with an empty record for the test.
    void init() {
        database_ = std::make_unique<osmir::test::ScratchDatabase>();
        dialog_ = std::make_unique<TfrmPassword>(database_->Module());
        Prompter::StartScript();
    }

    void cleanup() {
        Prompter::StopScript();
        dialog_.reset();
        database_.reset();
    }

    void hasItsCaptionSizeLabelsAndMaskedEdits() {
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("密码修改"));
        QCOMPARE(dialog_->size(), QSize(272, 156));
        const QString labels[] = {QStringLiteral("★旧密码"), QStringLiteral("★新密码"),
                                  QStringLiteral("★重复新密码")};
        for (int i = 0; i < 3; ++i) {
            QLineEdit* edit = Edit(kEditNames[i]);
            QVERIFY2(edit != nullptr, kEditNames[i]);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            // The blank counts as a typed character: three keys have to show as three mask
            // characters. displayText() gives what is painted, whereas text() would give the plain
            // input.
            QTest::keyClicks(edit, QStringLiteral("a b"));
            QCOMPARE(edit->displayText(), QStringLiteral("***"));
            const QLabel* label = LabelOf(edit);
            QVERIFY2(label != nullptr, kEditNames[i]);
            QCOMPARE(label->text(), labels[i]);
        }
        QCOMPARE(Button("btnOK")->text(), QStringLiteral("保存(&S)"));
        QCOMPARE(Button("btnCancel")->text(), QStringLiteral("关闭(&Q)"));
        // Everything fits: nothing is squeezed below what it needs.
        dialog_->show();
        // Runs after show(), when the layout has given the children their final sizes. A child
        // without a minimum hint reports -1 by -1 and passes.
        for (const QWidget* child : dialog_->findChildren<QWidget*>()) {
            QVERIFY2(child->height() >= child->minimumSizeHint().height() &&
                         child->width() >= child->minimumSizeHint().width(),
                     qPrintable(child->objectName()));
        }
    }

    // Each name starts with the number of the check that has to answer. The first rows break one
    // rule each; the "before" rows break several at once, so that the message shows which check
    // runs first.
    void refusesInTheOrderOfTheChecks_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("newPasswordAgain");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus"); // index into kEditNames
        const QString noOld = QStringLiteral("请输入旧密码！");
        const QString noNew = QStringLiteral("请输入新密码！");
        const QString noAgain = QStringLiteral("请再次输入新密码！");
        const QString differ = QStringLiteral("两次输入的新密码不一致，请重新输入！");
        const QString wrongOld = QStringLiteral("旧密码输入错误，请重新输入！");
        const QString pw = QStringLiteral("new pw");
        QTest::newRow("1 old empty") << QString() << pw << pw << noOld << 0;
        QTest::newRow("2 new empty") << kAdmin << QString() << pw << noNew << 1;
        QTest::newRow("3 repeat empty") << kAdmin << pw << QString() << noAgain << 2;
        // "new pw" against "new pw " differs only in the last blank, so the comparison must not
        // trim. The focus goes to the repeated password, index 2.
        QTest::newRow("4 repeat differs by a blank") << kAdmin << pw << pw + ' ' << differ << 2;
        QTest::newRow("5 old wrong") << QStringLiteral("wrong") << pw << pw << wrongOld << 0;
        QTest::newRow("5 old with a blank more") << kAdmin + ' ' << pw << pw << wrongOld << 0;
        QTest::newRow("1 before 2 to 5") << QString() << QString() << QString() << noOld << 0;
        QTest::newRow("2 before 3") << kAdmin << QString() << QString() << noNew << 1;
        QTest::newRow("3 before 5") << QStringLiteral("wrong") << pw << QString() << noAgain << 2;
        // Both the old password and the repetition are wrong here. The mismatch has to be
        // reported, so the old password is compared only after the three texts have passed.
        QTest::newRow("4 before 5")
            << QStringLiteral("wrong") << pw << QStringLiteral("other") << differ << 2;
    }

    void refusesInTheOrderOfTheChecks() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, newPasswordAgain);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // Taken before the attempt, so that equality at the end shows that a refusal wrote
        // nothing.
        const std::string storedBefore = StoredAdminPassword(database_->Database());
        ShowActive();
        TypeAndSave(oldPassword, newPassword, newPasswordAgain);
        VerifyOnlyPrompt(PromptRecord::Kind::Information, message);
        QCOMPARE(QApplication::focusWidget(), Edit(kEditNames[focus]));
        QVERIFY(dialog_->isVisible());
        QCOMPARE(StoredAdminPassword(database_->Database()), storedBefore);
    }

    void storesTheNewPasswordAsAHash() {
        ShowActive();
        // The blanks around the text belong to the password. The logins below show it: the exact
        // text enters, the trimmed one does not, and neither does the former password.
        TypeAndSave(kAdmin, QStringLiteral(" new pw "), QStringLiteral(" new pw "));
        VerifyOnlyPrompt(PromptRecord::Kind::Information, QStringLiteral("修改成功！"));
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        const std::string stored = StoredAdminPassword(database_->Database());
        QVERIFY(osmir::IsPasswordHash(stored));
        QVERIFY(stored.find("new pw") == std::string::npos);
        QVERIFY(LoginAccepts(QStringLiteral(" new pw ")));
        QVERIFY(!LoginAccepts(QStringLiteral("new pw")));
        QVERIFY(!LoginAccepts(kAdmin));
    }

    void aReadablePasswordAdmitsUntilTheFirstChange() {
        database_->Database().Execute(
            "update user_log set spassword = ' plain ' where sname = 'admin'");
        QVERIFY(LoginAccepts(QStringLiteral(" plain ")));
        QVERIFY(!LoginAccepts(QStringLiteral("plain")));
        // The refused login above left a prompt on record. Starting the script again empties it,
        // since VerifyOnlyPrompt expects exactly one.
        Prompter::StartScript();

        ShowActive();
        TypeAndSave(QStringLiteral(" plain "), QStringLiteral("changed"),
                    QStringLiteral("changed"));
        VerifyOnlyPrompt(PromptRecord::Kind::Information, QStringLiteral("修改成功！"));
        const std::string stored = StoredAdminPassword(database_->Database());
        QVERIFY(osmir::IsPasswordHash(stored));
        QVERIFY(stored.find("plain") == std::string::npos);
        QVERIFY(stored.find("changed") == std::string::npos);
        QVERIFY(!LoginAccepts(QStringLiteral(" plain ")));
        QVERIFY(LoginAccepts(QStringLiteral("changed")));
    }

    void aPasswordThatCannotBeStoredIsNoSuccess() {
        // The login takes any named account, the change only the 'admin' one.
        database_->Database().Execute("update user_log set sname = 'clerk' where sname = 'admin'");
        ShowActive();
        TypeAndSave(kAdmin, QStringLiteral("new"), QStringLiteral("new"));
        // The old password passes its check, but there is no 'admin' row left to take the new one.
        // That has to come out as an error with the dialog still open, and the former password
        // still enters.
        VerifyOnlyPrompt(PromptRecord::Kind::Error, QStringLiteral("密码修改失败！"));
        QVERIFY(Prompter::Asked().front().details.contains(QStringLiteral("'admin'")));
        QVERIFY(dialog_->isVisible());
        QVERIFY(LoginAccepts(kAdmin));
    }

    void closingChangesNothing() {
        const std::string storedBefore = StoredAdminPassword(database_->Database());
        ShowActive();
        // All three edits hold values that would pass the checks, so it is the close button, not a
        // refusal, that leaves the password as it was.
        Edit("btn_Oldpassword")->setText(kAdmin);
        Edit("btn_NewPassword")->setText(QStringLiteral("new"));
        Edit("btn_NewPasswordAgain")->setText(QStringLiteral("new"));
        QTest::mouseClick(Button("btnCancel"), Qt::LeftButton);
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
        QVERIFY(Prompter::Asked().empty());
        QCOMPARE(StoredAdminPassword(database_->Database()), storedBefore);
    }
};

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_MAIN(PasswordFormTest)
#include "passwordform_test.moc"
