// The program's printing into a file: the listed persons' form filled and rendered by the page
// library the program links, one page set per person in list order, with the person's texts in
// the PDF; a failure of the library reaches the caller with its reason.
#include "app/formprinting.h"
#include "base/processwide.h"
#include "model/opencodestru.h"
#include "support/runcommand.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using osmir::print::TCardForm;

namespace {

// A program folder with two persons, the code tables in force (the forms show the captions of
// code fields) and the program's printing over a window.
struct Printing {
    Printing() {
        osmir::test::InsertRow(
            db.Database(), "A01",
            {{"A0000", "P1"}, {"A0101", "张建国"}, {"A0184", "110101198003150012"}});
        osmir::test::InsertRow(db.Database(), "A01", {{"A0000", "P2"}, {"A0101", "李卫东"}});
    }

    const osmir::test::TempProgramFolder folder;
    osmir::test::ScratchDatabase db{folder.Paths().DatabaseFile()};
    const osmir::ProcessWide<osmir::TOpenCodeStru> codeTables{folder.Paths().CodeTableFile()};
    const QWidget window;
    const osmir::app::TFormPrinting printing{folder.Paths(), db.Module(), window};
};

} // namespace

class FormPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void aListOfPersonsIsWrittenIntoOnePdf() {
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
            QSKIP("pdftotext is not installed");
        }
        const Printing p;
        const std::filesystem::path pdf = p.folder.Dir() / "forms.pdf";

        p.printing.ToFile(TCardForm::Registration, {"P2", "P1"},
                          QString::fromStdString(pdf.string()));

        const std::string text =
            osmir::test::RunShell("pdftotext -enc UTF-8 '" + pdf.string() + "' -").output;
        const auto second = text.find("张建国");
        QVERIFY(second != std::string::npos);
        QVERIFY(text.find("李卫东") < second);
        QVERIFY(text.find("110101198003150012") != std::string::npos);
    }

    void aFileThatCannotBeWrittenIsReported() {
        const Printing p;
        const QString unwritable =
            QString::fromStdString((p.folder.Dir() / "no such folder" / "forms.pdf").string());
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 p.printing.ToFile(TCardForm::Appointment, {"P1"}, unwritable));
    }
};

QTEST_MAIN(FormPrintingTest)
#include "formprinting_test.moc"
