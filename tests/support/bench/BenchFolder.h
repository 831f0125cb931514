// A temporary folder holding a bench file and chip images for the simulated
// programmer library (no wx needed).
//
// The library reads its bench once, at its first command in a process, so
// create the BenchFolder and call WriteBench before the first library call.
//
//     BenchFolder bench;
//     bench.WriteImage("eeprom.bin", std::vector<uint8_t>(256, 0x5A));
//     bench.WriteBench("[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n");
//     ... QOpenProg(0xA1B2) ... QCloseProg() ...
//     std::vector<uint8_t> after = bench.ReadImage("eeprom.bin");
//
// Image paths in the bench text are relative to the folder. The folder and
// everything in it go when the object goes; BEXIL_BENCH is unset then.
#ifndef BEXIL_TEST_BENCH_FOLDER_H
#define BEXIL_TEST_BENCH_FOLDER_H

#include <cstdint>
#include <string>
#include <vector>

class BenchFolder {
  public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes `iniText` as bench.ini in the folder and sets BEXIL_BENCH to it.
    void WriteBench(const std::string& iniText);
    // Writes a chip image (or any binary file) into the folder.
    void WriteImage(const std::string& name, const std::vector<uint8_t>& contents);
    // Reads a file of the folder whole; empty when it does not exist.
    std::vector<uint8_t> ReadImage(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
};

#endif
