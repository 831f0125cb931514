#include "ConfigStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    return read;
}

namespace {
// The toolkit reports lines it cannot read as errors, which its GUI log
// shows in a box: they go to standard error instead.
class ErrorsToStderr {
  public:
    ErrorsToStderr() : previous(wxLog::SetActiveTarget(&toStderr)) {}
    ~ErrorsToStderr() { wxLog::SetActiveTarget(previous); }
    ErrorsToStderr(const ErrorsToStderr&) = delete;
    ErrorsToStderr& operator=(const ErrorsToStderr&) = delete;

  private:
    wxLogStderr toStderr;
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
    : wxFileConfig(
          WhileErrorsGoToStderr(ErrorsToStderr(), wxMemoryInputStream(read.text.data(), read.text.size())),
          wxConvAuto()),
      path(file),
      written(TextOf(*this)),
      replaceable(read.usable) {}

ConfigStore::~ConfigStore() {
    std::string error;
    if (!WriteFile(error)) Report("cannot write the configuration '" + path + "': " + error);
}

bool ConfigStore::WriteFile(std::string& error) {
    if (!replaceable) return true;
    const std::string text = TextOf(*this);
    if (text == written) return true;
    if (!WriteFileAtomically(path, std::vector<unsigned char>(text.begin(), text.end()), error)) return false;
    written = text;
    return true;
}
