// Throughput and peak memory of the package stream coder at level 2, beside the xz tool with
// the same LZMA1 parameters on the same files, for package-like XML and incompressible bytes.
// Every measurement runs in a child process so that its peak resident size is its own; the
// coders take turns in every round so that a busy moment of the machine hits them alike, and the
// median of the rounds is reported.
//
//   lzma_bench [--xml-mb 50] [--random-mb 20] [--rounds 3] [--tsv]
#include "base/fileio.h"
#include "stream/lzmacompresswriter.h"
#include "stream/lzmadecompressreader.h"
#include "stream/lzmafile.h"
#include "support/childprocess.h"
#include "support/commandline.h"
#include "support/samplepayload.h"
#include "support/tsvrows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using osmir::bench::MakeWorkDir;
using osmir::bench::MeasureInChild;
using osmir::bench::Measurement;
using osmir::bench::Median;
using osmir::bench::RunProgram;

// The level-2 row of the stream format's level table, in xz's words.
const char* const kXzLevel2 = "--lzma1=dict=2MiB,lc=3,lp=0,pb=2,mode=normal,nice=32,mf=bt4";

// One way of coding a file: compress `in` to `packed`, decompress `packed` to `out`. Each
// runs in a child process and answers its exit code.
struct Coder {
    std::string name;
    std::function<int(const fs::path& in, const fs::path& packed)> compress;
    std::function<int(const fs::path& packed, const fs::path& in, const fs::path& out)> decompress;
};

// The rounds of one direction of one coder on one payload.
struct Rounds {
    std::vector<double> seconds;
    double peakMiB = 0; // the highest of the rounds
    bool failed = false;

    void Add(const std::optional<Measurement>& measured) {
        if (!measured) {
            failed = true;
            return;
        }
        seconds.push_back(measured->seconds);
        peakMiB = std::max(peakMiB, measured->peakMiB);
    }
    double MedianSeconds() const { return Median(seconds); }
};

struct Result {
    std::string payload;
    std::string coder;
    double inputBytes = 0;
    double packedBytes = 0;
    Rounds compress;
    Rounds decompress;
    bool failed = false;
    fs::path packed;
    fs::path out; // absent for the coder that decodes into memory
};

std::vector<Coder> Coders(bool withXz) {
    std::vector<Coder> coders;
    // As osmirctl pack and unpack work: file to file, piece by piece.
    coders.push_back({"osmir/files",
                      [](const fs::path& in, const fs::path& packed) {
                          osmir::CompressFile(in, packed);
                          return 0;
                      },
                      [](const fs::path& packed, const fs::path&, const fs::path& out) {
                          osmir::DecompressFile(packed, out);
                          return 0;
                      }});
    // As packages are saved and loaded: the whole text in memory on one side.
    coders.push_back({"osmir/memory",
                      [](const fs::path& in, const fs::path& packed) {
                          const std::string text = osmir::ReadWholeFile(in);
                          std::ofstream out = osmir::CreateForWriting(packed);
                          osmir::TLZMACompressWriter(2).CompressStreamOrThrow(text, out);
                          osmir::FinishWriting(out, packed);
                          return 0;
                      },
                      [](const fs::path& packed, const fs::path& in, const fs::path&) {
                          std::ifstream file = osmir::OpenForReading(packed);
                          std::string text;
                          osmir::TLZMADeCompressReader().DecompressStreamOrThrow(file, text);
                          return text.size() == fs::file_size(in) ? 0 : 1;
                      }});
    if (withXz) {
        coders.push_back(
            {"xz",
             [](const fs::path& in, const fs::path& packed) {
                 return RunProgram({"xz", "--format=lzma", kXzLevel2, "-c"}, in, packed);
             },
             [](const fs::path& packed, const fs::path&, const fs::path& out) {
                 return RunProgram({"xz", "-dc"}, packed, out);
             }});
    }
    return coders;
}

void PrintTable(const std::vector<Result>& results) {
    std::printf("%-7s %-13s %8s %7s %14s %9s %16s %9s\n", "payload", "coder", "size MB", "ratio",
                "compress MB/s", "peak MiB", "decompress MB/s", "peak MiB");
    for (const Result& r : results) {
        if (r.failed) {
            std::printf("%-7s %-13s failed\n", r.payload.c_str(), r.coder.c_str());
            continue;
        }
        std::printf("%-7s %-13s %8.1f %7.3f %14.2f %9.1f %16.1f %9.1f\n", r.payload.c_str(),
                    r.coder.c_str(), r.inputBytes / 1e6, r.packedBytes / r.inputBytes,
                    r.inputBytes / r.compress.MedianSeconds() / 1e6, r.compress.peakMiB,
                    r.inputBytes / r.decompress.MedianSeconds() / 1e6, r.decompress.peakMiB);
    }
    for (const Result& ours : results) {
        for (const Result& xz : results) {
            if (ours.coder != "xz" && xz.coder == "xz" && ours.payload == xz.payload &&
                !ours.failed && !xz.failed) {
                std::printf("%-7s %-13s against xz: compression %.2fx, decompression %.2fx\n",
                            ours.payload.c_str(), ours.coder.c_str(),
                            xz.compress.MedianSeconds() / ours.compress.MedianSeconds(),
                            xz.decompress.MedianSeconds() / ours.decompress.MedianSeconds());
            }
        }
    }
}

