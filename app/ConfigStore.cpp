#include "ConfigStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <wx/convauto.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "AtomicFile.h"
#include "RegularFile.h"

namespace {
void Report(const std::string& text) {
    std::fprintf(stderr, "bexil_programmer: %s\n", text.c_str());
}

std::string LocalFile() {
    return std::string(wxFileConfig::GetLocalFileName("bexil_programmer", wxCONFIG_USE_LOCAL_FILE).fn_str());
}

// The program keeps its settings in groups of one level ([Main], [24LC02]),
// never in groups within groups. A line that names one ("[a/b]", "a/b=1")
// says the file is no configuration of ours, and the toolkit would build it
// a group for every level, which is how a file of "[/a/a/a...]" exhausts
// the stack: such a file never reaches the toolkit. Says which line it is.
std::string ForeignLine(const std::string& text) {
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++number;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line[first] == ';') continue;
        line = line.substr(first);
        std::string name;
        if (line[0] == '[') {
            name =
                line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
            if (!name.empty() && name[0] == '/') name.erase(0, 1);
        } else {
            name = line.substr(0, line.find('='));
        }
        if (name.find('/') != std::string::npos)
            return "has a group within a group at line " + std::to_string(number);
    }
    return {};
}

}  // namespace

// The file's text, or nothing (with a line on standard error) when it is no
// regular file or larger than any configuration; usable says which.
ConfigStore::ConfigText ConfigStore::ReadText(const std::string& path) {
    ConfigText read;
    RegularFile file(path);
    if (!file.Good()) {
        if (file.Error() != std::strerror(ENOENT)) {
            Report("cannot read the configuration '" + path + "': " + file.Error() + "; the defaults apply");
            read.usable = false;
        }
        return read;
    }
    if (file.Size() > largestFile) {
        Report("the configuration '" + path + "' has " + std::to_string(file.Size()) +
               " bytes, too many to be one; the defaults apply and it is left as it is");
        read.usable = false;
        return read;
    }
    read.text.assign(static_cast<std::size_t>(file.Size()), '\0');
    std::size_t got = 0;
    while (got < read.text.size()) {
        const long n = file.Read(read.text.data() + got, read.text.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    read.text.resize(got);
    const std::string foreign = ForeignLine(read.text);
    if (!foreign.empty()) {
        Report("the configuration '" + path + "' " + foreign +
               ", which this program never writes; the defaults apply and it is left as it is");
        read.text.clear();
        read.usable = false;
    }
    return read;
}

namespace {
// Standard error, counting the errors it is given.
class CountingStderr : public wxLogStderr {
  public:
    explicit CountingStderr(std::size_t& errorCount) : errors(errorCount) {}

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Error) ++errors;
        wxLogStderr::DoLogRecord(level, message, info);
    }

  private:
    std::size_t& errors;
};

// The toolkit reports lines it cannot read as errors, which its GUI log
// shows in a box: they go to standard error instead, and are counted.
class ErrorsToStderr {
  public:
    explicit ErrorsToStderr(std::size_t& errors)
        : toStderr(errors), previous(wxLog::SetActiveTarget(&toStderr)) {}
    ~ErrorsToStderr() { wxLog::SetActiveTarget(previous); }
    ErrorsToStderr(const ErrorsToStderr&) = delete;
    ErrorsToStderr& operator=(const ErrorsToStderr&) = delete;

  private:
    CountingStderr toStderr;
    wxLog* previous;
};

// The stream, while the errors go to standard error: both live until the
// end of the expression that reads the stream.
wxInputStream& WhileErrorsGoToStderr(const ErrorsToStderr&, wxMemoryInputStream&& stream) {
    return stream;
}

std::string TextOf(wxFileConfig& config) {
    wxMemoryOutputStream out;
    config.Save(out, wxConvUTF8);
    std::string text(out.GetSize(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}
}  // namespace

ConfigStore::ConfigStore() : ConfigStore(LocalFile(), ReadText(LocalFile())) {}

ConfigStore::ConfigStore(const std::string& file, const ConfigText& read)
    : ConfigStore(file, read, std::make_unique<std::size_t>(0)) {}

ConfigStore::ConfigStore(const std::string& file, const ConfigText& read, std::unique_ptr<std::size_t> errors)
    : wxFileConfig(WhileErrorsGoToStderr(ErrorsToStderr(*errors),
                                         wxMemoryInputStream(read.text.data(), read.text.size())),
                   wxConvAuto()),
      path(file),
      written(TextOf(*this)),
      // A file with lines the toolkit could not read is the user's to mend:
      // rewritten, it would keep them and grow with every start.
      replaceable(read.usable && *errors == 0) {
    if (!replaceable && read.usable)
        Report("the configuration '" + path + "' is left as it is until the lines above are mended");
}

ConfigStore::~ConfigStore() {
    std::string error;
    if (!WriteFile(error)) Report("cannot write the configuration '" + path + "': " + error);
}

bool ConfigStore::WriteFile(std::string& error) {
    if (!replaceable) return true;
    const std::string text = TextOf(*this);
    if (text == written) return true;
    if (text.size() > largestFile) {
        // The next start would not read it.
        error = std::to_string(text.size()) + " bytes, more than a configuration (" +
                std::to_string(largestFile) + " at most)";
        return false;
    }
    if (!WriteFileAtomically(path, std::vector<unsigned char>(text.begin(), text.end()), error)) return false;
    written = text;
    return true;
}
