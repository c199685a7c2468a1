// Util::md5file against a bare OpenSSL MD5 of the same 64 MiB file read with read() in 64 KiB
// blocks: the ratio shows what the helper's error handling and wrapping cost.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include "host/util/UtilFile.h"

namespace {

namespace fs = std::filesystem;

// FILE_SIZE must stay a whole multiple of BLOCK: 64 MiB / 64 KiB gives exactly 1,024 writes.
// Otherwise the last write would run past FILE_SIZE, and the throughput figures, which are
// computed from FILE_SIZE, would no longer match the file.
constexpr size_t FILE_SIZE = 64 * 1024 * 1024;
constexpr size_t BLOCK = 64 * 1024;

// One file for both benchmarks, written once and removed at exit.
class BenchFile {
public:
    BenchFile() {
        std::random_device rd;
        mPath = fs::temp_directory_path() / ("lumen-bench-md5-" + std::to_string(rd()) + ".bin");
        // The fixed seed gives the same bytes on every run; only the file name is random, which
        // keeps runs at the same time apart.
        std::mt19937_64 gen(42);
        std::vector<uint64_t> block(BLOCK / sizeof(uint64_t));
        std::ofstream out(mPath, std::ios::binary);
        for (size_t written = 0; written < FILE_SIZE; written += BLOCK) {
            for (auto& word : block) word = gen();
            out.write(reinterpret_cast<const char*>(block.data()), BLOCK);
        }
        // A stream's error state persists, so one check here covers a failed open and a failed
        // write in any earlier pass.
        if (!out) throw std::runtime_error("cannot write " + mPath.string());
    }
    ~BenchFile() {
        // The error_code overload reports failure without a filesystem exception, which would end
        // the program if it left a destructor.
        std::error_code ignored;
        fs::remove(mPath, ignored);
    }
    std::string Path() const { return mPath.string(); }

private:
    fs::path mPath;
};

const BenchFile& File() {
    // Built on the first call and destroyed at normal exit. Both benchmarks take the path before
    // their loops, so writing the file is not timed.
    static BenchFile file;
    return file;
}

std::string RawMd5(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr);
    std::vector<unsigned char> block(BLOCK);
    ssize_t got = 0;
    while ((got = ::read(fd, block.data(), block.size())) > 0) EVP_DigestUpdate(context.get(), block.data(), got);
    ::close(fd);
    // Sized for the largest digest OpenSSL has; MD5 sets length to 16, so the result is 16 raw
    // bytes, not hex text.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

void BM_UtilMd5File(benchmark::State& state) {
    const std::string path = File().Path();
    for (auto _ : state) benchmark::DoNotOptimize(lumen::Util::md5file(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FILE_SIZE));
}

void BM_RawEvpMd5(benchmark::State& state) {
    const std::string path = File().Path();
    for (auto _ : state) benchmark::DoNotOptimize(RawMd5(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FILE_SIZE));
}

BENCHMARK(BM_UtilMd5File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawEvpMd5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
