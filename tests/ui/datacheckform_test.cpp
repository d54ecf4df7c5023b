// The data check window on a few synthetic persons: the faults planted into the persons of the
// organisation checked are listed with their cells and messages in the person list's order,
// persons outside it are not checked, a clean organisation lists nobody and says so, the
// progress window counts the persons, and a double click or Enter on a row asks to open that
// person at its cell.
#include "edit/ui/datacheckform.h"

#include "datamodule/dtmsql.h"
#include "datamodule/organisationpersons.h"
#include "exchange/ui/progressdisplay.h"
#include "model/opencodestru.h"
#include "shell/ui/progressbar.h"
#include "support/checkedprogram.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using osmir::Subordinates;
using osmir::test::CheckedProgram;
using osmir::test::PlantedFault;
using osmir::ui::TfrmDataCheck;

constexpr const char* kRoot = "001.001";

std::vector<std::string> PersonsOf(Subordinates subordinates) {
    return osmir::OrganisationPersonIds(osmir::dtmSQL(), kRoot, subordinates);
}

// A person listed for the root only with its subordinates.
std::string PersonBelowTheRoot() {
    const std::vector<std::string> inRoot = PersonsOf(Subordinates::Excluded);
    for (const std::string& id : PersonsOf(Subordinates::Included)) {
        if (std::find(inRoot.begin(), inRoot.end(), id) == inRoot.end()) {
            return id;
        }
    }
    return {};
}

std::string NameOf(const std::string& personId) {
    osmir::TSQLiteDatabase& database = osmir::dtmSQL().Database();
    database.SetTextParam(":A0000", personId);
    return database.QueryText("select A0101 from A01 where A0000 = :A0000");
}

// The rows of the result list as shown: name, cell, message, person key.
QStringList ShownRows(const TfrmDataCheck& form) {
    const QAbstractItemModel& model =
        *form.findChild<QTableView*>(QStringLiteral("lvResult"))->model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells << model.index(row, column).data().toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QString RowOf(const std::string& personId, const PlantedFault& fault) {
    return QString::fromStdString(NameOf(personId) + "|" + fault.cell + "|" + fault.message + "|" +
                                  personId);
}

struct CheckWindow {
    CheckedProgram checked;
    TfrmDataCheck form{checked.program.paths, osmir::dtmSQL(), osmir::CodeTables()};
};

} // namespace

class DataCheckFormTest : public QObject {
    Q_OBJECT
private slots:
    // Faults are planted into a person of the root and into one below it; who is listed.
    void listsThePersonsRefusedInTheOrganisationChecked_data() {
        QTest::addColumn<bool>("planted");
        QTest::addColumn<bool>("withSubordinates");
        QTest::addColumn<bool>("belowListed");
        QTest::addColumn<bool>("inRootListed");
        QTest::newRow("clean") << false << true << false << false;
        QTest::newRow("faults, with subordinates") << true << true << true << true;
        QTest::newRow("faults, without subordinates") << true << false << false << true;
    }

    void listsThePersonsRefusedInTheOrganisationChecked() {
        QFETCH(bool, planted);
        QFETCH(bool, withSubordinates);
        const Subordinates subordinates =
            withSubordinates ? Subordinates::Included : Subordinates::Excluded;
        QFETCH(bool, belowListed);
        QFETCH(bool, inRootListed);
        CheckWindow window;
        const std::string below = PersonBelowTheRoot();
        const std::vector<std::string> inRoot = PersonsOf(Subordinates::Excluded);
        QVERIFY(!below.empty() && !inRoot.empty());
        if (planted) {
            Plant(osmir::test::kBadBirthDate, below);
            Plant(osmir::test::kBadMailAddress, inRoot.front());
        }

        osmir::ui::TFmProgressBar bar;
        osmir::ui::TProgressDisplayOf<osmir::ui::TFmProgressBar> progress(bar);
        QVERIFY(window.form.CheckOrganisation(kRoot, subordinates, &progress));

        // In the listing's order.
        const std::vector<std::string> checked = PersonsOf(subordinates);
        QStringList expected;
        for (const std::string& id : checked) {
            if (id == below && belowListed) {
                expected << RowOf(id, osmir::test::kBadBirthDate);
            } else if (id == inRoot.front() && inRootListed) {
                expected << RowOf(id, osmir::test::kBadMailAddress);
            }
        }
        QCOMPARE(expected.size(), int(belowListed) + int(inRootListed));
        QCOMPARE(ShownRows(window.form), expected);
        QCOMPARE(static_cast<int>(window.form.Refusals().size()), expected.size());

        const int count = static_cast<int>(checked.size());
        const QString summary =
            window.form.findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
        QVERIFY2(summary.startsWith(QStringLiteral("共检查%1人，").arg(count)),
                 qPrintable(summary));
        QCOMPARE(summary.endsWith(TfrmDataCheck::kNothingFound), expected.isEmpty());
        // The progress window counted every person and is gone again.
        QCOMPARE(bar.Text(), QStringLiteral("正在检查人员 %1/%1").arg(count));
        QVERIFY(!bar.isVisible());
    }

    // The receiver of the request stands for the registration window: it may mend the person
    // before it returns, and the row then goes.
    void aRowOpensItsPersonAtItsCell_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("mended");
        QTest::newRow("double click") << false << false;
        QTest::newRow("Enter") << true << false;
        QTest::newRow("double click, person mended") << false << true;
    }

    void aRowOpensItsPersonAtItsCell() {
        QFETCH(bool, byKey);
        QFETCH(bool, mended);
        CheckWindow window;
        const std::vector<std::string> persons = PersonsOf(Subordinates::Included);
        QVERIFY(persons.size() >= 2);
        osmir::TSQLiteDatabase& database = osmir::dtmSQL().Database();
        database.SetTextParam(":A0000", persons[1]);
        const std::string birthDate =
            database.QueryText("select A0107 from A01 where A0000 = :A0000");
        Plant(osmir::test::kBadMailAddress, persons[0]);
        Plant(osmir::test::kBadBirthDate, persons[1]);
        QVERIFY(window.form.CheckOrganisation(kRoot, Subordinates::Included, nullptr));
        const QStringList before = ShownRows(window.form);
        QCOMPARE(before.size(), 2);
        window.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.form));

        auto* list = window.form.findChild<QTableView*>(QStringLiteral("lvResult"));
        QSignalSpy opened(&window.form, &TfrmDataCheck::OpenPersonAtCell);
        QObject::connect(&window.form, &TfrmDataCheck::OpenPersonAtCell, &window.form,
                         [&database, &birthDate, mended, &persons] {
                             if (mended) {
                                 database.SetTextParam(":A0107", birthDate);
                                 database.SetTextParam(":A0000", persons[1]);
                                 database.Execute(
                                     "update A01 set A0107 = :A0107 where A0000 = :A0000");
                             }
                         });
        const QModelIndex second = list->model()->index(1, 2);
        if (byKey) {
            list->setFocus();
            list->setCurrentIndex(second);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            const QPoint at = list->visualRect(second).center();
            // The first click of the double click selects the row.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.front().at(0).toString(), QString::fromStdString(persons[1]));
        QCOMPARE(opened.front().at(1).toString(), QStringLiteral("A0107"));
        QCOMPARE(ShownRows(window.form), mended ? before.mid(0, 1) : before);
        // Enter opens the row without closing the window.
        QVERIFY(window.form.isVisible());
    }
};

QTEST_MAIN(DataCheckFormTest)
#include "datacheckform_test.moc"
