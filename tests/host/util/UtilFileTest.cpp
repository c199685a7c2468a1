// Digests and file helpers, on real files in a temp folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "host/util/UtilFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace Util = lumen::Util;

// The framework makes a new fixture object for each test, so each starts with its own temporary
// folder and file names can repeat between tests.
class UtilFileTest : public ::testing::Test {
protected:
    // Binary mode keeps line feeds and zero bytes as given. The stream is a temporary that closes
    // at the end of its statement, so the file is complete on disk before the path is returned.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = mDir.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Builds a path without creating anything, for files that must be missing or that the tested
    // code makes itself.
    std::string Path(const std::string& name) const { return (mDir.path() / name).string(); }

    testsupport::TempDir mDir;
};

struct DigestCase {
    std::string bytes;
    std::string digest;
};

// Adds a digest case to the file fixture, so one test body runs once per known digest.
class UtilMd5Test : public UtilFileTest, public ::testing::WithParamInterface<DigestCase> {};

// Known digests; "363" starts with the bytes 00 41, which catches a hex digit without its zero.
TEST_P(UtilMd5Test, TextAndFileOfTheSameBytesGiveTheKnownDigest) {
    const DigestCase& c = GetParam();
    EXPECT_EQ(Util::md5(c.bytes), c.digest);
    EXPECT_EQ(Util::md5file(Write("data.bin", c.bytes)), c.digest);
}

