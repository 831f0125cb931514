#include <gtest/gtest.h>

#include "BinaryFile.h"
#include "TempFolder.h"

TEST(BinaryFile, WritesExactlyTheBytesAndReadsThemBack) {
    TempFolder folder;
    const std::vector<unsigned char> bytes = {0x00, 0x12, 0xFF, 0x0D, 0x0A, 0x1A};
    ASSERT_TRUE(WriteBinaryFile(folder.File("image.bin"), bytes));
    EXPECT_EQ(ReadWholeFile(folder.File("image.bin")), std::string(bytes.begin(), bytes.end()));

    std::vector<unsigned char> shorter(4, 0x77);
    EXPECT_EQ(ReadBinaryFile(folder.File("image.bin"), shorter), 4);
    EXPECT_EQ(shorter, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4));

    std::vector<unsigned char> longer(8, 0x77);
    EXPECT_EQ(ReadBinaryFile(folder.File("image.bin"), longer), 6);
    EXPECT_EQ(longer, (std::vector<unsigned char>{0x00, 0x12, 0xFF, 0x0D, 0x0A, 0x1A, 0x77, 0x77}));
}

TEST(BinaryFile, FailuresAreReported) {
    TempFolder folder;
    std::vector<unsigned char> bytes(16, 1);
    EXPECT_EQ(ReadBinaryFile(folder.File("missing.bin"), bytes), -1);
    EXPECT_FALSE(WriteBinaryFile(folder.File("no/such/folder/image.bin"), bytes));
    // A full disk: opening works, the bytes cannot be written.
    EXPECT_FALSE(WriteBinaryFile("/dev/full", bytes));
}
