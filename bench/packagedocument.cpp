// Saving and loading a large package document, compressed, beside compressing its XML text
// alone: wall time and peak resident memory of each step, against the size of the text.
//
//   bench_packagedocument [--persons N] [--encoding NAME] [--schema FILE] [--dir DIR] [--tsv]
//
// The document has N synthetic persons (every set filled, a 20 KiB photo for every second
// person) in a tree of 200 organisations, from the synthetic data generator. Peak memory is
// measured per step: the peak resident size is reset before the step (Linux clear_refs) and read
// after it.
#include "base/apppaths.h"
#include "base/fileio.h"
#include "base/stringhelper.h"
#include "base/textcodec.h"
#include "model/commonstru.h"
#include "model/packagetypes.h"
#include "model/psnstru.h"
#include "stream/lzmacompresswriter.h"
#include "support/commandline.h"
#include "support/tsvrows.h"
#include "syntheticdata.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using osmir::DeletedRows;
using osmir::kBackupPackage;
using osmir::PackageForm;
using osmir::TCommonStru;
using osmir::TPsnStru;

// Sizes are kept in bytes throughout and divided by this only when printed.
constexpr double kMiB = 1024.0 * 1024.0;

// Resident sizes of this process from /proc/self/status, in bytes.
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon makes the whole field name match, so a key that is merely the start of a
        // longer name does not. The same colon is the extra 1 skipped in the substring below.
        if (line.starts_with(key + ":")) {
            // stod skips the blanks before the number and stops at the unit behind it. The kernel
            // counts in units of 1024 bytes, so a line "VmRSS:   2048 kB" gives 2048 * 1024 =
            // 2097152.
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
        }
    }
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

struct Measurement {
    double seconds = 0;
    double baseBytes = 0; // resident before the step
    double peakBytes = 0; // highest resident size during the step
};

// The order matters: trim, reset the peak, read the base, and only then start the clock. The clock
// stops before the peak is read, so reading /proc is not timed. Both sizes cover the whole
// process, including whatever the caller keeps alive during the step.
Measurement Measure(const std::function<void()>& step) {
    // Hands free heap pages back to the kernel, so that memory released by an earlier step weighs
    // less on this one's base.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the present size
    Measurement measurement;
    measurement.baseBytes = StatusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    step();
    measurement.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // VmHWM is the high-water mark since the reset above, so a peak that was gone again before the
    // step ended still counts.
    measurement.peakBytes = StatusBytes("VmHWM");
    return measurement;
}

// Expects a document that already has its field definitions. Persons go in first, then the
// organisation tree, and the loop over all sets comes last, when every row is in place.
void FillDocument(TPsnStru& document, int persons) {
    osmir::synthetic::SyntheticOptions options;
    options.persons = persons;
    const osmir::synthetic::SyntheticData data(
        options, osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).CodeTableFile());
    for (int p = 0; p < persons; ++p) {
        data.Persons().Append(p, document);
    }
    data.Tree().WriteTo(*document.OrgSet());
    // The organisation set is reached through its own accessor, so it is put in front of the sets
    // fetched by index.
    std::vector<TCommonStru*> sets = {document.OrgSet()};
    for (int s = 0; s < document.SetCount(); ++s) {
        sets.push_back(&document.GetSet(s));
    }
    for (TCommonStru* set : sets) {
        set->StoreRows("");
        set->ClearData(DeletedRows::Discard);
    }
}

// A copy of the UTF-8 field definitions declared and written in another encoding.
fs::path WithEncoding(const fs::path& schema, const std::string& encoding, const fs::path& copy) {
    std::string text(fs::file_size(schema), '\0');
    std::ifstream(schema, std::ios::binary)
        .read(text.data(), static_cast<std::streamsize>(text.size()));
    const std::string declared = "encoding=\"UTF-8\"";
    const std::size_t at = text.find(declared);
    if (at == std::string::npos) {
        // Without the declaration there is nothing to rewrite, and the converted copy would not
        // name its real encoding.
        throw std::runtime_error(schema.string() + " is not declared UTF-8");
    }
    // Done while the text is still UTF-8, so that the declaration is converted with the rest. For
    // GBK, the 16 characters of encoding="UTF-8" become the 14 of encoding="GBK".
    text.replace(at, declared.size(), "encoding=\"" + encoding + "\"");
    // The temporary stream closes at the end of the statement, so the copy is complete when its
    // path is returned.
    std::ofstream(copy, std::ios::binary) << osmir::Utf8ToEncoding(text, encoding);
    return copy;
}

struct Step {
    const char* key; // of the runner's row
    const char* name;
    Measurement measurement;
};

// Gives the peak twice: whole, and less what was resident at the start. With 100 MiB of text, a
// base of 50 MiB and a peak of 300 MiB, it prints 3.00x text and, above start, 250.0 MiB and
// 2.50x.
void Report(const Step& step, double textBytes) {
    const Measurement& m = step.measurement;
    std::printf("%-36s %8.2f s  peak %8.1f MiB (%4.2fx text)  above start %8.1f MiB (%4.2fx)\n",
                step.name, m.seconds, m.peakBytes / kMiB, m.peakBytes / textBytes,
                (m.peakBytes - m.baseBytes) / kMiB, (m.peakBytes - m.baseBytes) / textBytes);
}

} // namespace

