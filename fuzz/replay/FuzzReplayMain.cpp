// Runs a libFuzzer target once on every file of the folders (or files) named
// on the command line, so a corpus replays under any compiler's sanitizers
// without libFuzzer. Fails when it finds no input at all, and when one input
// takes longer than the fuzzers allow it (-timeout=N seconds, 5 unless
// given; 0: no limit), naming that input: a slow input fails here as it
// would stop a fuzzing run.

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

// What the alarm says: the input being replayed and the limit, written
// before the input starts (the handler may only write and exit).
char g_overtime[4352];
size_t g_overtimeLength = 0;

void OnOvertime(int)
{
    (void)!write(STDERR_FILENO, g_overtime, g_overtimeLength);
    _exit(1);
}

void ArmOvertime(const fs::path& path, unsigned seconds)
{
    const int n = std::snprintf(g_overtime, sizeof g_overtime,
                                "%s: longer than %u s, the fuzzers' time limit\n", path.c_str(), seconds);
    g_overtimeLength = n < 0 ? 0 : std::min(size_t(n), sizeof g_overtime - 1);
    alarm(seconds);
}

} // namespace

int main(int argc, char** argv)
{
    unsigned seconds = 5;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-timeout=", 9) == 0) {
            seconds = unsigned(std::strtoul(argv[i] + 9, nullptr, 10));
            continue;
        }
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    std::signal(SIGALRM, OnOvertime);
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A crash or sanitizer report names the input last printed.
        std::fprintf(stderr, "%s\n", path.filename().c_str());
        ArmOvertime(path, seconds);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        alarm(0);
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
