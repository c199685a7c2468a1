#include "host/update/Zip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "engine/asset/ZipLibrary.h"
#include "engine/asset/ZipReader.h"
#include "engine/core/WorkerThreads.h"
#include "host/core/AppConst.h"
#include "host/core/UtilLog.h"
#include "host/update/detail/CacheFileWriter.h"
#include "host/update/detail/CachePathGuard.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

// Works on its own copy of the text; "lua\main.lua" comes back as "lua/main.lua".
std::string Slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Knows only "/", so callers run Slashes first. "a/b.txt" gives "b.txt"; "a/b/" gives an empty
// string, which is how the unpacking loops recognise a folder entry.
std::string FileNamePart(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Zero and negative sizes fall back to 2048, so a buffer is never empty. Reading into an empty
// buffer would return 0 bytes, which ExtractEntry takes for the end of the entry.
size_t Chunk(int buffSize) { return buffSize > 0 ? static_cast<size_t>(buffSize) : 2048; }

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

// The text belongs to the archive, so it is copied here before the archive can be closed or
// discarded.
std::string ArchiveError(zip_t* archive) { return zip_strerror(archive); }

// A libzip data source over a standard stream that hands out at most `chunk` bytes per read.
// Reading archives: the caller owns it and it outlives the archive. Packing files: libzip owns
// it (and frees it), and it opens its file only when libzip starts reading it.
class StreamSource {
public:
    // Borrowing form: mFile stays empty, and that is what tells Handle to use the given stream and
    // offer seeking.
    StreamSource(std::istream* stream, uint64_t length, size_t chunk) : mStream(stream), mLength(length), mChunk(chunk) {
        zip_error_init(&mError);
    }
    // Packing form, created with new in AddFile; libzip's FREE command deletes it.
    StreamSource(std::string file, uint64_t length, time_t mtime, size_t chunk)
        : mFile(std::move(file)), mLength(length), mChunk(chunk), mMtime(mtime), mOwnedByLibzip(true) {
        zip_error_init(&mError);
    }
    ~StreamSource() { zip_error_fini(&mError); }

    uint64_t position() const { return mPosition; }
    uint64_t length() const { return mLength; }

    // The plain function libzip calls; `self` is the state pointer that was given to
    // zip_source_function_create.
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        return static_cast<StreamSource*>(self)->Handle(data, len, cmd);
    }

private:
    // Stores the error for the ZIP_SOURCE_ERROR command, with which libzip fetches the reason
    // after it sees the -1.
    zip_int64_t Fail(int zipError, int systemError = 0) {
        zip_error_set(&mError, zipError, systemError);
        return -1;
    }

    zip_int64_t Handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                // A packed file is open only between OPEN and CLOSE, so registering a large tree
                // does not hold one file handle per entry.
                if (!mFile.empty()) {
                    mOwned = std::make_unique<std::ifstream>(mFile, std::ios::binary);
                    if (!*mOwned) return Fail(ZIP_ER_OPEN, errno);
                    mStream = mOwned.get();
                }
                // The flags are cleared first, because seekg does nothing on a stream whose fail
                // bit is set by an earlier read past the end.
                mStream->clear();
                mStream->seekg(0);
                mPosition = 0;
                return 0;
            case ZIP_SOURCE_READ: {
                // May deliver less than was asked for: with len 8192 and mChunk 2048 this call
                // reads at most 2048 bytes.
                size_t want = static_cast<size_t>(std::min<zip_uint64_t>(len, mChunk));
                mStream->read(static_cast<char*>(data), static_cast<std::streamsize>(want));
                // Only bad() is a failure. Reaching the end also sets the fail bit, but then
                // gcount holds the last short count, and 0 after that means end of data.
                if (mStream->bad()) return Fail(ZIP_ER_READ, errno);
                auto got = static_cast<zip_int64_t>(mStream->gcount());
                mPosition += static_cast<uint64_t>(got);
                return got;
            }
            case ZIP_SOURCE_CLOSE:
                // Closes only a file opened by OPEN; a borrowed stream stays open for its owner.
                if (mOwned) {
                    mOwned.reset();
                    mStream = nullptr;
                }
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &mError);
                if (!st) return -1;
                zip_stat_init(st);
                st->size = mLength;
                st->valid |= ZIP_STAT_SIZE;
                // A time of 0 means unknown, so the valid flag stays off and libzip does not take
                // it for a real date.
                if (mMtime) {
                    st->mtime = mMtime;
                    st->valid |= ZIP_STAT_MTIME;
                }
                return sizeof(*st);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&mError, data, len);
            case ZIP_SOURCE_FREE:
                // The object is gone after this line, so nothing of it may be used before the
                // return. A borrowing source lives on the caller's stack and must not be deleted.
                if (mOwnedByLibzip) delete this;
                return 0;
            case ZIP_SOURCE_SEEK: {
                // Turns libzip's offset and origin into an absolute position within 0..mLength.
                // With length 1000, an offset of -22 from the end gives 978. A target outside the
                // range sets mError and gives a negative result.
                zip_int64_t to = zip_source_seek_compute_offset(mPosition, mLength, data, len, &mError);
                if (to < 0) return -1;
                mStream->clear();
                mStream->seekg(static_cast<std::streamoff>(to));
                if (!*mStream) return Fail(ZIP_ER_SEEK, errno);
                mPosition = static_cast<uint64_t>(to);
                return 0;
            }
            case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(mPosition);
            case ZIP_SOURCE_SUPPORTS:
                // Reading an archive needs seeking, because a zip's directory stands at its end. A
                // file being packed is read once from front to back, so only the reading commands
                // are offered.
                return mFile.empty() ? ZIP_SOURCE_SUPPORTS_SEEKABLE
                                     : ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SUPPORTS);
            default: return Fail(ZIP_ER_OPNOTSUPP);
        }
    }

    // The caller's stream, or mOwned's while a packed file is open; null for a packed file
    // otherwise.
    std::istream* mStream = nullptr;
    // Empty for a borrowed stream; Handle chooses its behaviour by this.
    std::string mFile;
    std::unique_ptr<std::ifstream> mOwned;
    uint64_t mLength = 0;
    // Offset of the next read, kept in step by OPEN, READ and SEEK; UnZipDirectory also derives
    // its progress from it.
    uint64_t mPosition = 0;
    size_t mChunk;
    time_t mMtime = 0;
    bool mOwnedByLibzip = false;
    zip_error_t mError;
};