// Rows keyed lzma/PAYLOAD/CODER/DIRECTION, the coder's "/" written as "-".
void PrintTsv(const std::vector<Result>& results) {
    char size[64];
    for (const Result& r : results) {
        std::string coder = r.coder;
        std::replace(coder.begin(), coder.end(), '/', '-');
        const std::string key = "lzma/" + r.payload + "/" + coder + "/";
        for (const auto& [direction, rounds] :
             {std::pair<const char*, const Rounds*>{"compress", &r.compress},
              {"decompress", &r.decompress}}) {
            if (r.failed) {
                std::snprintf(size, sizeof size, "%.1f MB %s", r.inputBytes / 1e6,
                              r.payload.c_str());
                osmir::bench::PrintTsvFailure(key + direction, size);
                continue;
            }
            std::snprintf(size, sizeof size, "%.1f MB %s, ratio %.3f", r.inputBytes / 1e6,
                          r.payload.c_str(), r.packedBytes / r.inputBytes);
            osmir::bench::PrintTsvRow(key + direction, size, rounds->seconds, rounds->peakMiB);
        }
    }
}

struct Options {
    double xmlMB = 50;
    double randomMB = 20;
    int rounds = 3;
    bool tsv = false;
};

Options ParseOptions(int argc, char* argv[]) {
    const osmir::bench::CommandLine line(argc, argv, {"--xml-mb", "--random-mb", "--rounds"},
                                         {"--tsv"},
                                         "lzma_bench [--xml-mb N] [--random-mb N] [--rounds N] "
                                         "[--tsv]");
    Options options;
    options.xmlMB = line.Number("--xml-mb", options.xmlMB);
    options.randomMB = line.Number("--random-mb", options.randomMB);
    options.rounds = std::max(1, static_cast<int>(line.Number("--rounds", options.rounds)));
    options.tsv = line.Flag("--tsv");
    return options;
}

fs::path Suffixed(const fs::path& path, const char* suffix) {
    return fs::path(path).concat(suffix);
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = ParseOptions(argc, argv);
    const fs::path dir = MakeWorkDir();
    // Made in a child, so that this process stays small and so do the measured ones.
    const auto bytes = [](double mb) { return static_cast<std::size_t>(mb * 1e6); };
    MeasureInChild([&] {
        osmir::WriteWholeFile(dir / "xml", osmir::test::XmlLikePayload(bytes(options.xmlMB)));
        osmir::WriteWholeFile(dir / "random", osmir::test::RandomBytes(bytes(options.randomMB)));
        return 0;
    });
    const bool withXz = std::system("command -v xz >/dev/null 2>&1") == 0;
    const std::vector<Coder> coders = Coders(withXz);
    if (!options.tsv) {
        std::printf("level 2: dictionary 2 MiB, normal mode, BT4, nice 32; median of %d rounds\n",
                    options.rounds);
        std::printf(withXz ? "xz: xz --format=lzma %s -c, xz -dc\n" : "xz: not found%s\n",
                    withXz ? kXzLevel2 : "");
    }

    std::vector<Result> results;
    std::vector<const Coder*> coderOf;
    for (const char* payload : {"xml", "random"}) {
        for (const Coder& coder : coders) {
            const fs::path packed =
                dir / (std::string(payload) + "." + std::to_string(results.size()));
            Result result;
            result.payload = payload;
            result.coder = coder.name;
            result.packed = packed;
            result.out = Suffixed(packed, ".out");
            results.push_back(result);
            coderOf.push_back(&coder);
        }
    }
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            Result& r = results[i];
            const fs::path in = dir / r.payload;
            r.compress.Add(MeasureInChild([&] { return coderOf[i]->compress(in, r.packed); }));
            r.decompress.Add(
                MeasureInChild([&] { return coderOf[i]->decompress(r.packed, in, r.out); }));
        }
    }
    bool failed = false;
    for (Result& r : results) {
        const fs::path in = dir / r.payload;
        r.inputBytes = static_cast<double>(fs::file_size(in));
        r.packedBytes = fs::exists(r.packed) ? static_cast<double>(fs::file_size(r.packed)) : 0;
        const bool decoded =
            !fs::exists(r.out) || osmir::ReadWholeFile(r.out) == osmir::ReadWholeFile(in);
        if (r.compress.failed || r.decompress.failed || !decoded) {
            std::fprintf(stderr, "%s with %s: %s\n", r.payload.c_str(), r.coder.c_str(),
                         decoded ? "a run failed" : "decoded data differ");
            r.failed = true;
            failed = true;
        }
    }
    if (options.tsv) {
        PrintTsv(results);
    } else {
        PrintTable(results);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return failed ? 1 : 0;
}
