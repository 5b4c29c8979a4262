// The render workers: std::thread, a mutex and two condition variables. A
// worker that has finished its tasks watches for the next call for a short
// while before it sleeps, so the calls of one frame (sky, terrain, objects)
// start without waking anyone.
#include "render/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "render/enhanced.h"

namespace {

constexpr int MostDefaultThreads = 8;
// Polls of the call counter before a waiting worker sleeps: some tens of
// microseconds.
constexpr int SpinsBeforeSleep = 20000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The task counter of a call: the call's number in bits 40..63, its task
// count in bits 20..39 and the next task index in bits 0..19, so that a
// worker that wakes late, after its call has ended, can take no task of the
// next one by mistake.
constexpr std::uint64_t IndexBits = 20;
constexpr std::uint64_t IndexMask = (std::uint64_t(1) << IndexBits) - 1;
inline std::uint64_t PackCounter(std::uint64_t call, std::uint64_t tasks) {
    return call << (2 * IndexBits) | tasks << IndexBits;
}

struct Pool {
    std::vector<std::thread> Threads;
    std::mutex Lock;
    std::condition_variable Wake;          // a new call, or the end
    std::condition_variable Done;          // the call's last task has finished
    std::atomic<std::uint64_t> Call{0};    // counts the calls; a change wakes the workers
    std::atomic<std::uint64_t> Counter{0}; // the current call's tasks (PackCounter)
    std::atomic<int> Finished{0};          // tasks of the current call finished
    bool Quit = false;
    // The current call's work; written only while no task of a call is out.
    void (*Task)(void*, int) = nullptr;
    void* Context = nullptr;

    // Takes and runs tasks of the current call until none is left. A task
    // taken keeps its call open, so Task and Context stay its call's.
    void TakeTasks() {
        std::uint64_t c = Counter.load(std::memory_order_acquire);
        for (;;) {
            const std::uint64_t tasks = (c >> IndexBits) & IndexMask;
            if ((c & IndexMask) >= tasks) return;
            if (!Counter.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel,
                                               std::memory_order_acquire))
                continue;
            Task(Context, int(c & IndexMask));
            if (Finished.fetch_add(1, std::memory_order_acq_rel) + 1 == int(tasks)) {
                std::lock_guard<std::mutex> hold(Lock);
                Done.notify_one();
            }
            c = Counter.load(std::memory_order_acquire);
        }
    }

    // seen: the call counter when the worker was made; the next change is
    // its first call.
    void Work(std::uint64_t seen) {
        for (;;) {
            for (int spin = 0;
                 spin < SpinsBeforeSleep && Call.load(std::memory_order_acquire) == seen; ++spin)
                Pause();
            if (Call.load(std::memory_order_acquire) == seen) {
                std::unique_lock<std::mutex> hold(Lock);
                Wake.wait(hold,
                          [&] { return Quit || Call.load(std::memory_order_acquire) != seen; });
                if (Quit) return;
            }
            seen = Call.load(std::memory_order_acquire);
            TakeTasks();
        }
    }

    void Start(int workers) {
        Quit = false;
        const std::uint64_t now = Call.load(std::memory_order_relaxed);
        for (int i = 0; i < workers; ++i)
            Threads.emplace_back([this, now] { Work(now); });
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Quit = true;
        }
        Wake.notify_all();
        for (std::thread& t : Threads)
            t.join();
        Threads.clear();
    }

    ~Pool() { Stop(); }

    void Run(int tasks, void (*task)(void*, int), void* context) {
        const std::uint64_t call = Call.load(std::memory_order_relaxed) + 1;
        Task = task;
        Context = context;
        Finished.store(0, std::memory_order_relaxed);
        Counter.store(PackCounter(call, std::uint64_t(tasks)), std::memory_order_release);
        {
            std::lock_guard<std::mutex> hold(Lock);
            Call.store(call, std::memory_order_release);
        }
        Wake.notify_all();
        TakeTasks();
        for (int spin = 0;
             spin < SpinsBeforeSleep && Finished.load(std::memory_order_acquire) != tasks; ++spin)
            Pause();
        std::unique_lock<std::mutex> hold(Lock);
        Done.wait(hold, [&] { return Finished.load(std::memory_order_acquire) == tasks; });
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void Workers_Run(int tasks, void (*task)(void* context, int index), void* context) {
    const int threads = std::max(Enhanced.Threads, 1);
    if (threads == 1 || tasks <= 1 || std::uint64_t(tasks) > IndexMask) {
        for (int i = 0; i < tasks; ++i)
            task(context, i);
        return;
    }
    Pool& pool = ThePool();
    if (int(pool.Threads.size()) != threads - 1) {
        pool.Stop();
        pool.Start(threads - 1);
    }
    pool.Run(tasks, task, context);
}

int Workers_DefaultThreads() {
    return std::clamp(int(std::thread::hardware_concurrency()), 1, MostDefaultThreads);
}
