// Saving and loading a large package document, compressed, beside compressing its XML text
// alone: wall time and peak resident memory of each step, against the size of the text.
//
//   bench_packagedocument [--persons N] [--encoding NAME] [--schema FILE] [--dir DIR]
//
// The document has N synthetic persons (every set filled, a 20 KiB photo for every second
// person) in a tree of 200 organisations, from the synthetic data generator. Peak memory is
// measured per step: the peak resident size is reset before the step (Linux clear_refs) and read
// after it.
#include "exchange/lzmacompresswriter.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "store/apppaths.h"
#include "store/fileio.h"
#include "store/stringhelper.h"
#include "store/textcodec.h"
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
using osmir::TCommonStru;
using osmir::TDataType;
using osmir::TPsnStru;

constexpr double kMiB = 1024.0 * 1024.0;

// Resident sizes of this process from /proc/self/status, in bytes.
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key + ":")) {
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

Measurement Measure(const std::function<void()>& step) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the present size
    Measurement measurement;
    measurement.baseBytes = StatusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    step();
    measurement.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measurement.peakBytes = StatusBytes("VmHWM");
    return measurement;
}

void FillDocument(TPsnStru& document, int persons) {
    osmir::synthetic::SyntheticOptions options;
    options.persons = persons;
    const osmir::synthetic::SyntheticData data(
        options, osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).CodeTableFile());
    for (int p = 0; p < persons; ++p) {
        data.Persons().Append(p, document);
    }
    data.Tree().WriteTo(*document.OrgSet());
    std::vector<TCommonStru*> sets = {document.OrgSet()};
    for (int s = 0; s < document.SetCount(); ++s) {
        sets.push_back(&document.GetSet(s));
    }
    for (TCommonStru* set : sets) {
        set->StoreRows("");
        set->ClearData(true);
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
        throw std::runtime_error(schema.string() + " is not declared UTF-8");
    }
    text.replace(at, declared.size(), "encoding=\"" + encoding + "\"");
    std::ofstream(copy, std::ios::binary) << osmir::Utf8ToEncoding(text, encoding);
    return copy;
}

void Report(const char* step, const Measurement& m, double textBytes) {
    std::printf("%-36s %8.2f s  peak %8.1f MiB (%4.2fx text)  above start %8.1f MiB (%4.2fx)\n",
                step, m.seconds, m.peakBytes / kMiB, m.peakBytes / textBytes,
                (m.peakBytes - m.baseBytes) / kMiB, (m.peakBytes - m.baseBytes) / textBytes);
}

} // namespace

int main(int argc, char* argv[]) {
    int persons = 10000;
    std::string encoding;
    fs::path dir = fs::temp_directory_path();
    fs::path schema = fs::path(OSMIR_SOURCE_DIR) / "data" / "xxvq.xml";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--persons") {
            persons = std::atoi(argv[i + 1]);
        } else if (option == "--encoding") {
            encoding = argv[i + 1];
        } else if (option == "--dir") {
            dir = argv[i + 1];
        } else if (option == "--schema") {
            schema = argv[i + 1];
        }
    }
    const fs::path plainFile = dir / "osmir-bench-package.xml";
    const fs::path packedFile = dir / "osmir-bench-package.vqdb";
    const fs::path textFile = dir / "osmir-bench-text.lzma";

    const fs::path schemaCopy = dir / "osmir-bench-schema.xml";
    if (!encoding.empty()) {
        schema = WithEncoding(schema, encoding, schemaCopy);
    }

    auto document = std::make_unique<TPsnStru>();
    document->LoadFromFile(schema, false);
    FillDocument(*document, persons);

    const Measurement savePlain = Measure([&] { document->SaveToFile(plainFile, "B", false); });
    const double textBytes = static_cast<double>(fs::file_size(plainFile));
    std::printf("%d persons, %d sets, XML text %.1f MiB in %s\n", persons, document->SetCount(),
                textBytes / kMiB, encoding.empty() ? "its declared encoding" : encoding.c_str());
    Report("save plain", savePlain, textBytes);
    const Measurement save = Measure([&] { document->SaveToFile(packedFile, "B", true); });
    Report("save compressed", save, textBytes);
    document.reset();

    std::string text = osmir::ReadWholeFile(plainFile);
    const Measurement textAlone = Measure([&] {
        std::ofstream out = osmir::CreateForWriting(textFile);
        osmir::TLZMACompressWriter(2).CompressStreamOrThrow(text, out);
        osmir::FinishWriting(out, textFile);
    });
    Report("compress the text alone (in memory)", textAlone, textBytes);
    text = std::string();
    std::printf("%-36s %.1f MiB\n", "compressed size",
                static_cast<double>(fs::file_size(packedFile)) / kMiB);

    const Measurement loadPlain = Measure([&] {
        document = std::make_unique<TPsnStru>();
        document->LoadFromFile(plainFile, false);
    });
    Report("load plain", loadPlain, textBytes);
    document.reset();
    const Measurement load = Measure([&] {
        document = std::make_unique<TPsnStru>();
        document->LoadFromFile(packedFile, true);
    });
    Report("load compressed", load, textBytes);
    std::printf("save compressed / compressing the text alone: %.2fx time\n",
                save.seconds / textAlone.seconds);
    fs::remove(plainFile);
    fs::remove(packedFile);
    fs::remove(textFile);
    fs::remove(schemaCopy);
    return 0;
}
