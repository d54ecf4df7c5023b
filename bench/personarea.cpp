// The person-information area on a database of 10,000 synthetic persons in 200 organisations,
// drawn offscreen: selecting the root organisation with its subordinates included, from the
// tree's selection to the painted list.
#include "shell/ui/personarea.h"
#include "base/apppaths.h"
#include "base/processwide.h"
#include "datamodule/databaseschema.h"
#include "datamodule/dtmsql.h"
#include "datamodule/orgcodetable.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/ui/treeframe.h"
#include "support/childprocess.h"
#include "support/offscreenapplication.h"
#include "syntheticdata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kPersons = 10000;
constexpr int kOrganisations = 200;
constexpr std::string_view kRoot = "001.001";

// Members in the order they are needed, destroyed the other way round: the area before the
// tables and the database it shows, everything before the application.
struct ShownArea {
    osmir::bench::OffscreenApplication application{"bench_personarea"};
    osmir::AppPaths program{OSMIR_BUILT_PROGRAM_DIR};
    std::filesystem::path dir = osmir::bench::MakeWorkDir();
    osmir::ProcessWide<osmir::TPackageDocuments> documents{program.FieldDefinitionsFile()};
    osmir::ProcessWide<osmir::TOpenCodeStru> codeTables{program.CodeTableFile()};
    std::unique_ptr<osmir::TdtmSQL> module;
    std::unique_ptr<osmir::ui::TPersonArea> area;

    ShownArea() {
        const auto file = dir / "osmir.db";
        osmir::CreateDatabaseFromSchema(file, osmir::WorkingPsnStru(), "bench");
        module = std::make_unique<osmir::TdtmSQL>(file, osmir::WorkingPsnStru());
        osmir::synthetic::SyntheticOptions options;
        options.persons = kPersons;
        options.units = kOrganisations;
        options.person.photoShare = 0; // photos play no part in the list
        const osmir::synthetic::SyntheticData data(options, program.CodeTableFile());
        osmir::synthetic::WriteSyntheticDatabase(data, *module, osmir::CurrentPsnStru());
        osmir::InstallOrgCodeTable(*codeTables, *module);

        area = std::make_unique<osmir::ui::TPersonArea>(*module, program);
        area->resize(1280, 800);
        area->show();
        area->findChild<QCheckBox*>(QStringLiteral("cbOrgLink"))->setChecked(true);
    }
    ~ShownArea() {
        area.reset();
        module.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ShownArea(const ShownArea&) = delete;
    ShownArea& operator=(const ShownArea&) = delete;

    osmir::ui::TframeTree& Tree() const {
        return *area->findChild<osmir::ui::TframeTree*>(QStringLiteral("frmtr1"));
    }
    QTableView& List() const { return *area->findChild<QTableView*>(QStringLiteral("lvPerson")); }
};

ShownArea& Shown() {
    static ShownArea shown;
    return shown;
}

void BM_SelectRootWithSubordinates(benchmark::State& state) {
    ShownArea& shown = Shown();
    osmir::ui::TframeTree& tree = shown.Tree();
    QTableView& list = shown.List();
    for (auto _ : state) {
        state.PauseTiming();
        // Without a selected node nothing is listed; the next selection is a change again.
        tree.Tree()->selectionModel()->clearSelection();
        state.ResumeTiming();
        tree.Locate(kRoot);
        list.viewport()->repaint();
    }
    state.counters["listed"] = static_cast<double>(shown.area->Listing().PersonList().size());
    state.counters["persons in the database"] = kPersons;
}
BENCHMARK(BM_SelectRootWithSubordinates)->Unit(benchmark::kMillisecond);

} // namespace