// A failed step ends the run; the uncaught exception's message is printed as it aborts.
int main(int argc, char* argv[]) { // NOLINT(bugprone-exception-escape)
    const osmir::bench::CommandLine line(
        argc, argv, {"--persons", "--encoding", "--dir", "--schema"}, {"--tsv"},
        "bench_packagedocument [--persons N] [--encoding NAME] [--schema FILE] [--dir DIR] "
        "[--tsv]");
    const int persons = static_cast<int>(line.Number("--persons", 10000));
    const std::string encoding = line.Text("--encoding", "");
    const fs::path dir = line.Text("--dir", fs::temp_directory_path().string());
    fs::path schema =
        line.Text("--schema", (fs::path(OSMIR_SOURCE_DIR) / "data" / "xxvq.xml").string());
    const fs::path plainFile = dir / "osmir-bench-package.xml";
    const fs::path packedFile = dir / kBackupPackage.FileName("osmir-bench-package");
    const fs::path textFile = dir / "osmir-bench-text.lzma";

    // Named even when no copy is made; the removal at the end then finds no file, which is not an
    // error.
    const fs::path schemaCopy = dir / "osmir-bench-schema.xml";
    if (!encoding.empty()) {
        schema = WithEncoding(schema, encoding, schemaCopy);
    }

    // Held by pointer so that it can be destroyed between steps and not count in the memory of
    // later ones.
    auto document = std::make_unique<TPsnStru>();
    document->LoadFromFile(schema, PackageForm::Plain);
    FillDocument(*document, persons);

    // Taken now because the document is gone by the time the report is printed.
    const int sets = document->SetCount();
    const Measurement savePlain =
        Measure([&] { document->SaveToFile(plainFile, kBackupPackage.type, PackageForm::Plain); });
    // The size of the plain file is the yardstick for every ratio reported.
    const auto textBytes = static_cast<double>(fs::file_size(plainFile));
    const Measurement save = Measure(
        [&] { document->SaveToFile(packedFile, kBackupPackage.type, PackageForm::Compressed); });
    document.reset();

    // Read outside the measured step, so the time covers compressing and writing only. The text is
    // part of the step's base and peak, but not of its growth above start.
    std::string text = osmir::ReadWholeFile(plainFile);
    const Measurement textAlone = Measure([&] {
        std::ofstream out = osmir::CreateForWriting(textFile);
        osmir::TLZMACompressWriter(2).CompressStreamOrThrow(text, out);
        osmir::FinishWriting(out, textFile);
    });
    text = std::string();
    const auto packedBytes = static_cast<double>(fs::file_size(packedFile));

    const Measurement loadPlain = Measure([&] {
        document = std::make_unique<TPsnStru>();
        document->LoadFromFile(plainFile, PackageForm::Plain);
    });
    // Destroyed between the two loads. Otherwise the old document would still be alive while the
    // next is built, raising its peak, and its destruction would be timed too.
    document.reset();
    const Measurement load = Measure([&] {
        document = std::make_unique<TPsnStru>();
        document->LoadFromFile(packedFile, PackageForm::Compressed);
    });

    const std::vector<Step> steps = {
        {"save-plain", "save plain", savePlain},
        {"save-compressed", "save compressed", save},
        {"compress-text-alone", "compress the text alone (in memory)", textAlone},
        {"load-plain", "load plain", loadPlain},
        {"load-compressed", "load compressed", load}};
    if (line.Flag("--tsv")) {
        char size[96];
        std::snprintf(size, sizeof size, "%s persons, %.1f MiB text",
                      osmir::bench::Grouped(persons).c_str(), textBytes / kMiB);
        for (const Step& step : steps) {
            // Each step runs once, so its list of seconds has a single entry.
            osmir::bench::PrintTsvRow(std::string("packagedocument/") + step.key, size,
                                      {step.measurement.seconds},
                                      step.measurement.peakBytes / kMiB);
        }
        osmir::bench::PrintTsvValue("packagedocument/text", textBytes / kMiB, "MiB");
    } else {
        std::printf("%d persons, %d sets, XML text %.1f MiB in %s\n", persons, sets,
                    textBytes / kMiB,
                    encoding.empty() ? "its declared encoding" : encoding.c_str());
        for (const Step& step : steps) {
            Report(step, textBytes);
        }
        std::printf("%-36s %.1f MiB\n", "compressed size", packedBytes / kMiB);
        // With 12 s for the save and 10 s for the text alone this prints 1.20x; the part above 1
        // is what saving costs beyond compression.
        std::printf("save compressed / compressing the text alone: %.2fx time\n",
                    save.seconds / textAlone.seconds);
    }
    fs::remove(plainFile);
    fs::remove(packedFile);
    fs::remove(textFile);
    fs::remove(schemaCopy);
    return 0;
}
