// The client panel of the person-information area on a small database: its parts, what the list
// shows for each kind of tree node and for a name search, the status text, deleting persons,
// the tree's images, and a listing of 10,000 persons.
#include "base/apppaths.h"
#include "base/clock.h"
#include "base/processwide.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "datamodule/orgcodetable.h"
#include "datamodule/personlistcolumns.h"
#include "datamodule/personlistquery.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/nodeinfos.h"
#include "model/opencodestru.h"
#include "model/ui/codetreemodel.h"
#include "model/ui/treeframe.h"
#include "shell/ui/personarea.h"
#include "support/personlistfixture.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"
#include "syntheticdata.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using osmir::test::PersonListFixture;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::TframeTree;
using osmir::ui::TPersonArea;
using osmir::ui::TPersonForm;

namespace {

// The picture files of the tree, each a flat colour so that a test can tell them apart.
const std::map<std::string, Qt::GlobalColor> kTreeImageColours = {
    {"tree_unit.png", Qt::red},
    {"tree_unit_selected.png", Qt::green},
    {"tree_group.png", Qt::blue},
    {"tree_group_selected.png", Qt::yellow},
};

// Each picture is one colour throughout, so the single pixel that IconColour samples is enough to
// tell which file an icon came from.
void WriteTreeImages(const std::filesystem::path& imageDir) {
    std::filesystem::create_directories(imageDir);
    for (const auto& [file, colour] : kTreeImageColours) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(QString::fromStdString((imageDir / file).string())));
    }
}

// A database with the fixture's persons, the code tables with the organisation tree built from
// it, and the area on them; the tree's pictures are written when asked for.
struct Area {
    // The persons are written before Start, which builds the organisation tree from the database.
    // Rows added to the organisations later would not be in that tree.
    explicit Area(bool withImages = true) {
        PersonListFixture::Write(db.Database());
        Start(withImages);
    }
    // On a database that the caller fills.
    explicit Area(const std::function<void(osmir::TdtmSQL&)>& fill) {
        // Called within the constructor, before the tree is built, so a fill function may safely
        // refer to locals of the calling test. This way of building the area writes no pictures.
        fill(db.Module());
        Start(false);
    }

    // The order matters: the code tables are installed and the pictures lie in the image folder
    // before the area is constructed on them.
    void Start(bool withImages) {
        codeTables->AddFixedTable("GB2261A", {"1=`男|1", "2=`女|1"});
        osmir::InstallOrgCodeTable(*codeTables, db.Module());
        if (withImages) {
            WriteTreeImages(osmir::AppPaths(program.Dir()).ImgDir());
        }
        area = std::make_unique<TPersonArea>(db.Module(), osmir::AppPaths(program.Dir()));
        area->resize(1200, 700);
    }

    // A missing child ends the whole run with its name, so the callers can use the result without
    // a null check.
    template <typename T> T* Find(const char* name) const {
        T* child = area->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr) {
            qFatal("no child %s", name);
        }
        return child;
    }
    QTableView* List() const { return Find<QTableView>("lvPerson"); }
    TframeTree* Tree() const { return Find<TframeTree>("frmtr1"); }
    QCheckBox* OrgLink() const { return Find<QCheckBox>("cbOrgLink"); }
    QLineEdit* NameEdit() const { return Find<QLineEdit>("edtPsnName"); }

    // The texts of column 0, the person's name, in the order of the model's rows. A person listed
    // in two rows appears twice.
    QStringList Names() const {
        QStringList names;
        const QAbstractItemModel& model = *List()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            names << model.index(row, 0).data().toString();
        }
        return names;
    }

    // Starts from no selection, then adds row by row: Select without Clear keeps the earlier rows,
    // and the Rows flag widens the one given cell to the whole row. The rows may be given in any
    // order.
    void SelectRows(const std::vector<int>& rows) const {
        List()->clearSelection();
        for (const int row : rows) {
            List()->selectionModel()->select(List()->model()->index(row, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
        }
    }

    osmir::test::ScratchDatabase db;
    osmir::ProcessWide<osmir::TOpenCodeStru> codeTables;
    osmir::test::TempDir program;
    std::unique_ptr<TPersonArea> area; // last: gone before the tables and the database
};

// No selected node gives an empty text, so that a comparison fails with a readable message instead
// of following a null pointer.
QString SelectedCode(const TframeTree& tree) {
    const osmir::TNodeInfos* node = tree.GetSelectedNode();
    return node == nullptr ? QString() : QString::fromUtf8(node->GetCode());
}

// Searches depth first: a node is compared before its children, and its whole branch is searched
// before its next sibling. The result is an invalid index when no node has the code, which is also
// how a branch without a match lets the loop go on.
QModelIndex TreeIndexOf(const QAbstractItemModel& model, std::string_view code,
                        const QModelIndex& parent = {}) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (osmir::ui::TCodeTreeModel::NodeAt(index)->GetCode() == code) {
            return index;
        }
        if (const QModelIndex below = TreeIndexOf(model, code, index); below.isValid()) {
            return below;
        }
    }
    return {};
}

