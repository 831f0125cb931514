// A temporary folder that is removed with everything in it when the object goes.
#ifndef BEXIL_TEST_TEMP_FOLDER_H
#define BEXIL_TEST_TEMP_FOLDER_H

#include <string>

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

  private:
    std::string path;
};

// A temporary HOME (with XDG_DATA_HOME and XDG_CONFIG_HOME inside it) for the
// lifetime of the object; the previous values come back afterwards.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    const std::string& Path() const { return folder.Path(); }
    std::string File(const std::string& name) const { return folder.File(name); }

  private:
    TempFolder folder;
    std::string oldHome, oldData, oldConfig;
    bool hadHome, hadData, hadConfig;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& contents);

#endif
