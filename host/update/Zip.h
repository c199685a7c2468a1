// update: packs files and folder trees into zip archives and unpacks them (libzip, deflate).
// Entry names use "/" ("\" is read as "/"); a destination folder is joined to entry names by
// plain concatenation, so it is given with its trailing "/".
#pragma once
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumen {

class Zip {
public:
    class FileNotFoundError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    Zip() = delete;

    // Every file of the tree, plus "folder/" for each empty folder; files before subfolders,
    // each in name order.
    static std::vector<std::string> GetFileList(const std::string& directory);

    // An archive holding one file, named without its folder. compressionLevel 0 stores, 1..9
    // deflate; buffSize is the copy chunk.
    static void ZipFile(const std::string& fileToZip, const std::string& zipedFile, int compressionLevel, int buffSize);
    // An archive of a folder tree; names start with the folder's own name. Files whose extension
    // (with its dot) occurs in `filter` are left out.
    static void ZipDerctory(const std::string& directoryToZip, const std::string& zipedDirectory, const std::string& filter,
                            int compressionLevel, int buffSize);

    // Unpacks the files without their folders into unZipFilePatah. An entry with a compressed
    // size of 0 ends the unpacking.
    static void UnZipFile(const std::string& zipFilePath, const std::string& unZipFilePatah, int buffSize);

    // Unpacks with folders, leaving out the script folder of the other word size ("lua64" on a
    // 32-bit process, "lua32" on a 64-bit one). An entry with a compressed size of 0 ends the
    // unpacking. After each entry `action` gets the share of the stream read so far (it grows,
    // not evenly, and need not reach 1). Entries whose name would leave the folder are skipped
    // with a log line. Failures come out after the archive is closed; files written stay.
    // `written`, when given, gets the path of each file written, for a caller that flushes them.
    static void UnZipDirectory(std::istream& fileStream, const std::string& unZipDirecotyPath,
                               const std::function<void(float)>& action, int buffSize,
                               std::vector<std::string>* written = nullptr);
    // The file form unpacks big archives on several threads, each entry whole by one of them;
    // the log lines, the progress reports and `written` still come in archive order, and a
    // failure is the first failing entry's (later entries may have been written meanwhile).
    static void UnZipDirectory(const std::string& zipDirectoryPath, const std::string& unZipDirecotyPath,
                               const std::function<void(float)>& action, int buffSize,
                               std::vector<std::string>* written = nullptr);
};

}  // namespace lumen