// The colour an icon is drawn in, in a mode; none for no icon.
QString IconColour(const QVariant& decoration, QIcon::Mode mode) {
    // A variant that holds no icon converts to a null one, so a node without a decoration and one
    // with an empty icon both read "none".
    const auto icon = decoration.value<QIcon>();
    if (icon.isNull()) {
        return QStringLiteral("none");
    }
    // Samples the middle of the 16 by 16 picture, away from any edge effects. The result has the
    // form "#ff0000", the same as ColourName gives, so the two compare as texts.
    return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8).name();
}

QString ColourName(Qt::GlobalColor colour) {
    return QColor(colour).name();
}

} // namespace

// Each test builds its own Area and with it its own database and program folder. The prompt script
// and the fixed date are shared by the whole process, so init and cleanup look after them.
class PersonAreaTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Prompter::StartScript(); }
    void cleanup() {
        Prompter::StopScript();
        // Done here and not at the end of the one test that fixes the date, because a failed check
        // leaves the test early and the fixed date would then reach the tests after it.
        osmir::Clock::SetFixedToday(std::nullopt);
    }

    void thePanelHasItsPartsAndLooks() {
        Area a;
        a.area->show();
        QCOMPARE(a.area->objectName(), QStringLiteral("pnlCenter"));
        // The form's value 16776440 is BGR 0xFFFCF8.
        QCOMPARE(a.area->palette().color(QPalette::Window), QColor(248, 252, 255));
        // The palette's window colour is painted by a plain child widget only with this flag set,
        // so the colour check above means little without it.
        QVERIFY(a.area->autoFillBackground());
        QCOMPARE(a.Find<QWidget>("pn11")->width(), 248);
        QCOMPARE(a.Find<QPushButton>("RzBitBtn1")->text(), QStringLiteral("查找"));
        const auto* pages = a.area->findChild<QTabWidget*>();
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->tabText(0), QStringLiteral("机构树"));
        // The tree and the check box may sit at any depth in the page, so ancestry is checked and
        // not the direct parent.
        QVERIFY(pages->widget(0)->isAncestorOf(a.Tree()));
        QVERIFY(pages->widget(0)->isAncestorOf(a.OrgLink()));
        QCOMPARE(a.OrgLink()->text(), QStringLiteral("包含下级"));
        QVERIFY(!a.OrgLink()->isChecked());
        QVERIFY(!a.Tree()->ShowSearchCode());

        auto* menu = a.Find<QMenu>("PopupMenu1");
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->objectName(), QStringLiteral("N1"));
        QCOMPARE(items[0]->text(), QStringLiteral("任免审批表"));
        QCOMPARE(items[1]->objectName(), QStringLiteral("N2"));
        QCOMPARE(items[1]->text(), QStringLiteral("公务员登记表"));
        QCOMPARE(items[2]->text(), QStringLiteral("打印到文件..."));
        // Printing works once the program gives it.
        QVERIFY(!items[0]->isEnabled() && !items[1]->isEnabled() && !items[2]->isEnabled());
        // Functions that do nothing are enough: the items are enabled by having something to call,
        // whatever it does. The first function prints, the second prints into a given file.
        a.area->SetPrinting({[](TPersonForm, const std::optional<std::vector<std::string>>&) {},
                             [](TPersonForm, const std::vector<std::string>&, const QString&) {}});
        QVERIFY(items[0]->isEnabled() && items[1]->isEnabled() && items[2]->isEnabled());
    }

    void theListIsAReadOnlyReportOfNineColumns() {
        Area a;
        a.area->show();
        // Lists some persons first, since the checks of the row header and of the item flags below
        // need a row 0.
        a.area->ShowFirstOrgPersons();
        QTableView* list = a.List();
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(list->showGrid());
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        // With sorting off and a header that takes no clicks, the rows stay in the model's order,
        // which is also the order of the selected ids and of the row numbers the area reports.
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(!list->horizontalHeader()->sectionsClickable());
        QVERIFY(!list->verticalHeader()->isVisible());
        QCOMPARE(list->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // A selection has to look the same when the focus moves elsewhere, for example to the
        // tree.
        QCOMPARE(list->palette().color(QPalette::Inactive, QPalette::Highlight),
                 list->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(list->model()->columnCount(), 9);
        const std::vector<int> widths = {100, 60, 60, 100, 100, 120, 120, 200, 150};
        for (int column = 0; column < 9; ++column) {
            QCOMPARE(list->columnWidth(column), widths[static_cast<std::size_t>(column)]);
            QCOMPARE(
                list->model()->headerData(column, Qt::Horizontal).toString(),
                QString::fromUtf8(
                    osmir::kPersonListColumns[static_cast<std::size_t>(column)].caption.data()));
        }
        // The edit triggers above only keep the view from starting an editor. This checks that the
        // model does not offer its cells for editing either.
        QCOMPARE(list->model()->flags(list->model()->index(0, 0)) & Qt::ItemIsEditable,
                 Qt::ItemFlags());
        // The header is three pixels taller than a plain one over the same columns.
        QHeaderView plain(Qt::Horizontal);
        // The height of a header depends on font and style, so the reference is measured on the
        // same model and not written as a number.
        plain.setModel(list->model());
        QCOMPARE(list->horizontalHeader()->height(), plain.sizeHint().height() + 3);
    }

    void aRowShowsThePersonsTexts() {
        // Fixed before the persons are listed, because the age in the third column depends on the
        // current day: the expected 45 would be wrong as time goes on.
        osmir::Clock::SetFixedToday(osmir::CivilDate{2025, 6, 30});
        Area a;
        // The department has a single person, so row 0 is certain to be the one expected.
        a.Tree()->Locate(PersonListFixture::kDepartment);
        const QAbstractItemModel& model = *a.List()->model();
        QCOMPARE(model.rowCount(), 1);
        const QStringList expected = {QStringLiteral("李四"),
                                      QStringLiteral("男"),
                                      QStringLiteral("45"),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QStringLiteral("李四的职务"),
                                      QString()};
        // Covers all nine columns, including the empty ones: a value the person does not have must
        // show as an empty text.
        for (int column = 0; column < 9; ++column) {
            QCOMPARE(model.index(0, column).data().toString(), expected[column]);
        }
    }

    void eachNodeListsItsPersonsAndNamesItselfInTheStatus_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("subordinates");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status");
        const QString unit = QString::fromUtf8(PersonListFixture::kUnit.data());
        // Both rows belong to the same person, as the test of the selected ids shows. The number
        // in the status therefore counts rows and not different persons: one person listed twice
        // gives 2.
        QTest::newRow("unit") << unit << false << QStringList{"张三", "张三"}
                              << QStringLiteral("省委  (共2人)");
        // The two rows of the unit itself and the one of its department make 3.
        QTest::newRow("unit with subordinates")
            << unit << true << QStringList{"李四", "张三", "张三"}
            << QStringLiteral("省委  (共3人)");
        QTest::newRow("department")
            << QString::fromUtf8(PersonListFixture::kDepartment.data()) << false
            << QStringList{"李四"} << QStringLiteral("组织部  (共1人)");
        // With nobody to list, the status is the bare name of the node, without a "0" in brackets.
        QTest::newRow("empty group, no count")
            << QString::fromUtf8(PersonListFixture::kEmptyGroup.data()) << true << QStringList{}
            << QStringLiteral("机关党委");
        QTest::newRow("other serving staff")
            << "XXX" << false << QStringList{"赵六"} << QStringLiteral("其他现职人员  (共1人)");
        QTest::newRow("retired staff")
            << "YYY" << true << QStringList{"王五"} << QStringLiteral("离退人员  (共1人)");
    }

    void eachNodeListsItsPersonsAndNamesItselfInTheStatus() {
        QFETCH(QString, code);
        QFETCH(bool, subordinates);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        Area a;
        // Set before the node is selected and before the spy is attached, so the one status change
        // counted below is that of the selection.
        a.OrgLink()->setChecked(subordinates);
        QSignalSpy statusChanges(a.area.get(), &TPersonArea::StatusTextChanged);
        a.Tree()->Locate(code.toStdString());
        QCOMPARE(SelectedCode(*a.Tree()), code);
        QCOMPARE(a.Names(), names);
        QCOMPARE(a.area->StatusText(), status);
        QCOMPARE(statusChanges.count(), 1);
        QCOMPARE(statusChanges.front().at(0).toString(), status);
    }

    void theCheckBoxListsTheSelectedNodeAgain() {
        Area a;
        QCOMPARE(a.Names(), QStringList());
        a.OrgLink()->click(); // nothing selected: nothing listed
        QCOMPARE(a.Names(), QStringList());
        // The click above ticked the box although it listed nothing, so this selection already
        // includes the department's person. The next click clears the box and leaves the unit's
        // own two rows.
        a.Tree()->Locate(PersonListFixture::kUnit);
        QCOMPARE(a.Names(), (QStringList{"李四", "张三", "张三"}));
        a.OrgLink()->click();
        QCOMPARE(a.Names(), (QStringList{"张三", "张三"}));
        QCOMPARE(a.area->StatusText(), QStringLiteral("省委  (共2人)"));
    }

    // The department is selected in each row, so its name stays in the status even when the
    // persons found are not its own. Only the count follows the search.
    void aNameSearchKeepsTheTreeAndItsCaption_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("withEnter");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status");
        QTest::newRow("fragment, button")
            << "三" << false << QStringList{"张三", "张三"} << QStringLiteral("组织部  (共2人)");
        QTest::newRow("initials, Enter")
            << "zs" << true << QStringList{"张三", "张三"} << QStringLiteral("组织部  (共2人)");
        // Case and surrounding blanks must not matter: this finds the same two rows as plain "zs".
        QTest::newRow("upper-case initials, blanks around")
            << "  ZS " << true << QStringList{"张三", "张三"} << QStringLiteral("组织部  (共2人)");
        QTest::newRow("retired staff are found")
            << "ww" << false << QStringList{"王五"} << QStringLiteral("组织部  (共1人)");
        // A search without a match empties the list and drops the count. This differs from a blank
        // text, which leaves both as they were.
        QTest::newRow("nobody") << "钱" << true << QStringList{} << QStringLiteral("组织部");
        // Blank text searches nothing: the department's list stays.
        QTest::newRow("blank, button")
            << "   " << false << QStringList{"李四"} << QStringLiteral("组织部  (共1人)");
        QTest::newRow("blank, Enter")
            << "" << true << QStringList{"李四"} << QStringLiteral("组织部  (共1人)");
    }

    void aNameSearchKeepsTheTreeAndItsCaption() {
        QFETCH(QString, typed);
        QFETCH(bool, withEnter);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        Area a;
        // Lists 李四 first. None of the searches finds that name, so the rows with blank text that
        // still expect it show that no search was run.
        a.Tree()->Locate(PersonListFixture::kDepartment);
        a.NameEdit()->setText(typed);
        if (withEnter) {
            QTest::keyClick(a.NameEdit(), Qt::Key_Return);
        } else {
            QTest::mouseClick(a.Find<QPushButton>("RzBitBtn1"), Qt::LeftButton);
        }
        QCOMPARE(a.Names(), names);
        QCOMPARE(SelectedCode(*a.Tree()), QString::fromUtf8(PersonListFixture::kDepartment.data()));
        QCOMPARE(a.area->StatusText(), status);
    }

    void aSearchIsWhatARefreshListsAgain() {
        Area a;
        a.NameEdit()->setText(QStringLiteral("张"));
        QTest::keyClick(a.NameEdit(), Qt::Key_Return);
        // Added after the search, so 张九 can appear only if the refresh runs the search again. No
        // node is selected in this test; a refresh that went by the tree would have nothing to
        // list.
        osmir::test::InsertRow(a.db.Database(), "A01",
                               {{"A0000", "P9"}, {"A0101", "张九"}, {"A0163", "1"}});
        a.area->RefreshPersons();
        QCOMPARE(a.Names(), (QStringList{"张三", "张三", "张九"}));
    }

    void aFailingListingIsReportedAndShowsNobody() {
        Area a;
        // Fills the list and the status first, so that there is something for the failure to
        // clear.
        a.area->ShowFirstOrgPersons();
        // A name search runs its statement on the database, which a dropped table breaks.
        a.db.Database().Execute("drop table A08");
        a.NameEdit()->setText(QStringLiteral("张"));
        QTest::keyClick(a.NameEdit(), Qt::Key_Return);
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        const osmir::ui::PromptRecord& shown = Prompter::Asked().front();
        QCOMPARE(shown.kind, osmir::ui::PromptRecord::Kind::Error);
        QCOMPARE(shown.text, QStringLiteral("人员列表读取失败！"));
        // The details have to name the dropped table, so that the cause can be found behind the
        // general message.
        QVERIFY(shown.details.contains(QStringLiteral("A08")));
        // The former rows must not stay, as they would pass for the result of the search. The
        // status goes from "省委  (共2人)" back to "省委".
        QCOMPARE(a.Names(), QStringList());
        QCOMPARE(a.area->StatusText(), QStringLiteral("省委"));
    }

    void showFirstOrgPersonsSelectsTheFirstOrganisationAndListsItOnce() {
        Area a;
        // Each listing resets the model once, so the count of resets tells how often the persons
        // were listed. A second reset would mean that selecting the node and the call itself both
        // list.
        QSignalSpy resets(a.List()->model(), &QAbstractItemModel::modelReset);
        a.area->ShowFirstOrgPersons();
        QCOMPARE(SelectedCode(*a.Tree()), QString::fromUtf8(PersonListFixture::kUnit.data()));
        QCOMPARE(a.Names(), (QStringList{"张三", "张三"}));
        QCOMPARE(a.area->StatusText(), QStringLiteral("省委  (共2人)"));
        QCOMPARE(resets.count(), 1);
        // Again with the node selected already: listed all the same.
        a.OrgLink()->setChecked(true);
        a.area->ShowFirstOrgPersons();
        QCOMPARE(a.Names(), (QStringList{"李四", "张三", "张三"}));
    }

    void selectedIdsAreInListOrderAndEachOnce() {
        Area a;
        a.OrgLink()->setChecked(true);
        a.Tree()->Locate(PersonListFixture::kUnit); // 李四, 张三, 张三
        QVERIFY(a.area->SelectedPersonIds().empty());
        QCOMPARE(a.area->FirstSelectedIndex(), std::nullopt);
        // Chosen out of order on purpose. The ids follow the rows: row 0 gives 李四, rows 1 and 2
        // give 张三 twice, who is kept once. The first selected index is the topmost row, 0, and not
        // the row selected first, 2.
        a.SelectRows({2, 0, 1});
        const std::vector<std::string> expected = {std::string(PersonListFixture::kLiSi),
                                                   std::string(PersonListFixture::kZhangSan)};
        QCOMPARE(a.area->SelectedPersonIds(), expected);
        QCOMPARE(a.area->FirstSelectedIndex(), 0);
    }

    // One selected person is loaded and printed from the current document, several go as a
    // list; printing into a file asks for it first, and nothing is printed without a selection.
    void printItemsHandTheSelectedPersonsToThePrinting() {
        Area a;
        a.OrgLink()->setChecked(true);
        a.Tree()->Locate(PersonListFixture::kUnit); // 李四, 张三, 张三
        // One call to either printing function. No value in "persons" means printing from the
        // current document; "loaded" is the id found there at the time of the call, and "file"
        // stays empty for the first function.
        struct Call {
            TPersonForm form;
            std::optional<std::vector<std::string>> persons;
            std::string loaded;
            QString file;
        };
        std::vector<Call> calls;
        // Has to run during the call, as the current document is shared by the whole process and
        // may hold something else by the time the results are compared. An empty table gives an
        // empty id, so no field is read without a row.
        const auto loaded = [] {
            osmir::TCommonStru& person = *osmir::CurrentPsnStru().FindSet("A01");
            person.First();
            return person.RowCount() == 0 ? std::string() : person.FieldByName("A0000").GetValue();
        };
        a.area->SetPrinting(
            {[&](TPersonForm form, const std::optional<std::vector<std::string>>& persons) {
                 calls.push_back({form, persons, loaded(), {}});
             },
             [&](TPersonForm form, const std::vector<std::string>& persons, const QString& file) {
                 calls.push_back({form, persons, {}, file});
             }});
        const std::string liSi(PersonListFixture::kLiSi);
        const std::string zhangSan(PersonListFixture::kZhangSan);

        // Triggered with nothing selected: neither function may be called.
        a.Find<QAction>("N1")->trigger();
        QVERIFY(calls.empty());
        a.SelectRows({0});
        a.Find<QAction>("N1")->trigger();
        // Selected from the bottom up, but the ids are expected in list order, 李四 before 张三. This
        // selection also serves the third item below.
        a.SelectRows({2, 0});
        a.Find<QAction>("N2")->trigger();
        const QString file = QString::fromStdString((a.program / "forms.pdf").string());
        // The answer has to be queued before the item is triggered, since the question for the
        // file is asked during the trigger. Nothing creates the file here: the recording function
        // only keeps its path.
        Prompter::AddAnswer(PromptAnswer::Path(file));
        a.Find<QAction>("N3")->trigger();

        QCOMPARE(calls.size(), std::size_t{3});
        QVERIFY(calls[0].form == TPersonForm::Appointment);
        // One person is passed as no list at all, and the next line checks that this person had
        // been loaded before the call.
        QVERIFY(!calls[0].persons.has_value());
        QCOMPARE(calls[0].loaded, liSi);
        QVERIFY(calls[1].form == TPersonForm::Registration);
        QCOMPARE(calls[1].persons, std::optional(std::vector<std::string>{liSi, zhangSan}));
        // Printing into a file uses the appointment form and hands over the ids as a list.
        QVERIFY(calls[2].form == TPersonForm::Appointment);
        QCOMPARE(calls[2].persons, std::optional(std::vector<std::string>{liSi, zhangSan}));
        QCOMPARE(calls[2].file, file);
        QCOMPARE(Prompter::Asked().back().kind, osmir::ui::PromptRecord::Kind::SaveFile);
    }

    void deletingAsksAndRedrawsWhateverTheAnswer_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<qint64>("personsAfter");
        // 张三 is one person in two rows: Yes takes the list from 3 rows to 1, but the table of
        // persons only from 4 to 3.
        QTest::newRow("Yes") << true << QStringList{"李四"} << qint64{3};
        QTest::newRow("No") << false << QStringList{"李四", "张三", "张三"} << qint64{4};
    }

    void deletingAsksAndRedrawsWhateverTheAnswer() {
        QFETCH(bool, yes);
        QFETCH(QStringList, namesAfter);
        QFETCH(qint64, personsAfter);
        Area a;
        a.OrgLink()->setChecked(true);
        a.Tree()->Locate(PersonListFixture::kUnit);
        // Both rows of 张三, so the question has to speak of 1 person although 2 rows are selected.
        a.SelectRows({1, 2});
        // Attached after the node has been listed, so it counts only the redrawing done by the
        // deletion.
        QSignalSpy resets(a.List()->model(), &QAbstractItemModel::modelReset);
        Prompter::AddAnswer(yes ? PromptAnswer::Yes() : PromptAnswer::No());
        a.area->DeleteSelectedPersons();
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, osmir::ui::PromptRecord::Kind::WarningQuestion);
        QCOMPARE(Prompter::Asked().front().caption, QStringLiteral("删除提醒"));
        QCOMPARE(Prompter::Asked().front().text,
                 QStringLiteral("您确认要删除当前选择的1个人员吗？"));
        // Expected for No as well: the list is read again once whatever the answer, and the rows
        // then show whether anything was deleted.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(a.Names(), namesAfter);
        QCOMPARE(a.area->StatusText(), QStringLiteral("省委  (共%1人)").arg(namesAfter.size()));
        QCOMPARE(osmir::test::CountRows(a.db.Database(), "A01"), personsAfter);
    }

    void deletingWithoutASelectionAsksNothing() {
        Area a;
        a.area->ShowFirstOrgPersons();
        QSignalSpy resets(a.List()->model(), &QAbstractItemModel::modelReset);
        a.area->DeleteSelectedPersons(); // an unscripted question would throw
        QVERIFY(Prompter::Asked().empty());
        // Without a selection the call ends before the redrawing too, unlike an answer of No.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(a.Names().size(), 2);
    }

    void aDoubleClickAsksToOpenTheSelectedPerson() {
        Area a;
        a.area->show();
        // The clicks below go to a position taken from the laid-out rows, so the window has to be
        // on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(a.area.get()));
        a.OrgLink()->setChecked(true);
        a.Tree()->Locate(PersonListFixture::kUnit);
        QSignalSpy opens(a.area.get(), &TPersonArea::OpenPersonRequested);
        // Without a selected row there is nobody to open, so no signal may be sent.
        a.area->RequestOpenSelectedPerson(); // nothing selected
        QCOMPARE(opens.count(), 0);
        QTableView* list = a.List();
        // The middle of the second row in its fourth column: the double click has to work on any
        // cell, not just on the name.
        const QPoint second = list->visualRect(list->model()->index(1, 3)).center();
        // The first click of a double click selects the row, and the request is about the selected
        // row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(opens.count(), 1);
        // The signal carries the row number in the list, here 1 for the second row, and not the
        // person's id.
        QCOMPARE(opens.front().at(0).toInt(), 1);
    }

    void treeImagesFollowTheOrganisationType_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("selected");
        const QString none = QStringLiteral("none");
        QTest::newRow("unit") << QString::fromUtf8(PersonListFixture::kUnit.data())
                              << ColourName(Qt::red) << ColourName(Qt::green);
        // Only units and groups have pictures, so a department shows none in either mode. The two
        // nodes for other serving and retired staff use those of a unit.
        QTest::newRow("department")
            << QString::fromUtf8(PersonListFixture::kDepartment.data()) << none << none;
        QTest::newRow("group") << QString::fromUtf8(PersonListFixture::kEmptyGroup.data())
                               << ColourName(Qt::blue) << ColourName(Qt::yellow);
        QTest::newRow("other serving staff")
            << "XXX" << ColourName(Qt::red) << ColourName(Qt::green);
        QTest::newRow("retired staff") << "YYY" << ColourName(Qt::red) << ColourName(Qt::green);
    }

    void treeImagesFollowTheOrganisationType() {
        QFETCH(QString, code);
        QFETCH(QString, normal);
        QFETCH(QString, selected);
        Area a;
        const QAbstractItemModel& model = *a.Tree()->Tree()->model();
        const QModelIndex index = TreeIndexOf(model, code.toStdString());
        QVERIFY(index.isValid());
        const QVariant decoration = index.data(Qt::DecorationRole);
        QCOMPARE(IconColour(decoration, QIcon::Normal), normal);
        // Both pictures sit in one icon, under its normal and its selected mode, so the model
        // gives the same decoration whether or not the node is selected.
        QCOMPARE(IconColour(decoration, QIcon::Selected), selected);
    }

    void missingTreePicturesGiveNoImage() {
        Area a(false);
        a.area->show();
        const QAbstractItemModel& model = *a.Tree()->Tree()->model();
        // These nodes would each have a picture if the files were there. The department is left
        // out, as it has none in either case.
        for (const std::string_view code :
             {PersonListFixture::kUnit, PersonListFixture::kEmptyGroup, std::string_view("XXX")}) {
            QCOMPARE(IconColour(TreeIndexOf(model, code).data(Qt::DecorationRole), QIcon::Normal),
                     QStringLiteral("none"));
        }
        // Drawing the tree has to get along with nodes that have no icon.
        a.Tree()->Tree()->viewport()->repaint();
    }

    void tenThousandPersonsAppearAfterOneListing() {
        // The code tables come from the built program, as the generator needs its code table file.
        // The area itself still runs on its own temporary folder.
        const osmir::AppPaths built(osmir::test::BuiltProgramDir());
        Area a([&built](osmir::TdtmSQL& module) {
            osmir::synthetic::SyntheticOptions options;
            options.persons = 10000;
            // Photos play no part in the listing, so none are generated.
            options.person.photoShare = 0;
            const osmir::synthetic::SyntheticData data(options, built.CodeTableFile());
            osmir::synthetic::WriteSyntheticDatabase(data, module, osmir::CurrentPsnStru());
        });
        // Read directly through the module with the same node and the same setting for
        // subordinates, so the list in the area is compared with the query's own result.
        osmir::TPersonList expected;
        a.db.Module().QueryPersonList(
            *osmir::BuildPersonListQuery("", "001.001", osmir::Subordinates::Included), expected);
        // Makes sure that the chosen node really has a long list; with few persons below it the
        // test would prove little.
        QVERIFY(expected.size() > 5000);

        a.area->show();
        a.OrgLink()->setChecked(true);
        QSignalSpy resets(a.List()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(a.List()->model(), &QAbstractItemModel::rowsInserted);
        a.Tree()->Locate("001.001");
        a.List()->viewport()->repaint();
        // One reset and no inserted rows mean that the model takes the whole result at once.
        // Adding the persons one by one would notify the view thousands of times.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        const QAbstractItemModel& model = *a.List()->model();
        QCOMPARE(model.rowCount(), static_cast<int>(expected.size()));
        // The last row is compared because it would be missing or wrong if the list were cut short
        // or shifted.
        const int last = model.rowCount() - 1;
        QCOMPARE(model.index(last, 0).data().toString(),
                 QString::fromStdString(expected.back().A0101));
        QCOMPARE(model.index(last, 7).data().toString(),
                 QString::fromStdString(expected.back().A0192));
        // Only the end of the status is compared: the name before it comes from the generated
        // organisations, while the count has to match the query.
        QCOMPARE(a.area->StatusText().endsWith(QStringLiteral("  (共%1人)").arg(expected.size())),
                 true);
    }
};

QTEST_MAIN(PersonAreaTest)
#include "personarea_test.moc"
