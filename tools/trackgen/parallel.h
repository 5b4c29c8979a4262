// The builder's one way of running work in parallel: a count of independent
// calls shared out among threads. std::thread, joined by hand: LLVM 14's
// libc++ (Emscripten's) has no std::jthread.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

namespace trackgen {

// The threads a fine painting (the enhanced view's sky and car) is shared
// among: the machine's cores, 1 to 8.
inline int PaintingThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

// Calls work(i) for every i in 0 .. count - 1 on up to threads threads, the
// caller's among them (thread t takes t, t + threads, ...), and returns when
// every call has finished. The calls must not overlap in what they write.
// Called by the demo build (a track a thread), the enhanced files (a
// picture a thread) and the fine paintings of the sky and the car.
template <typename Work> void ShareOut(int count, int threads, const Work& work) {
    const int stride = std::max(1, std::min(threads, count));
    struct Joined {
        std::vector<std::thread> threads;
        ~Joined() {
            for (std::thread& t : threads)
                t.join();
        }
    } helpers;
    for (int t = 1; t < stride; t++)
        helpers.threads.emplace_back([&work, t, count, stride] {
            for (int i = t; i < count; i += stride)
                work(i);
        });
    for (int i = 0; i < count; i += stride)
        work(i);
}

} // namespace trackgen
