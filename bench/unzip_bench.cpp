// Zip::UnZipDirectory against the unzip program and Python's zipfile on the same 100 MB archive
// (made by the zip program at start, on a RAM disk where there is one); the last lines give the
// ratios of their times. A second run of ours adds the flush to disk of the unpacked files that
// the extraction step makes before it reports the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "RatioReporter.h"
#include "engine/core/Debug.h"
#include "host/update/Zip.h"
#include "host/update/detail/FileSync.h"

namespace {

namespace fs = std::filesystem;

// The piece the extraction step copies entries in (ThreadManager).
constexpr int UNZIP_BUFFER = 256 * 1024;

constexpr int FILES = 160;
// 160 files of 1 MiB with 629,145 random bytes each give about 100.7 MB that deflate cannot
// shrink; the repeated text adds little.
constexpr size_t FILE_SIZE = 1024 * 1024;

// Bundles are mostly compressed images with some text: each file is 60 % random bytes and 40 %
// text, which gives an archive of about 100 MB.
class BenchArchive {
public:
    BenchArchive() {
        std::random_device rd;
        // On a RAM disk where there is one: the unpacking's own work, not the disk's.
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        mRoot = base / ("lumen-bench-unzip-" + std::to_string(rd()));
        fs::path source = mRoot / "source";
        fs::create_directories(source / "bundles");
        std::mt19937_64 gen(11);
        std::string bytes(FILE_SIZE, '\0');
        for (int i = 0; i < FILES; ++i) {
            size_t noise = FILE_SIZE * 6 / 10;
            for (size_t k = 0; k < noise; k += 8) {
                uint64_t word = gen();
                for (size_t b = 0; b < 8 && k + b < noise; ++b) bytes[k + b] = static_cast<char>(word >> (8 * b));
            }
            for (size_t k = noise; k < FILE_SIZE; ++k)
                bytes[k] = "{\"sprite\": \"icon_07\", \"rect\": [0, 0, 64, 64]}\n"[k % 46];
            std::ofstream(source / "bundles" / ("bundle_" + std::to_string(i) + ".ab"), std::ios::binary) << bytes;
        }
        archive = (mRoot / "abfile.zip").string();
        std::string cmd = "cd '" + source.string() + "' && zip -q -r -X '" + archive + "' .";
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("the zip program failed: " + cmd);
        std::fprintf(stderr, "archive: %.1f MB, %d files of %zu bytes\n", fs::file_size(archive) / 1e6, FILES, FILE_SIZE);
    }
    ~BenchArchive() {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    std::string Destination(const std::string& who) const { return (mRoot / ("out-" + who)).string() + "/"; }
    std::string archive;

private:
    fs::path mRoot;
};

// Built on the first call and destroyed at normal exit, which removes the temporary folder with
// all the outputs in it.
BenchArchive& Archive() {
    static BenchArchive archive;
    return archive;
}

// Errors in removing are ignored, but a folder that cannot be created throws.
void Clear(const std::string& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
}

void BM_ZipUnZipDirectory(benchmark::State& state) {
    const std::string out = Archive().Destination("lumen");
    for (auto _ : state) {
        state.PauseTiming();
        Clear(out);
        state.ResumeTiming();
        lumen::Zip::UnZipDirectory(Archive().archive, out, {}, UNZIP_BUFFER);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Archive().archive)));
}

void BM_ZipUnZipDirectoryThenSync(benchmark::State& state) {
    const std::string out = Archive().Destination("lumen-sync");
    for (auto _ : state) {
        state.PauseTiming();
        Clear(out);
        state.ResumeTiming();
        std::vector<std::string> written;
        lumen::Zip::UnZipDirectory(Archive().archive, out, {}, UNZIP_BUFFER, &written);
        lumen::FileSync::Sync(written, out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Archive().archive)));
}

// Python's zipfile extracting the whole archive in one process (its start included).
void BM_PythonZipfile(benchmark::State& state) {
    const std::string out = Archive().Destination("python");
    const std::string cmd = "python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' '" +
                            Archive().archive + "' '" + out + "'";
    for (auto _ : state) {
        state.PauseTiming();
        Clear(out);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("python3's zipfile failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Archive().archive)));
}

void BM_UnzipProgram(benchmark::State& state) {
    const std::string out = Archive().Destination("unzip");
    // -o overwrites without asking; a question would stall the run.
    const std::string cmd = "unzip -q -o '" + Archive().archive + "' -d '" + out + "'";
    for (auto _ : state) {
        state.PauseTiming();
        Clear(out);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("the unzip program failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Archive().archive)));
}

}  // namespace

BENCHMARK(BM_ZipUnZipDirectory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ZipUnZipDirectoryThenSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UnzipProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PythonZipfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::Debug::SetStdoutEnabled(false);  // the word-size line of every unpacking
    Archive();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Zip::UnZipDirectory / unzip program", "BM_ZipUnZipDirectory/", "BM_UnzipProgram");
    reporter.PrintRatio("Zip::UnZipDirectory + sync / unzip program", "BM_ZipUnZipDirectoryThenSync", "BM_UnzipProgram");
    reporter.PrintRatio("Zip::UnZipDirectory / Python zipfile", "BM_ZipUnZipDirectory/", "BM_PythonZipfile");
    benchmark::Shutdown();
    return 0;
}