// Archives opened for reading are discarded on every way out; archives being written are
// closed (which writes them) by Finish, and discarded when a failure comes first.
class Archive {
public:
    explicit Archive(zip_t* archive) : mArchive(archive) {}
    // zip_discard drops the handle without writing, so a failure halfway through packing leaves no
    // partly filled archive under the target name.
    ~Archive() {
        if (mArchive) zip_discard(mArchive);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    zip_t* get() const { return mArchive; }
    // All packed data is read and written inside zip_close. If that fails the handle is still
    // valid: the reason is read from it and the destructor discards it. After a success libzip has
    // freed it, so mArchive must become null or it would be freed twice.
    void Finish(const std::string& path) {
        if (zip_close(mArchive) != 0) {
            std::string why = ArchiveError(mArchive);
            throw std::runtime_error("Cannot write " + path + ": " + why);
        }
        mArchive = nullptr;
    }

private:
    zip_t* mArchive;
};

// ZIP_TRUNCATE ignores what an existing archive holds, so packing always starts from an empty one.
zip_t* OpenForWriting(const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        // With no archive to ask, only a code is available; it is wrapped in an error object to
        // get its text, which is copied before zip_error_fini releases it.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot create " + path + ": " + why);
    }
    return archive;
}

zip_t* OpenForReading(const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot open " + path + ": " + why);
    }
    return archive;
}

// Gives 0 when the time cannot be read, and StreamSource then reports none; a missing time does
// not stop the packing.
time_t ModificationTime(const fs::path& file) {
    std::error_code ec;
    auto when = fs::last_write_time(file, ec);
    if (ec) return 0;
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
}

