// The tree frame shows a code table's structure and texts, redraws every frame bound to a table
// when it is rebuilt, leaves the table's listeners when destroyed, and locates nodes by code and
// by caption.
#include "base/processwide.h"
#include "model/codetableline.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/opencodestru.h"
#include "model/ui/treeframe.h"
#include "support/codetablefill.h"

#include <pugixml.hpp>

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using osmir::TNodeInfos;
using osmir::TOpenCode;
using osmir::ui::TframeTree;

namespace {

using osmir::test::FillCodeTable;

// Three levels below one top-level node; 001.0021 shares a prefix with 001.002.
const std::initializer_list<std::string_view> kOrganisations = {
    "001=`省委|0",
    "001.001=001`组织部|1",
    "001.002=001`宣传部|0",
    "001.002.001=001.002`办公室|1",
    "001.0021=001`宣传部二|1",
    "001.003=001`办公室|1",
};

// The tree as the view's model shows it: "text(child,child) text", "+" after an expanded node.
QString Shape(const QTreeView& view, const QModelIndex& parent = {}) {
    // The text is read through the view's model and not from the code table, so a comparison
    // covers what the user would see. Each level calls Shape again with its own index as parent,
    // which turns 1 with child 1.1 and 2 with child 2.1 into "甲(乙) 丙(丁)".
    const QAbstractItemModel& model = *view.model();
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString part = index.data().toString();
        // Only a node with children gets brackets and the expansion mark. For a leaf the expansion
        // state is left out, because nothing on the screen would show it.
        if (model.rowCount(index) > 0) {
            part += (view.isExpanded(index) ? QStringLiteral("+(") : QStringLiteral("(")) +
                    Shape(view, index) + QLatin1Char(')');
        }
        parts << part;
    }
    // An invalid parent stands for the invisible root, so top-level nodes are parted by spaces and
    // all deeper ones by commas.
    return parts.join(parent.isValid() ? QLatin1Char(',') : QLatin1Char(' '));
}

// A null selection becomes the word "none", which lets the rows of a data-driven test expect it
// like any code. No table in these tests may therefore use "none" as a code.
QString SelectedCode(const TframeTree& frame) {
    const TNodeInfos* node = frame.GetSelectedNode();
    return node == nullptr ? QStringLiteral("none") : QString::fromUtf8(node->GetCode());
}

// One flat colour per image index, so a test can tell which image the view would draw.
QIcon ColouredImage(int imageIndex) {
    // There are four entries and no range check, so a test may only cause image indexes 0 to 3 to
    // be requested.
    static const Qt::GlobalColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QPixmap pixmap(16, 16);
    pixmap.fill(kColours[imageIndex]);
    return {pixmap};
}

