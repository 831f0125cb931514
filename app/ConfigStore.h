// The per-user configuration store: the toolkit's configuration file, read
// and written with care. Only a regular file of a sensible size, without
// groups within groups, is read; a line that cannot be read keeps its keys at
// their defaults and is reported on standard error, never in a box, and the
// file is then left as it is. The file is written whole or not at all,
// through a symbolic link to the file it names (as AtomicFile.h allows), only
// when it changed and never larger than a file this program reads.
#ifndef BEXIL_CONFIG_STORE_H
#define BEXIL_CONFIG_STORE_H

#include <memory>
#include <string>

#include <wx/fileconf.h>

class ConfigStore : public wxFileConfig {
  public:
    // The file the toolkit names for the application (~/.bexil_programmer).
    ConfigStore();
    // Writes the values, when they changed, to the file.
    ~ConfigStore() override;
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    // Far more than any configuration of this program: a larger file is not
    // read (the defaults apply) and not replaced.
    static constexpr std::size_t largestFile = 1 << 20;

    // Writes the values to the file now; false with the reason in error.
    bool WriteFile(std::string& error);

  private:
    struct ConfigText {
        std::string text;
        bool usable = true;
    };
    static ConfigText ReadText(const std::string& path);
    ConfigStore(const std::string& file, const ConfigText& read);
    // `errors` counts the lines the toolkit could not read.
    ConfigStore(const std::string& file, const ConfigText& read, std::unique_ptr<std::size_t> errors);

    std::string path;
    // What the file held when it was read; nothing changed, nothing written.
    std::string written;
    // False when the file was there but could not be taken as a configuration.
    bool replaceable = true;
};

#endif
