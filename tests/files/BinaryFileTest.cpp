/*
 * Takes a byte vector to disk and back, and checks the reader's side of the bargain: it fills no
 * more than the buffer holds, returns the file's full length, and for a missing path, a FIFO, a
 * device or a folder gives -1 with a reason and leaves the buffer alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "BinaryFile.h"
#include "TempFolder.h"

TEST(BinaryFile, WritesExactlyTheBytesAndReadsThemBack) {
    TempFolder folder;
    const std::vector<unsigned char> bytes = {0x00, 0x12, 0xFF, 0x0D, 0x0A, 0x1A};
    std::string error;
    ASSERT_TRUE(WriteBinaryFile(folder.File("image.bin"), bytes, error)) << error;
    EXPECT_EQ(ReadWholeFile(folder.File("image.bin")), std::string(bytes.begin(), bytes.end()));

    // The file's length is told whatever part of it was read.
    std::vector<unsigned char> shorter(4, 0x77);
    EXPECT_EQ(ReadBinaryFile(folder.File("image.bin"), shorter, error), 6);
    EXPECT_EQ(shorter, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4));

    // Two bytes more than the file has: the reader neither shrinks the buffer nor clears its tail,
    // so the last two stay 0x77.
    std::vector<unsigned char> longer(8, 0x77);
    EXPECT_EQ(ReadBinaryFile(folder.File("image.bin"), longer, error), 6);
    EXPECT_EQ(longer, (std::vector<unsigned char>{0x00, 0x12, 0xFF, 0x0D, 0x0A, 0x1A, 0x77, 0x77}));
}

TEST(BinaryFile, OnlyRegularFilesAreReadAndNothingWaits) {
    TempFolder folder;
    const std::string fifo = folder.File("fifo.bin");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, reason;
    };
    for (const Case& c :
         {Case{folder.File("missing.bin"), "No such file or directory"}, Case{fifo, "Not a regular file"},
          Case{"/dev/zero", "Not a regular file"}, Case{folder.Path(), "Is a directory"}}) {
        SCOPED_TRACE(c.path);
        std::vector<unsigned char> bytes(16, 1);
        std::string error;
        EXPECT_EQ(ReadBinaryFile(c.path, bytes, error), -1);
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(bytes, std::vector<unsigned char>(16, 1));
    }
}
