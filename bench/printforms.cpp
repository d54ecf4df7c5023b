// The printed forms on a program folder of 10,000 synthetic persons: both forms of the person
// whose every set fills all its row slots, filled and prepared into pages by the page library's
// code (offscreen), 100 persons' registration forms in one document filled and prepared, and
// `osmirctl print` of those 100 persons into one PDF, as an office prints a unit's forms.
#include "base/apppaths.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "pagelib/pagepreparer.h"
#include "pagelib/xmlpage.h"
#include "print/cardprint.h"
#include "support/fullperson.h"
#include "support/offscreenapplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBatchPersons = 100;

// The page library's preparation of every page set, as its preview and file exports start.
std::size_t PreparedPages(const std::string& xml) {
    osmir::pagelib::TXmlPage page;
    if (!page.LoadPage(xml)) {
        return 0;
    }
    return osmir::pagelib::PrepareDocument(page).pages.size();
}

struct PrintingOnSyntheticData {
    PrintingOnSyntheticData() : application("bench_printforms") {
        for (const osmir::print::TCardForm form :
             {osmir::print::TCardForm::Registration, osmir::print::TCardForm::Appointment}) {
            fs::copy_file(osmir::print::CardTemplateFile(built, form),
                          osmir::print::CardTemplateFile(folder.Paths(), form),
                          fs::copy_options::overwrite_existing);
        }
        const std::vector<std::string>& persons = folder.Persons();
        batch.assign(persons.begin(), persons.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                            kBatchPersons, persons.size())));
    }

    osmir::bench::OffscreenApplication application;
    osmir::AppPaths built{OSMIR_BUILT_PROGRAM_DIR};
    osmir::bench::FullPersonFolder folder;
    std::vector<std::string> batch;
    std::string xml;
    osmir::print::TCardPrint printer{folder.Paths(), osmir::dtmSQL(),
                                     [this](const std::string& text) { xml = text; }};
};

PrintingOnSyntheticData& Data() {
    static PrintingOnSyntheticData data;
    return data;
}

void BM_PreparePersonsTwoForms(benchmark::State& state) {
    PrintingOnSyntheticData& data = Data();
    osmir::dtmSQL().LoadPerson(data.folder.FullPerson());
    std::size_t bytes = 0;
    std::size_t pages = 0;
    for (auto _ : state) {
        data.printer.PrintAppointmentForm();
        bytes = data.xml.size();
        pages = PreparedPages(data.xml);
        data.printer.PrintRegistrationForm();
        bytes += data.xml.size();
        pages += PreparedPages(data.xml);
    }
    if (pages != 5) {
        state.SkipWithError("the two forms did not give five pages");
        return;
    }
    state.counters["page document KiB"] = static_cast<double>(bytes) / 1024;
    state.counters["persons in the database"] = osmir::bench::kFullPersonFolderPersons;
}
BENCHMARK(BM_PreparePersonsTwoForms)->Unit(benchmark::kMillisecond);

// Each person loaded and filled in, one page set each, then every page set prepared.
void BM_PrepareHundredRegistrationForms(benchmark::State& state) {
    PrintingOnSyntheticData& data = Data();
    std::size_t pages = 0;
    for (auto _ : state) {
        data.printer.PrintRegistrationForm(data.batch);
        pages = PreparedPages(data.xml);
    }
    state.counters["persons"] = static_cast<double>(data.batch.size());
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["page document KiB"] = static_cast<double>(data.xml.size()) / 1024;
}
BENCHMARK(BM_PrepareHundredRegistrationForms)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole command: starting, loading the persons, the page library rendering the PDF.
void BM_OsmirctlPrintHundredPersons(benchmark::State& state) {
    PrintingOnSyntheticData& data = Data();
    const fs::path pdf = data.folder.Paths().ProgramDir() / "registration.pdf";
    std::string command = std::string(OSMIR_OSMIRCTL) + " --home '" +
                          data.folder.Paths().ProgramDir().string() + "' print registration";
    for (const std::string& person : data.batch) {
        command += " --person " + person;
    }
    command += " --out '" + pdf.string() + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("osmirctl print failed");
            return;
        }
    }
    state.counters["persons"] = static_cast<double>(data.batch.size());
    state.counters["PDF KiB"] = static_cast<double>(fs::file_size(pdf)) / 1024;
}
BENCHMARK(BM_OsmirctlPrintHundredPersons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
