// An entry point that sleeps as many seconds as its input says: the replay's
// own test gives it an input slower than the time limit.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::this_thread::sleep_for(std::chrono::seconds(std::stoi("0" + text)));
    return 0;
}
