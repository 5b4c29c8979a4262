// Runs a fuzz harness without libFuzzer: every file of the seed corpus, then
// a fixed number of mutations of them (byte flips, truncations, extensions)
// from a fixed seed, so the smoke test is the same on every run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::vector<std::uint8_t>> ReadCorpus(const char* folder) {
    std::vector<std::vector<std::uint8_t>> inputs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

void Mutate(std::vector<std::uint8_t>& input, std::mt19937& random) {
    switch (random() % 4) {
    case 0: // flip a few bytes
        for (int i = 0; i < 4 && !input.empty(); i++)
            input[random() % input.size()] ^= 1u << (random() % 8);
        break;
    case 1: // truncate
        if (!input.empty()) input.resize(random() % input.size());
        break;
    case 2: // append random bytes
        for (int i = 0, n = random() % 64; i < n; i++)
            input.push_back(static_cast<std::uint8_t>(random()));
        break;
    default: // overwrite a run with one byte value
        if (!input.empty()) {
            std::size_t at = random() % input.size(), n = random() % 16;
            std::uint8_t value = static_cast<std::uint8_t>(random());
            for (std::size_t i = at; i < input.size() && i < at + n; i++)
                input[i] = value;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<std::uint8_t>> corpus =
        argc > 1 ? ReadCorpus(argv[1]) : decltype(corpus){};
    corpus.push_back({});
    for (const auto& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    std::mt19937 random(12345);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
    for (int i = 0; i < rounds; i++) {
        std::vector<std::uint8_t> input = corpus[random() % corpus.size()];
        for (int n = 1 + random() % 3; n > 0; n--)
            Mutate(input, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds, %d mutations: no crash\n", corpus.size(), rounds);
    return 0;
}