// Adds a file entry whose data libzip pulls from the file in chunks when the archive is closed.
void AddFile(zip_t* archive, const std::string& entry, const std::string& file, int level, size_t chunk) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) throw fs::filesystem_error("Cannot read file", fs::path(file), ec);
    // Belongs to this function until the source exists; from then on freeing the source deletes
    // it.
    auto* state = new StreamSource(file, size, ModificationTime(file), chunk);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(&StreamSource::Callback, state, &error);
    // No source was made, so no FREE command will come and the state is deleted by hand.
    if (!source) {
        delete state;
        std::string why = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot pack " + file + ": " + why);
    }
    zip_error_fini(&error);
    // With ZIP_FL_OVERWRITE a second entry of the same name replaces the first instead of failing.
    zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive takes the source over only on success. Here it is still ours, and freeing it
        // also deletes the state through FREE, so no separate delete may follow.
        zip_source_free(source);
        throw std::runtime_error("Cannot pack " + file + ": " + ArchiveError(archive));
    }
    // Level 0 or below stores the bytes as they are, 1 to 9 deflate, and a higher value such as 12
    // is cut to 9.
    zip_int32_t method = level <= 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    zip_uint32_t flags = level <= 0 ? 0 : static_cast<zip_uint32_t>(std::min(level, 9));
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, flags) != 0)
        throw std::runtime_error("Cannot pack " + file + ": " + ArchiveError(archive));
}

// Copies one entry into `target` through a temporary file.
void ExtractEntry(zip_t* archive, zip_uint64_t index, const std::string& target, std::vector<char>& buffer,
                  uint64_t claimed) {
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry) throw std::runtime_error("Cannot read " + target + " from the archive: " + ArchiveError(archive));
    // Closes the entry when anything below throws.
    struct Closer {
        zip_file_t* f;
        ~Closer() {
            if (f) zip_fclose(f);
        }
    } closer{entry};
    CacheFileWriter out(target);
    uint64_t written = 0;
    for (;;) {
        zip_int64_t n = zip_fread(entry, buffer.data(), buffer.size());
        if (n < 0) throw std::runtime_error("Cannot read " + target + " from the archive: " + zip_file_strerror(entry));
        if (n == 0) break;
        written += static_cast<uint64_t>(n);
        // The claim was checked; more bytes than it are a damaged entry, not a bigger file.
        if (written > claimed) throw std::runtime_error("Cannot read " + target + " from the archive: damaged entry");
        out.Write(buffer.data(), static_cast<size_t>(n));
    }
    // Closed by hand so that its result can be checked before the commit; clearing closer.f keeps
    // the entry from being closed a second time.
    int rc = zip_fclose(entry);
    closer.f = nullptr;
    if (rc != 0) throw std::runtime_error("Cannot read " + target + " from the archive: damaged entry");
    // Comes after every check: an earlier throw makes the writer remove its temporary file, and a
    // file already at `target` stays as it was.
    out.Commit();
}

// An unpacked file may not be larger than this, whatever the archive claims.
constexpr uint64_t MAX_UNPACKED_ENTRY_BYTES = 1024ull * 1024 * 1024;

