// Zip against archives made by other tools (the zip program, Python's zipfile) and read back by
// the unzip program.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/core/Debug.h"
#include "host/update/UpdateSupport.h"
#include "host/update/Zip.h"
#include "support/TempDir.h"
#include "support/ZipPatch.h"

using lumen::Zip;
using namespace updatetest;

namespace {

class ZipTest : public ::testing::Test {
protected:
    // operator/ drops the base folder when its right side is absolute, so callers pass relative
    // names. Path("") gives the folder itself, which the packing test hands to cd.
    fs::path Path(const std::string& relative) const { return dir.path() / relative; }
    // The destination folder as the pipeline gives it: with its trailing "/".
    std::string Dest(const std::string& relative) const {
        // The folder exists from here on even if the unpacking then fails or writes nothing, so
        // later checks look into a real folder. An existing folder is no error, which lets Dest be
        // called again for the same name, as the big-archive test does while it builds its
        // expected paths.
        fs::create_directories(Path(relative));
        return Path(relative).string() + "/";
    }
    testsupport::TempDir dir;
};

// The folder of scripts this process must not unpack.
std::string OtherWordSize() { return sizeof(void*) == 8 ? "lua32" : "lua64"; }
// The pointer size of the running test decides: with 8-byte pointers lua64 is the own folder and
// lua32 the other one. Assertions written with these two helpers therefore hold on 32-bit and
// 64-bit builds alike.
std::string OwnWordSize() { return sizeof(void*) == 8 ? "lua64" : "lua32"; }

TEST_F(ZipTest, UnpacksAFolderTreeFromTheZipToolWithoutTheOtherWordSizesScripts) {
    WriteFile(Path("res/a.ab"), std::string(5000, 'a'));
    WriteFile(Path("res/ui/atlas/big.ab"), std::string(200'000, 'b'));
    // Both word sizes appear as a folder and as a plain file whose name merely starts with lua32
    // or lua64. The skip has to go by that prefix, not by the folder alone.
    WriteFile(Path("res/lua32/main.ab"), "thirty-two");
    WriteFile(Path("res/lua64/main.ab"), "sixty-four");
    WriteFile(Path("res/lua32_boot.ab"), "boot32");
    WriteFile(Path("res/lua64_boot.ab"), "boot64");
    fs::create_directories(Path("res/empty"));
    ZipFolderWithZipTool(Path("res"), Path("abfile.zip"));

    std::vector<float> progress;
    Zip::UnZipDirectory(
        Path("abfile.zip").string(), Dest("cache"), [&](float p) { progress.push_back(p); }, 2048);

    EXPECT_EQ(ReadFile(Path("cache/a.ab")), std::string(5000, 'a'));
    EXPECT_EQ(ReadFile(Path("cache/ui/atlas/big.ab")), std::string(200'000, 'b'));
    EXPECT_TRUE(fs::exists(Path("cache/" + OwnWordSize() + "/main.ab")));
    EXPECT_TRUE(fs::exists(Path("cache/" + OwnWordSize() + "_boot.ab")));
    // Checks the folder, not just main.ab in it: a skipped script must not leave even an empty
    // parent folder behind.
    EXPECT_FALSE(fs::exists(Path("cache/" + OtherWordSize())));
    EXPECT_FALSE(fs::exists(Path("cache/" + OtherWordSize() + "_boot.ab")));
    EXPECT_FALSE(fs::exists(Path("cache/empty"))) << "folder entries write nothing";
    EXPECT_TRUE(TempFilesUnder(Path("cache")).empty());

    // One report per entry but the skipped scripts (folder entries report too).
    size_t entries = ListWithUnzipTool(Path("abfile.zip")).size();
    size_t skipped = 0;
    // rfind with position 0 matches at the start of the name only. With 8-byte pointers
    // lua32/main.ab and lua32_boot.ab match, so skipped becomes 2, while a folder entry such as
    // lua32/ ends in "/" and stays among the reported ones.
    for (const auto& name : ListWithUnzipTool(Path("abfile.zip")))
        if (name.rfind(OtherWordSize(), 0) == 0 && name.back() != '/') ++skipped;
    EXPECT_EQ(progress.size(), entries - skipped);
    ASSERT_FALSE(progress.empty());
    // is_sorted accepts equal neighbours, so progress may stand still between two entries but must
    // not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LE(progress.back(), 1.0f);
    EXPECT_GT(progress.back(), 0.9f);
}

TEST_F(ZipTest, BackslashNamesFromPythonLandInSubfoldersAndTheStreamFormReadsMemory) {
    // The doubled backslashes are C++ escapes; the names in the archive hold single ones. Python's
    // zipfile leaves them alone on a POSIX system, so turning them into folders is up to Zip.
    ZipWithPython(Path("win.zip"), {{"assets\\ui\\panel.ab", "panel"}, {"assets\\top.ab", "top"}});
    std::istringstream stream(ReadFile(Path("win.zip")));
    int reports = 0;
    // The archive is already in memory and no path is passed, so everything has to come from the
    // stream. The last argument is 7 where other tests pass 2048 or more; the contents must come
    // out the same.
    Zip::UnZipDirectory(
        stream, Dest("out"), [&](float) { ++reports; }, 7);
    EXPECT_EQ(ReadFile(Path("out/assets/ui/panel.ab")), "panel");
    EXPECT_EQ(ReadFile(Path("out/assets/top.ab")), "top");
    EXPECT_EQ(reports, 2);
}

// The stop is a quiet end, not an error: no exception is expected, first.ab stays in place and
// after.ab is never reached. Folder entries have no bytes either, but they do not stop anything,
// as the report count of the folder tree test shows.
TEST_F(ZipTest, AnEntryWithNoCompressedBytesStopsTheUnpacking) {
    ZipWithPython(Path("stop.zip"), {{"first.ab", "one"}, {"dir/", "", true}, {"empty.ab", "", true}, {"after.ab", "two"}});
    Zip::UnZipDirectory(Path("stop.zip").string(), Dest("tree"), {}, 2048);
    EXPECT_EQ(ReadFile(Path("tree/first.ab")), "one");
    EXPECT_FALSE(fs::exists(Path("tree/empty.ab")));
    EXPECT_FALSE(fs::exists(Path("tree/after.ab")));

    // The flat form keeps the same rule, so an archive ends at the same entry whichever way it is
    // unpacked.
    Zip::UnZipFile(Path("stop.zip").string(), Dest("flat"), 2048);
    EXPECT_EQ(ReadFile(Path("flat/first.ab")), "one");
    EXPECT_FALSE(fs::exists(Path("flat/after.ab")));

    // A deflated empty file has compressed bytes, so it is unpacked like any other.
    ZipWithPython(Path("deflated.zip"), {{"empty.ab", ""}, {"after.ab", "two"}});
    // Deflate writes an end block even for empty input, so the compressed size of this empty.ab is
    // above zero although the file itself has no bytes.
    Zip::UnZipDirectory(Path("deflated.zip").string(), Dest("deflated"), {}, 2048);
    EXPECT_EQ(ReadFile(Path("deflated/empty.ab")), "");
    // The telling check of this half: after.ab is reached only if the empty file before it did not
    // end the unpacking.
    EXPECT_EQ(ReadFile(Path("deflated/after.ab")), "two");
}

TEST_F(ZipTest, EntriesThatWouldLeaveTheFolderAreSkippedWithOneLineEach) {
    ZipWithPython(Path("slip.zip"), {{"../evil.ab", "x"},
                                     {"/tmp/abs-lumen-evil.ab", "x"},
                                     {"ok/../../evil2.ab", "x"},
                                     {"ok\\..\\..\\evil3.ab", "x"},
                                     {"ok/fine.ab", "fine"}});
    // Has to exist before the unpacking starts, because a refused entry shows only as a log line;
    // no exception tells of it.
    engine::LogCapture log;
    // The destination lies two folders deep, so a name that climbs out of it still lands inside
    // the test's own folder, where it can be looked for. For example ok/../../evil2.ab goes into
    // ok, back to cache, then up to inner.
    Zip::UnZipDirectory(Path("slip.zip").string(), Dest("inner/cache"), {}, 2048);
    // fine.ab is the last entry, so its presence also shows that a refusal skips one entry and
    // lets the rest go on.
    EXPECT_EQ(ReadFile(Path("inner/cache/ok/fine.ab")), "fine");
    EXPECT_FALSE(fs::exists(Path("inner/evil.ab")));
    EXPECT_FALSE(fs::exists(Path("evil2.ab")));
    EXPECT_FALSE(fs::exists(Path("inner/evil2.ab")));
    EXPECT_FALSE(fs::exists(Path("evil3.ab")));
    EXPECT_FALSE(fs::exists("/tmp/abs-lumen-evil.ab"));
    int refused = 0;
    for (const auto& e : log.Entries())
        if (e.text.find("Skipped zip entry outside the destination folder: ") == 0) ++refused;
    EXPECT_EQ(refused, 4);

    // The flat form only takes file names, but ".." alone is still refused.
    ZipWithPython(Path("flat-slip.zip"), {{"a/..", "x"}, {"b/ok.ab", "ok"}});
    // Without its folders a/.. is reduced to "..", which names the parent of the destination and
    // not a file, while b/ok.ab becomes ok.ab and is written.
    Zip::UnZipFile(Path("flat-slip.zip").string(), Dest("flat"), 2048);
    EXPECT_EQ(ReadFile(Path("flat/ok.ab")), "ok");
}

// Bytes that deflate cannot shrink, so damage at a known offset hits the entry's data.
std::string ZipNoise(size_t n, uint32_t seed) {
    std::string out(n, '\0');
    for (auto& c : out) {
        // Unsigned arithmetic wraps at 32 bits, so equal seeds give equal bytes on every run. The
        // tests can rebuild the expected contents from the seed instead of keeping a copy.
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a sequence repeat quickly: with an odd
        // factor and an odd addend the lowest bit just alternates, and deflate could shrink that.
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// An archive of many megabytes is unpacked by several threads, yet it reads as the one-thread
// unpacking does: every file whole, the skipped entries' lines, the reports and the written files
// in archive order; a damaged entry fails the whole with its own reason, and nothing after the
// failure is reported.
TEST_F(ZipTest, ABigArchiveUnpacksOnSeveralThreadsInArchiveOrder) {
    std::vector<PyEntry> entries;
    for (int i = 0; i < 48; ++i) {
        // 48 files of 300,000 bytes make about 14.4 million bytes that do not compress. Each has
        // its own seed, 700 to 747, so contents written under the wrong name would be noticed.
        entries.push_back({"big/" + std::to_string(i) + ".ab", ZipNoise(300'000, 700 + i)});
        if (i == 20) entries.push_back({"../out" + std::to_string(i) + ".ab", "x"});
        if (i == 30) entries.push_back({OtherWordSize() + "/skip.ab", "skip"});
    }
    ZipWithPython(Path("big.zip"), entries);
    std::vector<std::string> lines;
    int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& text) { lines.push_back(text); });
    std::vector<float> progress;
    std::vector<std::string> written;
    Zip::UnZipDirectory(
        Path("big.zip").string(), Dest("cache"), [&](float p) { progress.push_back(p); }, 1 << 16, &written);
    // The sink writes into the local `lines`, so it must be gone before that vector is, or later
    // log lines would reach a dead object.
    engine::Debug::RemoveSink(sink);

    std::vector<std::string> expected;
    for (int i = 0; i < 48; ++i) {
        const std::string name = "big/" + std::to_string(i) + ".ab";
        EXPECT_EQ(ReadFile(Path("cache/" + name)), ZipNoise(300'000, 700 + i)) << name;
        expected.push_back(Dest("cache") + name);
    }
    // Compared without sorting, since the order is the point. The refused entry and the skipped
    // script must not appear among the 48 paths.
    EXPECT_EQ(written, expected);
    // 50 entries went in; the refused ../out20.ab and the other word size's skip.ab report
    // nothing, which leaves 48.
    EXPECT_EQ(progress.size(), 48u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), 0.9f);
    std::vector<std::string> skippedLines;
    for (const auto& line : lines)
        if (line.find("Skipped zip entry") != std::string::npos) skippedLines.push_back(line);
    // ASSERT, because the next line reads element 0. A count of one also shows that the other word
    // size's script is passed over without a line of its own.
    ASSERT_EQ(skippedLines.size(), 1u);
    EXPECT_NE(skippedLines[0].find("../out20.ab"), std::string::npos) << skippedLines[0];
    EXPECT_TRUE(TempFilesUnder(Path("cache")).empty());

    // Entry 10's data damaged.
    std::string bytes = ReadFile(Path("big.zip"));
    // The first match is the entry's local header, as the central directory with the second copy
    // of the name stands at the end of the archive. 9 is the length of big/10.ab; 1000 more bytes
    // lead past the rest of the header into the 300,000 bytes of data.
    size_t data = bytes.find("big/10.ab") + 9 + 1000;
    // XOR with a value other than zero changes every byte it touches, and the headers stay as they
    // were, so the damage concerns this entry's data alone.
    for (size_t i = 0; i < 64; ++i) bytes[data + i] = static_cast<char>(bytes[data + i] ^ 0x5A);
    WriteFile(Path("bad.zip"), bytes);
    progress.clear();
    try {
        Zip::UnZipDirectory(
            Path("bad.zip").string(), Dest("bad"), [&](float p) { progress.push_back(p); }, 1 << 16);
        // ADD_FAILURE records the failure and carries on, so the checks after the catch still run;
        // FAIL would leave the test here.
        ADD_FAILURE() << "a damaged entry unpacked";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("big/10.ab"), std::string::npos) << e.what();
    }
    // Entries big/0.ab to big/9.ab stand before the damaged one, hence 10. Threads may already
    // have worked on later entries, but those must not be reported.
    EXPECT_EQ(progress.size(), 10u) << "the entries before the damaged one, and no more";
    EXPECT_FALSE(fs::exists(Path("bad/big/10.ab")));
    EXPECT_TRUE(TempFilesUnder(Path("bad")).empty());
}

TEST_F(ZipTest, DamagedArchivesFailWithoutLeavingTemporaryFiles) {
    // Noise keeps the entry's data near 50,000 bytes, so the damage at offset 400 below is sure to
    // hit it. A run of equal characters like two.ab shrinks to far fewer bytes than that.
    WriteFile(Path("res/one.ab"), ZipNoise(50'000, 1));
    WriteFile(Path("res/two.ab"), std::string(50'000, '2'));
    ZipFolderWithZipTool(Path("res"), Path("good.zip"));
    std::string bytes = ReadFile(Path("good.zip"));

    // A zip file keeps its central directory at the end, so the first half alone is without it.
    WriteFile(Path("cut.zip"), bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(Zip::UnZipDirectory(Path("cut.zip").string(), Dest("a"), {}, 2048), std::runtime_error);

    // The data of the first entry damaged: its checksum no longer holds.
    std::string damaged = bytes;
    size_t data = damaged.find("one.ab") + 6 + 400;
    for (size_t i = 0; i < 32; ++i) damaged[data + i] = static_cast<char>(damaged[data + i] ^ 0x5A);
    WriteFile(Path("bad.zip"), damaged);
    EXPECT_THROW(Zip::UnZipDirectory(Path("bad.zip").string(), Dest("b"), {}, 2048), std::runtime_error);
    EXPECT_FALSE(fs::exists(Path("b/one.ab")));
    EXPECT_TRUE(TempFilesUnder(Path("b")).empty());

    WriteFile(Path("noise.zip"), "this is not an archive at all");
    EXPECT_THROW(Zip::UnZipDirectory(Path("noise.zip").string(), Dest("c"), {}, 2048), std::runtime_error);
    // A missing archive has an exception type of its own, which lets a caller tell it from a
    // damaged one.
    EXPECT_THROW(Zip::UnZipDirectory(Path("missing.zip").string(), Dest("d"), {}, 2048), Zip::FileNotFoundError);
}

// A claimed size is weighed against the archive's real size and the cap before an entry is
// unpacked: the unpacking stops with the reason and leaves neither the file nor a temporary one.
TEST_F(ZipTest, AnEntryClaimingMoreThanTheArchiveHoldsOrTheCapIsRefusedBeforeUnpacking) {
    WriteFile(Path("res/first.ab"), "first");
    WriteFile(Path("res/claims.ab"), std::string(1000, 'c'));
    ZipFolderWithZipTool(Path("res"), Path("good.zip"));
    struct Case {
        const char* name;
        uint32_t claimed;
    };
    // In decimal the claims are 3221225472 and 4294967280, against 1000 real bytes. Both stay
    // below 0xFFFFFFFF, the value a zip header reserves for sizes kept in a Zip64 field.
    for (const Case& c : {Case{"beyond the archive", 0xC0000000u}, Case{"beyond the cap", 0xFFFFFFF0u}}) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("bad.zip"), testsupport::ClaimEntrySize(ReadFile(Path("good.zip")), "claims.ab", c.claimed));
        // Both ways of unpacking have to refuse: UnZipDirectory into outs/ when `stream` is true,
        // UnZipFile into outf/ when it is false.
        for (bool stream : {true, false}) {
            std::string dest = Dest(std::string("out") + (stream ? "s" : "f"));
            try {
                if (stream)
                    Zip::UnZipDirectory(Path("bad.zip").string(), dest, {}, 2048);
                else
                    Zip::UnZipFile(Path("bad.zip").string(), dest, 2048);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("claims.ab claims " + std::to_string(c.claimed) + " bytes"),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_FALSE(fs::exists(dest + "claims.ab"));
            EXPECT_TRUE(TempFilesUnder(dest).empty());
            // The second case uses outs/ and outf/ again, so anything the first one unpacked
            // before its refusal is cleared away.
            fs::remove_all(dest);
        }
    }
}

TEST_F(ZipTest, PackingAFolderKeepsItsNameEmptyFoldersAndLeavesOutFilteredExtensions) {
    WriteFile(Path("src/res/a.ab"), "alpha");
    WriteFile(Path("src/res/a.ab.meta"), "meta");
    WriteFile(Path("src/res/sub/b.txt"), "bravo");
    WriteFile(Path("src/res/sub/b.meta"), "meta");
    fs::create_directories(Path("src/res/sub/hollow"));
    fs::create_directories(Path("src/res/void"));

    // The list is compared unsorted, so its order counts. A folder is listed only when it is
    // empty, with a closing "/": sub is missing because it has contents, sub/hollow/ is there. The
    // .meta files are still included, as no filter applies here.
    EXPECT_EQ(Zip::GetFileList(Path("src/res").string()),
              (std::vector<std::string>{Path("src/res/a.ab").string(), Path("src/res/a.ab.meta").string(),
                                        Path("src/res/sub/b.meta").string(), Path("src/res/sub/b.txt").string(),
                                        Path("src/res/sub/hollow").string() + "/", Path("src/res/void").string() + "/"}));

    // The filter is a list of extensions parted by ";" and goes by the end of the name: a.ab.meta
    // is left out while a.ab stays.
    Zip::ZipDerctory(Path("src/res").string(), Path("packed.zip").string(), ".meta;.tmp", 9, 3);
    auto names = ListWithUnzipTool(Path("packed.zip"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"res/a.ab", "res/sub/b.txt", "res/sub/hollow/", "res/void/"}));

    // The archive is read back by another program, so a mistake shared by Zip's own packing and
    // unpacking could not cancel itself out.
    Shell("cd " + Quote(Path("").string()) + " && unzip -q packed.zip -d unpacked");
    EXPECT_EQ(ReadFile(Path("unpacked/res/a.ab")), "alpha");
    EXPECT_EQ(ReadFile(Path("unpacked/res/sub/b.txt")), "bravo");
    EXPECT_TRUE(fs::is_directory(Path("unpacked/res/void")));
}

TEST_F(ZipTest, PackingOneFileStoresOrDeflatesItUnderItsOwnName) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    WriteFile(Path("in/notes.txt"), text);
    // Level 0 stores the bytes as they are and level 9 deflates them, which the compression types
    // read below confirm.
    Zip::ZipFile(Path("in/notes.txt").string(), Path("stored.zip").string(), 0, 2048);
    Zip::ZipFile(Path("in/notes.txt").string(), Path("deflated.zip").string(), 9, 2048);
    EXPECT_EQ(ListWithUnzipTool(Path("stored.zip")), (std::vector<std::string>{"notes.txt"}));
    // Python prints one compression type per archive in the order of the arguments, so the stored
    // archive's 0 comes first.
    std::string methods =
        Shell("python3 -c " +
              Quote("import zipfile,sys\nfor p in sys.argv[1:]: print(zipfile.ZipFile(p).infolist()[0].compress_type)") +
              " " + Quote(Path("stored.zip").string()) + " " + Quote(Path("deflated.zip").string()));
    EXPECT_EQ(methods, "0\n8\n");  // ZIP_STORED, ZIP_DEFLATED
    EXPECT_LT(fs::file_size(Path("deflated.zip")), fs::file_size(Path("stored.zip")));
    EXPECT_EQ(Shell("unzip -p " + Quote(Path("deflated.zip").string()) + " notes.txt"), text);

    try {
        Zip::ZipFile(Path("in/none.txt").string(), Path("none.zip").string(), 5, 2048);
        FAIL() << "no error for a missing file";
    } catch (const Zip::FileNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "The specified file " + Path("in/none.txt").string() + " could not be found.");
    }
    EXPECT_FALSE(fs::exists(Path("none.zip")));
}

TEST_F(ZipTest, UnZipFileDropsFoldersAndOverwrites) {
    // a/b/c.ab must arrive as c.ab with neither a nor b created, and the entry top/ has no file
    // name left to write.
    ZipWithPython(Path("flat.zip"), {{"a/b/c.ab", "deep"}, {"top/", "", true}, {"x.ab", "new"}});
    WriteFile(Path("flat/x.ab"), "old");
    Zip::UnZipFile(Path("flat.zip").string(), Dest("flat"), 2048);
    EXPECT_EQ(ReadFile(Path("flat/c.ab")), "deep");
    EXPECT_EQ(ReadFile(Path("flat/x.ab")), "new");
    EXPECT_FALSE(fs::exists(Path("flat/a")));
}

}  // namespace
