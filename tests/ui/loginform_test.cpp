// The login form: its look, the password accepted only as typed, the refusal's message with the
// focus back in the edit and unlimited retries, Enter as the login button, and Execute's result.
#include "base/apppaths.h"
#include "base/passwordhash.h"
#include "base/ui/prompter.h"
#include "shell/ui/loginform.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

using osmir::AppPaths;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TfrmLogin;

namespace {

// Compared for equality in VerifyRefused, punctuation included, so rewording the form's message
// means changing it here too.
const QString kWrongPassword = QStringLiteral("密码输入有误，请重新输入！");

// findChild searches the children recursively by object name and gives null when the name or the
// type does not match. Callers use the result at once, so these names must follow the form's.
template <typename T> T* Child(const QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

// Counts the Enter keys that reach the watched object.
class EnterCounter : public QObject {
public:
    int count = 0;

protected:
    // The base class returns false, so the event goes on to the watched object and the counter
    // changes nothing in what it observes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast gives null for events that are not key events. A key click sends a press and a
        // release, both QKeyEvent, so the type check below makes one click count once.
        const auto* key = dynamic_cast<const QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key != nullptr &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so the stored password,
// the prompts and the form of one row do not reach the next.
class LoginFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<osmir::test::TempDir> programDir_;
    std::unique_ptr<osmir::test::ScratchDatabase> database_;
    // Declared after the database, so that it is destroyed first even without cleanup(): the form
    // is built on the database's module.
    std::unique_ptr<TfrmLogin> form_;

    // Built anew on each call from the same folder, so it can be used as soon as init() has made
    // programDir_.
    AppPaths Paths() const { return AppPaths(programDir_->Dir()); }
    QLineEdit* PasswordEdit() const { return Child<QLineEdit>(*form_, "edtPassword"); }
    QPushButton* EnterButton() const { return Child<QPushButton>(*form_, "btnEnter"); }

    // Writes the text exactly as given; whether it is a hash or readable text is the caller's
    // choice. The parameter is set before Execute runs the statement that names it.
    void SetStoredPassword(const std::string& stored) {
        database_->Database().SetTextParam(":spassword", stored);
        database_->Database().Execute(
            "update user_log set spassword = :spassword where sname = 'admin'");
    }

    // Shows the form as Execute would, active, with the focus in the password edit.
    void ShowActive() {
        form_->show();
        form_->activateWindow();
        // QApplication::focusWidget() reports a widget while one of the program's windows is
        // active, so the focus checks depend on this wait. A failed QVERIFY returns from this
        // helper, not from the calling test.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // Types the text and clicks the login button with the mouse, which takes the focus.
    void TypeAndClickEnter(const QString& text) {
        // keyClicks adds to what the edit holds, so text left from an earlier attempt would join
        // the new one.
        PasswordEdit()->clear();
        QTest::keyClicks(PasswordEdit(), text);
        // Calling click() would leave the focus in the edit, and VerifyRefused's focus check would
        // then pass without the form doing anything.
        QTest::mouseClick(EnterButton(), Qt::LeftButton);
    }

    // Execute with the text typed and the button clicked inside its modal loop. A loop that the
    // click does not end is ended after a while, failing the test instead of hanging it.
    bool ExecuteTyping(const QString& typed, const QString& button) {
        PasswordEdit()->clear();
        // Queued before Execute is called, so it runs once the modal loop handles events. With the
        // form as context object, the call is dropped if the form is gone.
        QTimer::singleShot(0, form_.get(), [this, typed, button] {
            QTest::keyClicks(PasswordEdit(), typed);
            form_->findChild<QPushButton*>(button)->click();
        });
        bool strayLoop = false;
        QTimer guard;
        guard.setSingleShot(true);
        // strayLoop is captured by reference; it is declared before the guard and so outlives it.
        // When the function returns, the guard's destructor stops the timer.
        connect(&guard, &QTimer::timeout, form_.get(), [this, &strayLoop] {
            strayLoop = true;
            form_->reject();
        });
        // Ten seconds, in milliseconds. The timer needs an event loop to fire, and Execute's modal
        // loop provides it.
        guard.start(10000);
        const bool accepted = form_->Execute();
        // QVERIFY2 returns without a value, which a function returning bool does not allow, so the
        // check sits in a lambda of its own. The failure is recorded and the function still
        // returns a result.
        [&] { QVERIFY2(!strayLoop, "the click did not end the modal loop"); }();
        return accepted;
    }

    // Expects exactly one prompt since StartScript, so it fits the first refusal of a test; later
    // refusals are checked by the number of prompts.
    void VerifyRefused() {
        QVERIFY(!form_->PasswordAccepted());
        QVERIFY(form_->isVisible());
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        const PromptRecord& message = Prompter::Asked().front();
        QCOMPARE(message.caption, QStringLiteral("提示"));
        QCOMPARE(message.text, kWrongPassword);
        QCOMPARE(QApplication::focusWidget(), PasswordEdit());
    }

private slots:
    // The form takes the paths and the database module, so both exist before it. The image folder
    // is created empty, which leaves form_ without a picture.
    void init() {
        programDir_ = std::make_unique<osmir::test::TempDir>();
        std::filesystem::create_directories(Paths().ImgDir());
        database_ = std::make_unique<osmir::test::ScratchDatabase>();
        form_ = std::make_unique<TfrmLogin>(Paths(), database_->Module());
        Prompter::StartScript();
    }

    // Runs after a failed test too. The order is the reverse of init(): the form goes before the
    // database it uses, and the folder goes last.
    void cleanup() {
        Prompter::StopScript();
        form_.reset();
        database_.reset();
        programDir_.reset();
    }

    void hasItsCaptionSizeAndControlsInPlace() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("登录"));
        QVERIFY(form_->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form_->size(), QSize(598, 317));
        QCOMPARE(Child<QLabel>(*form_, "Image1")->geometry(), QRect(0, 0, 598, 317));
        const auto* label = Child<QLabel>(*form_, "lblPsd");
        QCOMPARE(label->text(), QStringLiteral("密码"));
        QCOMPARE(label->geometry(), QRect(190, 200, 50, 24));
        QCOMPARE(PasswordEdit()->geometry(), QRect(245, 198, 200, 28));
        QCOMPARE(EnterButton()->text(), QStringLiteral("登录"));
        QCOMPARE(EnterButton()->geometry(), QRect(245, 250, 90, 32));
        const auto* cancel = Child<QPushButton>(*form_, "btnCancel");
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        // The buttons span the edit's width: btnEnter starts at its left edge, 245, and btnCancel
        // ends at 355 + 90 = 445, the edit's right edge, 245 + 200.
        QCOMPARE(cancel->geometry(), QRect(355, 250, 90, 32));
    }

    void showsTypedCharactersAsStars() {
        QTest::keyClicks(PasswordEdit(), QStringLiteral(" pw "));
        QCOMPARE(PasswordEdit()->echoMode(), QLineEdit::Password);
        // displayText() is what the edit paints. The four characters, both blanks included, give
        // four stars.
        QCOMPARE(PasswordEdit()->displayText(), QStringLiteral("****"));
    }

    void showsThePictureOfTheImgFolder() {
        // As large as the form, so the picture needs no scaling to fill it.
        QImage picture(598, 317, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        const std::filesystem::path file = Paths().ImgDir() / "login.jpg";
        QVERIFY(picture.save(QString::fromStdString(file.string()), "JPG"));
        // A second form is needed, because init() built form_ before the file existed.
        TfrmLogin withPicture(Paths(), database_->Module());
        auto* image = Child<QLabel>(withPicture, "Image1");
        QVERIFY(!image->pixmap().isNull());
        const QColor shown = image->grab().toImage().pixelColor(300, 150);
        // JPEG is lossy, so the colour is checked within limits: red from 193 to 207 for the 200
        // painted, green below 40 for the 30.
        QVERIFY2(qAbs(shown.red() - 200) < 8 && shown.green() < 40, qPrintable(shown.name()));

        // Without the picture a plain colour fills the form.
        QVERIFY(Child<QLabel>(*form_, "Image1")->pixmap().isNull());
        QVERIFY(Child<QLabel>(*form_, "Image1")->autoFillBackground());
    }

    void appearsCentredWithTheFocusInThePasswordEdit() {
        ShowActive();
        QCOMPARE(form_->frameGeometry().center(), form_->screen()->availableGeometry().center());
        QCOMPARE(QApplication::focusWidget(), PasswordEdit());
    }

    void acceptsOnlyTheStoredPasswordAsTyped_data() {
        QTest::addColumn<QString>("storedAs"); // "hash" or "readable"; empty: the scratch one
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        const QString admin = QString::fromUtf8(osmir::test::ScratchDatabase::kAdminPassword);
        const QString hash = QStringLiteral("hash");
        const QString readable = QStringLiteral("readable");
        const QString blanks = QStringLiteral(" pw ");
        QTest::newRow("same") << QString() << QString() << admin << true;
        // Needs a capital letter in the scratch password; without one the lower-case text would be
        // the password itself.
        QTest::newRow("other case") << QString() << QString() << admin.toLower() << false;
        QTest::newRow("trailing blank") << QString() << QString() << admin + ' ' << false;
        QTest::newRow("empty field") << QString() << QString() << QString() << false;
        QTest::newRow("hash of blanks, same") << hash << blanks << blanks << true;
        QTest::newRow("hash of blanks, trimmed") << hash << blanks << blanks.trimmed() << false;
        // An empty field is not refused as such: it is accepted where the stored password is empty
        // and refused in the "empty field" row above.
        QTest::newRow("hash of empty, empty field") << hash << QString() << QString() << true;
        QTest::newRow("hash of empty, blank") << hash << QString() << QStringLiteral(" ") << false;
        QTest::newRow("readable, same") << readable << blanks << blanks << true;
        QTest::newRow("readable, trimmed") << readable << blanks << blanks.trimmed() << false;
        QTest::newRow("readable empty, empty field") << readable << QString() << QString() << true;
        QTest::newRow("readable empty, typed") << readable << QString() << blanks << false;
    }

    void acceptsOnlyTheStoredPasswordAsTyped() {
        QFETCH(QString, storedAs);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        if (!storedAs.isEmpty()) {
            const std::string text = stored.toStdString();
            // init() has already built the form, so these rows also require that it reads the
            // stored password after its construction.
            SetStoredPassword(storedAs == QStringLiteral("hash") ? osmir::HashPassword(text)
                                                                 : text);
        }
        ShowActive();
        TypeAndClickEnter(typed);
        if (accepted) {
            QVERIFY(form_->PasswordAccepted());
            QVERIFY(!form_->isVisible());
            QVERIFY(Prompter::Asked().empty());
        } else {
            VerifyRefused();
        }
    }

    void retriesWithoutLimit() {
        ShowActive();
        for (int attempt = 1; attempt <= 5; ++attempt) {
            TypeAndClickEnter(QStringLiteral("wrong %1").arg(attempt));
            // The script is not restarted between attempts, so the prompts add up: after attempt 3
            // there are three.
            QCOMPARE(Prompter::Asked().size(), std::size_t(attempt));
        }
        TypeAndClickEnter(QString::fromUtf8(osmir::test::ScratchDatabase::kAdminPassword));
        QVERIFY(form_->PasswordAccepted());
    }

    void enterInTheEditActsAsTheLoginButtonAndGoesNoFurther() {
        EnterCounter reachedForm;
        // A key that a child widget leaves unhandled passes on to its parent, so a filter on the
        // form sees an Enter that the edit did not keep.
        form_->installEventFilter(&reachedForm);
        ShowActive();
        QTest::keyClicks(PasswordEdit(), QStringLiteral("wrong"));
        QTest::keyClick(PasswordEdit(), Qt::Key_Return);
        VerifyRefused();
        // Qt::Key_Enter is the keypad's key and Qt::Key_Return the main one; both have to log in.
        QTest::keyClick(PasswordEdit(), Qt::Key_Enter);
        QCOMPARE(Prompter::Asked().size(), std::size_t{2});
        QCOMPARE(reachedForm.count, 0);

        PasswordEdit()->clear();
        QTest::keyClicks(PasswordEdit(),
                         QString::fromUtf8(osmir::test::ScratchDatabase::kAdminPassword));
        QTest::keyClick(PasswordEdit(), Qt::Key_Return);
        QVERIFY(form_->PasswordAccepted());
        QVERIFY(!form_->isVisible());
        QCOMPARE(reachedForm.count, 0);
    }

    void executeReturnsWhetherThePasswordWasAccepted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        const QString admin = QString::fromUtf8(osmir::test::ScratchDatabase::kAdminPassword);
        QTest::newRow("login") << admin << QStringLiteral("btnEnter") << true;
        // The right password is typed, so a false result can come from the button alone.
        QTest::newRow("cancel, the password typed")
            << admin << QStringLiteral("btnCancel") << false;
    }

    void executeReturnsWhetherThePasswordWasAccepted() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        QCOMPARE(ExecuteTyping(typed, button), accepted);
        QVERIFY(!form_->isVisible());
    }

    void executeStartsFromARefusal() {
        const QString admin = QString::fromUtf8(osmir::test::ScratchDatabase::kAdminPassword);
        QVERIFY(ExecuteTyping(admin, QStringLiteral("btnEnter")));
        // The same form was accepted just before; a result kept from that run would show up here
        // as true.
        QVERIFY(!ExecuteTyping(QStringLiteral("wrong"), QStringLiteral("btnCancel")));
        QVERIFY(!form_->PasswordAccepted());
    }
};

QTEST_MAIN(LoginFormTest)
#include "loginform_test.moc"