// Runs before anything is written. A size is required because ExtractEntry uses it as the limit
// for the bytes it accepts.
void CheckClaim(const zip_stat_t& st, uint64_t archiveBytes) {
    if (!(st.valid & ZIP_STAT_SIZE)) throw std::runtime_error(std::string(st.name) + ": the entry has no size");
    // An unknown compressed size is replaced by the unpacked one. The last argument caps an entry
    // at 1024 * 1024 * 1024 = 1,073,741,824 bytes.
    engine::ZipReader::CheckClaim(st.name, st.size, (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size,
                                  (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE, archiveBytes,
                                  MAX_UNPACKED_ENTRY_BYTES);
}

// Archives past a few megabytes are unpacked by several threads, at most this many.
constexpr size_t MAX_UNZIP_THREADS = 8;
constexpr uint64_t BYTES_PER_UNZIP_THREAD = 4 * 1024 * 1024;

void LogSkipped(const std::string& name) { Util::LogWarning("Skipped zip entry outside the destination folder: " + name); }

void LogTooLong(const std::string& name) {
    Util::LogWarning("Skipped zip entry whose name has a part longer than " + std::to_string(CachePathGuard::MAX_NAME_PART) +
                     " bytes: " + name.substr(0, 80) + "...");
}

// All that one archive may unpack, and how far its entries together may outgrow it: a small
// archive of zeros claiming gigabytes is refused before the disk fills, not entry by entry.
constexpr uint64_t MAX_UNPACKED_TOTAL_BYTES = 4ull * 1024 * 1024 * 1024;
constexpr uint64_t MAX_TOTAL_RATIO = 100;
constexpr uint64_t RATIO_FLOOR_BYTES = 16 * 1024 * 1024;  // small archives of text may shrink more

// A part of an entry's name the cache's file system cannot hold beside a temporary suffix.
bool NameTooLong(const std::string& name) {
    size_t from = 0;
    while (from <= name.size()) {
        size_t slash = name.find('/', from);
        if (slash == std::string::npos) slash = name.size();
        if (slash - from > CachePathGuard::MAX_NAME_PART) return true;
        from = slash + 1;
    }
    return false;
}

// Reads the central directory once before anything is written: two entries of one name (the
// later one would silently win), more in all than the caps, or more than the destination's disk
// has free refuse the whole archive. `keep` picks the entries that would be unpacked.
void CheckArchive(zip_t* archive, uint64_t archiveBytes, const std::string& destination,
                  const std::function<bool(const std::string&)>& keep) {
    std::unordered_set<std::string> names;
    uint64_t total = 0;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw std::runtime_error("Cannot read the archive: " + ArchiveError(archive));
        std::string name = Slashes(st.name);
        if (FileNamePart(name).empty()) continue;
        if (st.comp_size == 0) break;
        if (!keep(name)) continue;
        // Each entry's own claim first, as its unpacking would check it.
        CheckClaim(st, archiveBytes);
        if (!names.insert(name).second) throw std::runtime_error("Refused archive: two entries are named " + name);
        total += st.size;
    }
    if (total > MAX_UNPACKED_TOTAL_BYTES)
        throw std::runtime_error("Refused archive: its entries hold " + std::to_string(total) +
                                 " bytes, more than the limit of " + std::to_string(MAX_UNPACKED_TOTAL_BYTES));
    if (total > RATIO_FLOOR_BYTES && total / MAX_TOTAL_RATIO > archiveBytes)
        throw std::runtime_error("Refused archive: its entries hold " + std::to_string(total) + " bytes, more than " +
                                 std::to_string(MAX_TOTAL_RATIO) + " times its " + std::to_string(archiveBytes));
    std::error_code ec;
    fs::path existing = fs::absolute(destination, ec);
    while (!existing.empty() && !fs::exists(existing, ec) && existing.has_parent_path() &&
           existing != existing.parent_path())
        existing = existing.parent_path();
    auto space = fs::space(existing, ec);
    if (!ec && total > space.available)
        throw std::runtime_error("Refused archive: its entries hold " + std::to_string(total) + " bytes, the disk has " +
                                 std::to_string(space.available) + " free");
}

// Where the file entry `name` (with forward slashes) of a folder archive is unpacked, or nothing
// for an entry left out: one under `skipped` (the other word size's scripts) quietly, a name too
// long for the cache or one outside the destination with a log line. An entry that is unpacked
// has its claimed size checked first.
std::optional<std::string> FolderEntryTarget(const zip_stat_t& st, const std::string& name, const std::string& skipped,
                                             CachePathGuard& guard, uint64_t archiveBytes) {
    if (name.rfind(skipped, 0) == 0) return std::nullopt;
    if (NameTooLong(name)) {
        LogTooLong(name);
        return std::nullopt;
    }
    auto target = guard.Resolve(name);
    if (!target) {
        LogSkipped(name);
        return std::nullopt;
    }
    CheckClaim(st, archiveBytes);
    return target;
}

}  // namespace

