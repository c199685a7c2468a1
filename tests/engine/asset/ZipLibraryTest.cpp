#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/asset/ZipLibrary.h"
#include "engine/asset/ZipReader.h"
#include "support/Mapped.h"
#include "support/TempDir.h"

namespace {

using testsupport::Mapped;

// One test, in order (ctest runs each case in a process of its own): libzip, and libcrypto
// behind it, come into the process only when asked for, by the prefetch or by a first archive.
TEST(ZipLibraryTest, LibzipIsMappedOnlyWhenAskedForAndThenReadsArchives) {
    EXPECT_FALSE(engine::ZipLibraryLoaded());
    EXPECT_FALSE(Mapped("libzip.so")) << "libzip came with the program instead of at its first use";
    EXPECT_FALSE(Mapped("libcrypto.so")) << "libcrypto came with the program";

    testsupport::TempDir dir;
    std::string cmd = "cd '" + dir.str() +
                      "' && python3 -c \"import zipfile; z = zipfile.ZipFile('made.zip', 'w', "
                      "zipfile.ZIP_DEFLATED); z.writestr('a/notes.txt', 'made elsewhere ' * 40); z.close()\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    engine::PrefetchZipLibrary();  // returns at once; the table is taken below, loaded or not yet
    const engine::ZipLibrary& zip = engine::Zip();
    EXPECT_TRUE(engine::ZipLibraryLoaded());
    EXPECT_EQ(&engine::Zip(), &zip);
    EXPECT_TRUE(Mapped("libzip.so"));

    engine::ZipReader reader(dir.str() + "/made.zip");
    std::string text;
    for (int i = 0; i < 40; ++i) text += "made elsewhere ";
    EXPECT_EQ(reader.Read("a/notes.txt"), text);
}

}  // namespace