// The images are filled with one flat colour, so the centre pixel stands for the whole picture and
// keeps clear of its edges.
QColor IconColour(const QIcon& icon, QIcon::Mode mode) {
    return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and each builds its own table and frame.
// The table is declared before the frame throughout: locals are destroyed in reverse order, so the
// frame can still leave its table's listeners while the table exists. Keep that order in new
// tests.
class TreeFrameTest : public QObject {
    Q_OBJECT

private slots:
    void theTreeHasItsNameNoHeaderAndNoCheckBoxes() {
        TOpenCode table;
        FillCodeTable(table, kOrganisations);
        TframeTree frame;
        frame.BindTable(table);
        QCOMPARE(frame.Tree()->objectName(), QStringLiteral("vTvTree"));
        QVERIFY(frame.Tree()->isHeaderHidden());
        QVERIFY(!(frame.Tree()->model()->flags(frame.Tree()->model()->index(0, 0)) &
                  Qt::ItemIsUserCheckable));
        // An item view's default delegate draws a check box as soon as this role holds a value,
        // even "unchecked". The role must therefore give an invalid QVariant; clearing the flag
        // tested above would not be enough.
        QCOMPARE(frame.Tree()->model()->index(0, 0).data(Qt::CheckStateRole), QVariant());
    }

    void bindingShowsTheStructureAndTexts() {
        TOpenCode table;
        FillCodeTable(table, kOrganisations);
        // Nodes count from 0 in the order of the lines, so node 3 is 001.002.001. With its search
        // code emptied it must appear as plain 办公室, without a leading colon, once search codes are
        // shown below.
        table.GetNode(3).Element().attribute("SearchCode").set_value("");
        TframeTree frame;
        frame.BindTable(table);
        // The only top-level node is expanded.
        QCOMPARE(Shape(*frame.Tree()),
                 QStringLiteral("省委+(组织部,宣传部(办公室),宣传部二,办公室)"));
        // The table keeps the tree it was last drawn into as an untyped pointer, hence the cast:
        // QCOMPARE needs both sides to have the same type.
        QCOMPARE(table.Tree(), static_cast<void*>(frame.Tree()));

        // The switch has to take effect on a frame that is already bound, with no new BindTable
        // call, and the single top-level node has to stay expanded.
        frame.SetShowSearchCode(true);
        QCOMPARE(Shape(*frame.Tree()),
                 QStringLiteral("001:省委+(001.001:组织部,001.002:宣传部(办公室),"
                                "001.0021:宣传部二,001.003:办公室)"));
    }

    void twoTopLevelNodesStayCollapsed() {
        TOpenCode table;
        // A line reads code, parent code, caption and a last field, as in "1.1=1`乙|1"; the parent
        // is empty for a top-level node. With two such nodes neither is expanded, so the expected
        // text has no plus sign, though the children are in the model.
        FillCodeTable(table, {"1=`甲|0", "1.1=1`乙|1", "2=`丙|0", "2.1=2`丁|1"});
        TframeTree frame;
        frame.BindTable(table);
        QCOMPARE(Shape(*frame.Tree()), QStringLiteral("甲(乙) 丙(丁)"));
    }

    void bindingByNameTakesTheProgramsCodeTables() {
        osmir::ProcessWide<osmir::TOpenCodeStru> codeTables;
        // The table is added before the frame asks for it. The frame is handed only a name, so the
        // comparison of the two table pointers below shows that it looks the name up in these same
        // process-wide tables.
        codeTables->AddFixedTable("AX", {"1=`男|1", "2=`女|1"});
        TframeTree frame;
        frame.BindTable("AX", "");
        QCOMPARE(frame.Table(), codeTables->GetTable("AX", "", osmir::TableReload::Keep));
        QCOMPARE(Shape(*frame.Tree()), QStringLiteral("男 女"));
        // An unknown name must be reported to the caller; an empty tree could be mistaken for a
        // table without entries.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, frame.BindTable("ZZ", ""));
    }

    void anOrganisationTableFrameStaysCurrentAfterAReload() {
        osmir::ProcessWide<osmir::TOpenCodeStru> codeTables;
        std::vector<std::string> organisations = {"001=`省委|1", "001.001=001`组织部|1"};
        // The vector is captured by reference, so a line added to it later takes part in the next
        // build. It has to stay alive as long as the builder may be called.
        codeTables->SetOrgTableBuilder([&organisations](std::string_view, pugi::xml_node root) {
            for (const std::string& line : organisations) {
                osmir::AppendCodeTableNode(root, osmir::ParseCodeTableLine(line));
            }
        });
        TframeTree frame;
        frame.BindTable("B01", "1");
        QCOMPARE(Shape(*frame.Tree()), QStringLiteral("省委+(组织部)"));

        organisations.emplace_back("001.002=001`宣传部|1");
        // The test does not touch the frame between the two comparisons. The new node can only
        // appear because the rebuild notifies the frame and the frame draws itself again.
        codeTables->GetTable("B01", "1", osmir::TableReload::Rebuild);
        QCOMPARE(Shape(*frame.Tree()), QStringLiteral("省委+(组织部,宣传部)"));
    }

    void aRebuildRedrawsEveryFrameOfTheTable() {
        TOpenCode table;
        FillCodeTable(table, {"1=`甲|0", "1.1=1`乙|1"});
        TframeTree first;
        TframeTree second;
        first.BindTable(table);
        second.BindTable(table);
        QCOMPARE(table.ListenerCount(), std::size_t{2});

        // Filling a table again adds to the nodes it has: 1 and 1.1 stay, 1.2 joins them under 1,
        // and 2 becomes a second top-level node.
        FillCodeTable(table, {"1.2=1`新处|1", "2=`丙|1"});
        // 甲 was expanded at binding as the only top-level node. It has no plus sign here, because
        // the redraw finds two top-level nodes and applies the rule for expansion afresh.
        const QString expected = QStringLiteral("甲(乙,新处) 丙");
        QCOMPARE(Shape(*first.Tree()), expected);
        QCOMPARE(Shape(*second.Tree()), expected);
        // Redrawn in registration order: the table ends drawn into the last frame.
        QCOMPARE(table.Tree(), static_cast<void*>(second.Tree()));
        QCOMPARE(first.GetSelectedNode(), nullptr);
    }

    void aRebuildDropsTheSelectionOfTheFreedNodes() {
        TOpenCode table;
        FillCodeTable(table, {"1=`甲|0", "1.1=1`乙|1"});
        TframeTree frame;
        frame.BindTable(table);
        frame.Locate("1.1");
        QCOMPARE(SelectedCode(frame), QStringLiteral("1.1"));
        // The spy starts after Locate, so the signal caused by that selection is not counted and
        // the single one expected below belongs to the rebuild.
        QSignalSpy changes(&frame, &TframeTree::selectedNodeChanged);
        FillCodeTable(table, {"1.2=1`丙|1"});
        // A rebuild replaces the node objects, and a pointer kept across it would dangle. The
        // frame therefore gives up its selection and announces a null node once, so that listeners
        // can drop their own pointers too.
        QCOMPARE(frame.GetSelectedNode(), nullptr);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.front().at(0).value<const TNodeInfos*>(), nullptr);
        frame.Locate("1.2");
        // Comparing pointers and not codes shows that the selection is a node of the rebuilt
        // table.
        QCOMPARE(frame.GetSelectedNode(), table.FindNode("1.2"));
    }

    void aDestroyedFrameLeavesItsTable() {
        TOpenCode table;
        FillCodeTable(table, {"1=`甲|1"});
        TframeTree kept;
        kept.BindTable(table);
        {
            TframeTree destroyed;
            destroyed.BindTable(table);
            destroyed.BindTable(table); // a second binding registers no second listener
            // The count is two and not three: one entry for the frame that is kept and one for the
            // frame bound twice. A duplicate entry might survive the destructor and be called
            // later.
            QCOMPARE(table.ListenerCount(), std::size_t{2});
        }
        QCOMPARE(table.ListenerCount(), std::size_t{1});
        FillCodeTable(table, {"2=`乙|1"}); // would call the destroyed frame if it were still listed
        QCOMPARE(Shape(*kept.Tree()), QStringLiteral("甲 乙"));
    }

    void bindingAnotherTableLeavesTheFirst() {
        TOpenCode first;
        TOpenCode other;
        FillCodeTable(first, {"1=`甲|1"});
        FillCodeTable(other, {"9=`壬|1"});
        TframeTree frame;
        frame.BindTable(first);
        frame.BindTable(other);
        QCOMPARE(first.ListenerCount(), std::size_t{0});
        // The tree pointer has to go together with the listener, or the table would still refer to
        // a tree that now shows something else.
        QCOMPARE(first.Tree(), nullptr);
        // If the frame still listened to the first table, this refill would draw 甲 and 乙 over the
        // 壬 it should show.
        FillCodeTable(first, {"2=`乙|1"});
        QCOMPARE(Shape(*frame.Tree()), QStringLiteral("壬"));
    }

    void locateWalksDownHierarchicalCodes_data() {
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("selectedAfter");
        // The descent goes through 001 and 001.002 to 001.002.001, taking at each level a node
        // whose code begins the wanted one.
        QTest::newRow("third level") << ""
                                     << "001.002.001"
                                     << "001.002.001";
        QTest::newRow("top level") << "001.001"
                                   << "001"
                                   << "001";
        QTest::newRow("unknown changes nothing") << "001.001"
                                                 << "001.009"
                                                 << "001.001";
        QTest::newRow("unknown with nothing selected") << ""
                                                       << "009"
                                                       << "none";
        // 001.002 comes before 001.0021 among its siblings and is a plain text prefix of it. The
        // search goes down into 001.002, finds only 001.002.001 there and ends without a match, so
        // the earlier selection stays. Comparing whole code parts would change this result.
        QTest::newRow("a prefix sibling is taken as ancestor") << "001.001"
                                                               << "001.0021"
                                                               << "001.001";
        QTest::newRow("empty code locates the selection again") << "001.003"
                                                                << ""
                                                                << "001.003";
        QTest::newRow("empty code with nothing selected") << ""
                                                          << ""
                                                          << "none";
    }

    void locateWalksDownHierarchicalCodes() {
        QFETCH(QString, selectedBefore);
        QFETCH(QString, code);
        QFETCH(QString, selectedAfter);
        TOpenCode table;
        FillCodeTable(table, kOrganisations);
        TframeTree frame;
        frame.BindTable(table);
        // For rows with an empty first column this call works on a fresh frame, where an empty
        // code selects nothing.
        frame.Locate(selectedBefore.toStdString());
        frame.Locate(code.toStdString());
        QCOMPARE(SelectedCode(frame), selectedAfter);
        // The view's current row has to follow the selected node. For "none" there is no node to
        // ask for its caption, so the check is skipped. Texts and captions agree only because
        // search codes are not shown here.
        if (selectedAfter != QStringLiteral("none")) {
            const QModelIndex current = frame.Tree()->currentIndex();
            QCOMPARE(current.data().toString(),
                     QString::fromStdString(std::string(frame.GetSelectedNode()->GetCaption())));
        }
    }

    void locateInAFlatTableTakesOneAsTheAncestorOfEleven() {
        TOpenCode table;
        FillCodeTable(table, {"1=`一|1", "11=`十一|1", "2=`二|1"});
        TframeTree frame;
        frame.BindTable(table);
        // 1 begins 11, so the search enters 1, which has no children, and never tries its sibling
        // 11. Nothing was selected before, so the result is "none"; 2 is found because no earlier
        // code begins it.
        frame.Locate("11");
        QCOMPARE(SelectedCode(frame), QStringLiteral("none"));
        frame.Locate("2");
        QCOMPARE(SelectedCode(frame), QStringLiteral("2"));
    }

    void findByCaptionWalksThroughSuccessiveMatches() {
        TOpenCode table;
        FillCodeTable(table, kOrganisations);
        TframeTree frame;
        frame.BindTable(table);
        QSignalSpy changes(&frame, &TframeTree::selectedNodeChanged);
        // Two nodes carry this caption. Each call goes on behind the selected node in tree order,
        // going into children before the next sibling, so 001.002.001 comes before 001.003.
        const std::vector<std::pair<bool, QString>> expected = {
            {true, QStringLiteral("001.002.001")},
            {true, QStringLiteral("001.003")},
            {false, QStringLiteral("001.003")}, // after the last match: no wrap-around
        };
        for (const auto& [found, selected] : expected) {
            QCOMPARE(frame.FindByCaption("办公室"), found);
            QCOMPARE(SelectedCode(frame), selected);
        }
        // Three searches give two signals, because the failed one leaves the selection as it was
        // and announces nothing.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.last().at(0).value<const TNodeInfos*>(), table.FindNode("001.003"));
        QVERIFY(!frame.FindByCaption("国务院"));
    }

    void imagesFollowWhetherANodeCanBeChosen() {
        TOpenCode table;
        FillCodeTable(table, {"1=`组|0", "1.1=1`甲|1", "1.2=1`乙|"});
        TframeTree frame;
        // The provider is set before the table is bound, so the first drawing can already use it.
        // The next test does it the other way round; both orders must work.
        frame.SetImageProvider(ColouredImage);
        frame.BindTable(table);
        const QAbstractItemModel& model = *frame.Tree()->model();
        const QModelIndex grouping = model.index(0, 0);
        const auto icon = [](const QModelIndex& index) {
            return index.data(Qt::DecorationRole).value<QIcon>();
        };
        // A last field of 0 marks a grouping node, which takes image 2 normally and image 3 when
        // selected: blue and yellow in the colour list.
        QCOMPARE(IconColour(icon(grouping), QIcon::Normal), QColor(Qt::blue));
        QCOMPARE(IconColour(icon(grouping), QIcon::Selected), QColor(Qt::yellow));
        // The two children end in "1" and in an empty field. Both count as choosable, so an empty
        // field must not be treated like 0; they take images 0 and 1.
        for (int row = 0; row < 2; ++row) {
            const QModelIndex choosable = model.index(row, 0, grouping);
            QCOMPARE(IconColour(icon(choosable), QIcon::Normal), QColor(Qt::red));
            QCOMPARE(IconColour(icon(choosable), QIcon::Selected), QColor(Qt::green));
        }
    }

    void aFormMayChooseTheImagesByOtherAttributes() {
        TOpenCode table;
        FillCodeTable(table, {"1=`单位|1", "1.1=1`科室|1"});
        table.GetNode(0).Element().append_attribute("B0194").set_value("1");
        TframeTree frame;
        frame.BindTable(table);
        frame.SetImageProvider(ColouredImage);
        // The chooser replaces the default choice for every node. An empty optional means no image
        // at all, not a return to the default, which is why the last check expects an invalid
        // decoration.
        frame.SetImageChooser([](const TNodeInfos& node, osmir::NodeImageState state) {
            if (node.GetAttr("B0194") != "1") {
                return std::optional<int>();
            }
            // The default for this choosable node would be image 1, green, when selected.
            // Returning 2 makes the result blue, so the test can tell the chooser from the
            // default.
            return std::optional<int>(state == osmir::NodeImageState::Selected ? 2 : 0);
        });
        const QAbstractItemModel& model = *frame.Tree()->model();
        const QModelIndex unit = model.index(0, 0);
        const auto icon = unit.data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(IconColour(icon, QIcon::Normal), QColor(Qt::red));
        QCOMPARE(IconColour(icon, QIcon::Selected), QColor(Qt::blue));
        QCOMPARE(model.index(0, 0, unit).data(Qt::DecorationRole), QVariant());
    }

    void thousandsOfNodesAppearAtOnce() {
        TOpenCode table;
        const auto append = [&table](const QString& line) {
            // Nodes are appended straight to the table's root element, and the table is rebuilt
            // once after the loops instead of once for each of the 5,050 lines.
            osmir::AppendCodeTableNode(table.Root(), osmir::ParseCodeTableLine(line.toStdString()));
        };
        for (int parent = 1000; parent < 1050; ++parent) {
            append(QStringLiteral("%1=`处%1|0").arg(parent));
            for (int child = 100; child < 200; ++child) {
                // The first arg call fills each %1 and the second each %2, so the last line
                // becomes "1049.199=1049`科1049.199|1".
                append(QStringLiteral("%1.%2=%1`科%1.%2|1").arg(parent).arg(child));
            }
        }
        table.Rebuild();
        TframeTree frame;
        frame.BindTable(table);
        const QAbstractItemModel& model = *frame.Tree()->model();
        QCOMPARE(model.rowCount(), 50);
        const QModelIndex last = model.index(49, 0);
        QCOMPARE(model.rowCount(last), 100);
        QCOMPARE(model.index(99, 0, last).data().toString(), QStringLiteral("科1049.199"));
        // Going from the last child back to its parent must give an equal index, which a view
        // relies on when it walks up the tree.
        QCOMPARE(model.parent(model.index(99, 0, last)), last);
        frame.Locate("1049.199");
        QCOMPARE(SelectedCode(frame), QStringLiteral("1049.199"));
    }
};

// The frames are widgets and need an application object, which this macro creates before the tests
// run. The moc file is included because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TreeFrameTest)
#include "treeframe_test.moc"