// Calls itself for each subfolder. A folder "res" with b.txt, a.txt and an empty folder "old"
// gives "res/a.txt", "res/b.txt", "res/old/". A directory that cannot be opened throws from the
// iterator.
std::vector<std::string> Zip::GetFileList(const std::string& directory) {
    std::vector<std::string> files, folders;
    for (const auto& item : fs::directory_iterator(directory)) {
        std::string name = item.path().filename().string();
        (item.is_directory() ? folders : files).push_back(name);
    }
    // The iterator's order is unspecified; sorting gives the same list for the same tree.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    std::string base = directory;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(base + f);
    // A folder with content needs no line of its own, since the paths below it imply it.
    if (files.empty() && folders.empty()) out.push_back(directory + "/");
    for (const auto& d : folders) {
        auto inner = GetFileList(base + d);
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

void Zip::ZipFile(const std::string& fileToZip, const std::string& zipedFile, int compressionLevel, int buffSize) {
    if (!fs::exists(fileToZip)) throw FileNotFoundError("The specified file " + fileToZip + " could not be found.");
    Archive archive(OpenForWriting(zipedFile));
    // Only the last part of the path becomes the entry name: "data\a.txt" is packed as "a.txt".
    AddFile(archive.get(), FileNamePart(Slashes(fileToZip)), fileToZip, compressionLevel, Chunk(buffSize));
    archive.Finish(zipedFile);
}

void Zip::ZipDerctory(const std::string& directoryToZip, const std::string& zipedDirectory, const std::string& filter,
                      int compressionLevel, int buffSize) {
    std::vector<std::string> list = GetFileList(directoryToZip);
    // Names keep the folder's own name: cut its parent's text and the separator after it.
    std::string own = Slashes(directoryToZip);
    while (own.size() > 1 && own.back() == '/') own.pop_back();
    // For "/data/res/" the trimmed name is "/data/res", the last slash is at 5 and cut is 6, so
    // "/data/res/a.txt" becomes "res/a.txt". A plain "res" has no slash and nothing is cut.
    size_t slash = own.rfind('/');
    size_t cut = slash == std::string::npos ? 0 : (slash == 0 ? 1 : slash + 1);
    Archive archive(OpenForWriting(zipedDirectory));
    for (const auto& path : list) {
        std::string p = Slashes(path);
        // GetFileList marks empty folders with a trailing "/"; they have no extension, so the
        // filter cannot drop them.
        bool folderEntry = !p.empty() && p.back() == '/';
        std::string extension = folderEntry ? std::string() : fs::path(p).extension().string();
        if (!extension.empty() && filter.find(extension) != std::string::npos) continue;
        std::string entry = p.size() > cut ? p.substr(cut) : p;
        if (folderEntry) {
            if (zip_dir_add(archive.get(), entry.c_str(), ZIP_FL_ENC_GUESS) < 0)
                throw std::runtime_error("Cannot pack " + path + ": " + ArchiveError(archive.get()));
        } else {
            // Only registers the file; its data is read by Finish below.
            AddFile(archive.get(), entry, path, compressionLevel, Chunk(buffSize));
        }
    }
    archive.Finish(zipedDirectory);
}

void Zip::UnZipFile(const std::string& zipFilePath, const std::string& unZipFilePatah, int buffSize) {
    Archive archive(OpenForReading(zipFilePath));
    std::error_code sizeError;
    const uint64_t archiveBytes = fs::file_size(zipFilePath, sizeError);
    if (sizeError) throw std::runtime_error("Cannot read " + zipFilePath + ": " + sizeError.message());
    std::vector<char> buffer(Chunk(buffSize));
    CachePathGuard guard(unZipFilePatah);
    CheckArchive(archive.get(), archiveBytes, unZipFilePatah, [](const std::string& name) { return !NameTooLong(name); });
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw std::runtime_error("Cannot read " + zipFilePath + ": " + ArchiveError(archive.get()));
        std::string fileName = FileNamePart(Slashes(st.name));
        if (fileName.empty()) continue;
        if (st.comp_size == 0) break;
        if (NameTooLong(fileName)) {
            LogTooLong(st.name);
            continue;
        }
        auto target = guard.Resolve(fileName);
        if (!target) {
            LogSkipped(st.name);
            continue;
        }
        CheckClaim(st, archiveBytes);
        ExtractEntry(archive.get(), static_cast<zip_uint64_t>(i), *target, buffer, st.size);
    }
}

void Zip::UnZipDirectory(std::istream& fileStream, const std::string& unZipDirecotyPath,
                         const std::function<void(float)>& action, int buffSize, std::vector<std::string>* written) {
    fileStream.clear();
    fileStream.seekg(0, std::ios::end);
    std::streamoff end = fileStream.tellg();
    if (!fileStream || end < 0) throw std::runtime_error("Cannot read the archive stream");
    fileStream.seekg(0);
    StreamSource state(&fileStream, static_cast<uint64_t>(end), Chunk(buffSize));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(&StreamSource::Callback, &state, &error);
    if (!source) {
        std::string why = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot read the archive stream: " + why);
    }
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!opened) {
        zip_source_free(source);
        std::string why = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot open the archive: " + why);
    }
    zip_error_fini(&error);
    Archive archive(opened);

    const std::string skipped = AppConst::Is32Bit() ? "lua64" : "lua32";
    std::vector<char> buffer(Chunk(buffSize));
    CachePathGuard guard(unZipDirecotyPath);
    CheckArchive(archive.get(), state.length(), unZipDirecotyPath,
                 [&](const std::string& name) { return name.rfind(skipped, 0) != 0 && !NameTooLong(name); });
    const float length = static_cast<float>(state.length());
    float reported = 0;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw std::runtime_error("Cannot read the archive: " + ArchiveError(archive.get()));
        std::string name = Slashes(st.name);
        if (!FileNamePart(name).empty()) {
            if (st.comp_size == 0) break;
            auto target = FolderEntryTarget(st, name, skipped, guard, state.length());
            if (!target) continue;
            ExtractEntry(archive.get(), static_cast<zip_uint64_t>(i), *target, buffer, st.size);
            if (written) written->push_back(*target);
        }
        // The central directory is read first, so the position can fall back to an entry's
        // start; the report only ever grows.
        reported = std::max(reported, length > 0 ? static_cast<float>(state.position()) / length : 1.0f);
        if (action) action(reported);
    }
}

