// hamscape's option parser over any command lines: the input's zero bytes
// separate the arguments (at most 16). The parser must end with -1 (go on),
// 0 (--help) or 2 (refused), and what it lets through must be usable: frame
// counts within 0..2147483647 (0: the option was not given; "--frames 0"
// itself is refused, which the unit tests show).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/fields.h"
#include "platform/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = fuzz::SplitFields(data, size, 16);
    std::vector<char*> argv{const_cast<char*>("hamscape")};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = HostParseOptions(static_cast<int>(argv.size() - 1), argv.data());
    if (status != -1 && status != 0 && status != 2) std::abort();
    if (status != -1) return 0;
    const HostOptions& o = Options();
    if (o.Frames < 0 || o.Frames > 2147483647 || o.ShotEvery < 0 || o.ShotEvery > 2147483647)
        std::abort();
    return 0;
}
