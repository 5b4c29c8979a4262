// The render workers: std::thread, a mutex and two condition variables. A
// worker that has finished its tasks watches for the next call for a short
// while before it sleeps, so the calls of one frame (sky, terrain, objects)
// start without waking anyone.
#include "render/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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

struct Pool {
    std::vector<std::thread> Threads;
    std::mutex Lock;
    std::condition_variable Wake;  // a new call, or the end
    std::condition_variable Done;  // the last worker has finished its share
    std::atomic<unsigned> Call{0}; // counts the calls; a change starts the workers
    std::atomic<int> Next{0};      // the next task index to take
    std::atomic<int> Busy{0};      // workers not yet through the current call
    bool Quit = false;
    // The current call; written only while no worker is busy.
    int Tasks = 0;
    void (*Task)(void*, int) = nullptr;
    void* Context = nullptr;

    void TakeTasks() {
        for (int i = Next.fetch_add(1, std::memory_order_relaxed); i < Tasks;
             i = Next.fetch_add(1, std::memory_order_relaxed))
            Task(Context, i);
    }

    // seen: the call counter when the worker was made; the next change is
    // its first call.
    void Work(unsigned seen) {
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
            if (Busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> hold(Lock);
                Done.notify_one();
            }
        }
    }

    void Start(int workers) {
        Quit = false;
        const unsigned now = Call.load(std::memory_order_relaxed);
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
        const int workers = int(Threads.size());
        Tasks = tasks;
        Task = task;
        Context = context;
        Next.store(0, std::memory_order_relaxed);
        Busy.store(workers, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> hold(Lock);
            Call.fetch_add(1, std::memory_order_release);
        }
        Wake.notify_all();
        TakeTasks();
        for (int spin = 0; spin < SpinsBeforeSleep && Busy.load(std::memory_order_acquire) != 0;
             ++spin)
            Pause();
        std::unique_lock<std::mutex> hold(Lock);
        Done.wait(hold, [&] { return Busy.load(std::memory_order_acquire) == 0; });
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void Workers_Run(int tasks, void (*task)(void* context, int index), void* context) {
    const int threads = std::max(Enhanced.Threads, 1);
    if (threads == 1 || tasks <= 1) {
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