// The case with a zero byte passes its length of 3, because a plain literal would end after the
// "a". The two-byte case is an é in UTF-8, hashed as raw bytes.
INSTANTIATE_TEST_SUITE_P(KnownDigests, UtilMd5Test,
                         ::testing::Values(DigestCase{"", "d41d8cd98f00b204e9800998ecf8427e"},
                                           DigestCase{"363", "00411460f7c92d2124a67ea0f4cb5f85"},
                                           DigestCase{"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
                                           DigestCase{"The quick brown fox jumps over the lazy dog",
                                                      "9e107d9d372bb6826bd81d3542a419d6"},
                                           DigestCase{std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"}));

TEST_F(UtilFileTest, FileDigestCoversEveryBlockOfALargeFile) {
    // Several read blocks and a ragged tail, with zero bytes inside.
    std::mt19937 gen(7);
    // 3 * 65536 + 123 = 196731 bytes. The odd tail makes the last read a short one, which a digest
    // of full blocks alone would lose.
    std::string bytes(3 * 65536 + 123, '\0');
    // At least a quarter of the bytes come out as zero on average. The fixed seed above gives the
    // same content on each run, so a failure can be repeated.
    for (char& b : bytes) b = static_cast<char>(gen() % 4 == 0 ? 0 : gen());
    // No digest is stored for this content; the in-memory md5, checked against known values above,
    // serves as the reference.
    EXPECT_EQ(Util::md5file(Write("big.bin", bytes)), Util::md5(bytes));
}

TEST_F(UtilFileTest, FileDigestFailuresCarryThePrefixAndTheCause) {
    // A folder exists but cannot be read as a file, so it may fail at a later step than the
    // missing path. Both must end in the same kind of error.
    for (const std::string& path : {Path("missing.bin"), mDir.str()}) {
        try {
            Util::md5file(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            const std::string prefix = "md5file() fail, error:";
            // Searching backwards from position 0 can match only at the very start, so this is a
            // "starts with" check.
            EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
            EXPECT_GT(message.size(), prefix.size() + 5) << "the cause is missing: " << message;
        }
    }
}

TEST_F(UtilFileTest, FilesizeCountsBytesAndRaisesForAMissingFile) {
    EXPECT_EQ(Util::filesize(Write("empty", "")), 0);
    // The six bytes are a, b, zero, line feed, c and d. The length is passed explicitly so that
    // the zero does not cut the string short.
    EXPECT_EQ(Util::filesize(Write("five", std::string("ab\0\ncd", 6))), 6);
    EXPECT_THROW(Util::filesize(Path("missing")), fs::filesystem_error);
}

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits or underscores.
struct EncodingCase {
    const char* name;
    std::string bytes;
};

class UtilFileTextTest : public UtilFileTest, public ::testing::WithParamInterface<EncodingCase> {};

// "Aé€𝄞" covers one, two, three and four UTF-8 bytes and a UTF-16 surrogate pair.
const std::string TEXT = "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";

// The expected text is the same for each encoding and has no mark in it, so a mark left in the
// result fails as well.
TEST_P(UtilFileTextTest, DecodesByTheByteOrderMarkToUtf8) {
    EXPECT_EQ(Util::GetFileText(Write("text.txt", GetParam().bytes)), TEXT);
}

// The UTF-16 files hold a 2-byte mark and 5 units, 12 bytes; the UTF-32 files a 4-byte mark and 4
// code points, 20 bytes. The little-endian UTF-32 mark begins with the UTF-16 one, FF FE, so the
// longer mark has to be tested first. The literals are split after the mark because a hex escape
// would otherwise swallow a following "A" as another digit.
INSTANTIATE_TEST_SUITE_P(ByteOrderMarks, UtilFileTextTest,
                         ::testing::Values(EncodingCase{"NoMark", TEXT}, EncodingCase{"Utf8Mark", "\xEF\xBB\xBF" + TEXT},
                                           EncodingCase{"Utf16LittleEndian", std::string("\xFF\xFE"
                                                                                         "A\0\xE9\0\xAC\x20\x34\xD8\x1E\xDD",
                                                                                         12)},
                                           EncodingCase{"Utf16BigEndian", std::string("\xFE\xFF"
                                                                                      "\0A\0\xE9\x20\xAC\xD8\x34\xDD\x1E",
                                                                                      12)},
                                           EncodingCase{"Utf32LittleEndian", std::string("\xFF\xFE\0\0"
                                                                                         "A\0\0\0"
                                                                                         "\xE9\0\0\0"
                                                                                         "\xAC\x20\0\0"
                                                                                         "\x1E\xD1\x01\0",
                                                                                         20)},
                                           EncodingCase{"Utf32BigEndian", std::string("\0\0\xFE\xFF"
                                                                                      "\0\0\0A"
                                                                                      "\0\0\0\xE9"
                                                                                      "\0\0\x20\xAC"
                                                                                      "\0\x01\xD1\x1E",
                                                                                      20)}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the 2-byte mark come 34 D8 (the lone surrogate), 41 00 (the letter A) and a single 42, 7
// bytes in all. The A must survive, so a failed pair may not consume the unit after it.
TEST_F(UtilFileTest, FileTextReplacesBrokenUtf16AndKeepsPlainBytes) {
    // A lone high surrogate and a dangling odd byte each become U+FFFD.
    EXPECT_EQ(Util::GetFileText(Write("bad16.txt", std::string("\xFF\xFE"
                                                               "\x34\xD8"
                                                               "A\0"
                                                               "B",
                                                               7))),
              "\xEF\xBF\xBD"
              "A"
              "\xEF\xBF\xBD");
    EXPECT_EQ(Util::GetFileText(Write("empty.txt", "")), "");
    // Carriage returns stay, so reading must not translate line endings.
    EXPECT_EQ(Util::GetFileText(Write("lines.txt", "a\r\nb\n")), "a\r\nb\n");
}

TEST_F(UtilFileTest, FileTextOfAMissingFileOrAFolderRaises) {
    // Unlike the file digest, which wraps its cause in a prefixed message, this raises the
    // filesystem error itself.
    EXPECT_THROW(Util::GetFileText(Path("missing.txt")), fs::filesystem_error);
    EXPECT_THROW(Util::GetFileText(mDir.str()), fs::filesystem_error);
}

TEST_F(UtilFileTest, CreateFolderMakesParentsAndAcceptsAnExistingFolder) {
    const std::string deep = Path("a/b/c");
    Util::CreateFolder(deep);
    EXPECT_TRUE(fs::is_directory(deep));
    // Asking again for a folder that exists is not an error, so callers need not check first.
    EXPECT_NO_THROW(Util::CreateFolder(deep));

    // A regular file blocks the name both as the folder itself and as a parent of one; neither may
    // pass as success.
    Write("plain", "x");
    EXPECT_THROW(Util::CreateFolder(Path("plain")), fs::filesystem_error);
    EXPECT_THROW(Util::CreateFolder(Path("plain/sub")), fs::filesystem_error);
}

}  // namespace