void Zip::UnZipDirectory(const std::string& zipDirectoryPath, const std::string& unZipDirecotyPath,
                         const std::function<void(float)>& action, int buffSize, std::vector<std::string>* written) {
    std::error_code sizeError;
    const uint64_t archiveBytes = fs::file_size(zipDirectoryPath, sizeError);
    if (sizeError) throw FileNotFoundError("The specified file " + zipDirectoryPath + " could not be found.");
    Archive archive(OpenForReading(zipDirectoryPath));

    // The plan, in archive order and on this thread: what is written where, what is skipped (with
    // its log line, in order), where the unpacking stops, and the progress each entry reports.
    struct Step {
        zip_uint64_t index = 0;
        std::string target;  // empty: a folder entry, which writes nothing but reports
        uint64_t size = 0;
        float progress = 0;
    };
    const std::string skipped = AppConst::Is32Bit() ? "lua64" : "lua32";
    CachePathGuard guard(unZipDirecotyPath);
    CheckArchive(archive.get(), archiveBytes, unZipDirecotyPath,
                 [&](const std::string& name) { return name.rfind(skipped, 0) != 0 && !NameTooLong(name); });
    std::vector<Step> plan;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The share of the archive's entries read by the end of each one: its local header (30 bytes
    // and the name) and its data, against all of them.
    std::vector<zip_stat_t> stats(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
    uint64_t allEntries = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t& st = stats[static_cast<size_t>(i)];
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw std::runtime_error("Cannot read the archive: " + ArchiveError(archive.get()));
        allEntries += 30 + std::strlen(st.name) + ((st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0);
    }
    uint64_t position = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t& st = stats[static_cast<size_t>(i)];
        std::string name = Slashes(st.name);
        position += 30 + std::strlen(st.name) + ((st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0);
        Step step;
        step.index = static_cast<zip_uint64_t>(i);
        if (!FileNamePart(name).empty()) {
            if (st.comp_size == 0) break;
            auto target = FolderEntryTarget(st, name, skipped, guard, archiveBytes);
            if (!target) continue;
            step.target = *target;
            step.size = st.size;
        }
        step.progress = allEntries > 0 ? static_cast<float>(position) / static_cast<float>(allEntries) : 1.0f;
        plan.push_back(std::move(step));
    }

    // The entries are disjoint files: a few threads unpack them at once, each through an archive
    // of its own, while this one reports them in archive order as they are done.
    uint64_t bytes = 0;
    for (const Step& step : plan) bytes += step.size;
    size_t threads = std::min<size_t>({MAX_UNZIP_THREADS, engine::WorkerThreads::UsableCores(),
                                       std::max<size_t>(1, static_cast<size_t>(bytes / BYTES_PER_UNZIP_THREAD))});
    if (threads == 1) {
        // A small archive: in order on this thread, with no hand-over between threads per entry.
        std::vector<char> buffer(Chunk(buffSize));
        for (const Step& step : plan) {
            if (!step.target.empty()) ExtractEntry(archive.get(), step.index, step.target, buffer, step.size);
            if (written && !step.target.empty()) written->push_back(step.target);
            if (action) action(step.progress);
        }
        return;
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<char> done(plan.size(), 0);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    // The workers keep at most a few entries ahead of the reports, so that a stop (a report that
    // throws) ends the writing soon.
    size_t reported = 0;  // reports that returned, under `lock`
    const size_t lead = threads * 2;
    size_t failedAt = plan.size();
    std::exception_ptr failure;
    auto work = [&](zip_t* own) {
        std::vector<char> buffer(Chunk(buffSize));
        for (;;) {
            size_t i;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return stop || next >= plan.size() || next < reported + lead; });
                if (stop || next >= plan.size()) break;
                i = next++;
            }
            try {
                if (!plan[i].target.empty()) ExtractEntry(own, plan[i].index, plan[i].target, buffer, plan[i].size);
            } catch (...) {
                std::lock_guard guard(lock);
                if (i < failedAt) {
                    failedAt = i;
                    failure = std::current_exception();
                }
                stop = true;
            }
            {
                std::lock_guard guard(lock);
                done[i] = 1;
            }
            changed.notify_all();
        }
        changed.notify_all();
    };
    // Every archive is open before a thread starts: a failure to open leaves nothing running.
    std::vector<std::unique_ptr<Archive>> opened;
    for (size_t t = 1; t < threads; ++t) opened.push_back(std::make_unique<Archive>(OpenForReading(zipDirectoryPath)));
    std::vector<std::thread> helpers;
    for (size_t t = 0; t < threads; ++t)
        helpers.emplace_back(
            [&work](auto* from) {
                engine::WorkerThreads::MarkBackground();
                work(from);
            },
            t == 0 ? archive.get() : opened[t - 1]->get());
    auto finish = [&] {
        {
            std::lock_guard guard(lock);
            stop = true;
        }
        changed.notify_all();
        for (auto& t : helpers) t.join();
        helpers.clear();
    };
    try {
        for (size_t i = 0; i < plan.size(); ++i) {
            {
                std::unique_lock guard(lock);
                // Every entry before a failing one was taken before it, so it ends too.
                changed.wait(guard, [&] { return done[i] || failedAt <= i; });
                if (failedAt <= i) break;
            }
            if (written && !plan[i].target.empty()) written->push_back(plan[i].target);
            if (action) action(plan[i].progress);
            {
                std::lock_guard guard(lock);
                reported = i + 1;
            }
            changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace lumen
