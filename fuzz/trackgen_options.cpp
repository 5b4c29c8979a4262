// The track builder's option parser on arbitrary words (the input split at
// NUL bytes into the argument vector): it must never read past an argument
// list, every refusal is one line, and what it accepts is in range.
#include "command_line.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"hamscape-trackgen"};
    std::string word;
    for (std::size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    trackgen::Options options;
    std::string error;
    if (!trackgen::ParseCommandLine(static_cast<int>(words.size()), argv.data(), options, error)) {
        Check(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    Check(options.seamless >= 0 && options.seamless <= 255);
    Check(!options.water || (*options.water >= 0 && *options.water <= 255));
    Check(!options.metresPerStep || *options.metresPerStep > 0);
    Check(!options.heightRange || options.heightRange->second > options.heightRange->first);
    if (options.start)
        Check((*options.start)[0] >= 0 && (*options.start)[0] < 512 && (*options.start)[1] >= 0 &&
              (*options.start)[1] < 512 && std::isfinite((*options.start)[2]));
    if (options.window)
        Check(std::isfinite(options.window->a) && std::isfinite(options.window->d) &&
              (!options.window->pixels || (options.window->c > 0 && options.window->d > 0)));
    return 0;
}
