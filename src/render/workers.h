// The render workers of the enhanced mode: a persistent pool of threads
// that share the drawing of a frame. The renderers split their outer loops
// (column or row ranges) into tasks and run them here only when
// Enhanced.Threads is above 1; the designed single task never comes here.
#pragma once

// Runs task(context, index) for every index in 0 .. tasks - 1 on
// Enhanced.Threads threads, the calling thread among them, and returns when
// all have finished. Tasks must not overlap in what they write. The pool is
// started on first use and again whenever Enhanced.Threads changes; it
// lives until the program ends. Called by DrawSky, DrawVoxel and
// DrawObjects, one call at a time, from the engine's thread.
void Workers_Run(int tasks, void (*task)(void* context, int index), void* context);

// The same for any callable taking the task's index.
template <typename Task> void Workers_ForEach(int tasks, Task task) {
    Workers_Run(
        tasks, [](void* context, int index) { (*static_cast<Task*>(context))(index); }, &task);
}

// The half-open range [First, End) of part `index` of `count` split into
// parts of `size` (the last part may be shorter).
struct WorkRange {
    long First, End;
};
inline WorkRange Workers_Part(long count, long size, int index) {
    const long first = long(index) * size;
    return {first, first + size < count ? first + size : count};
}
// The number of parts of `size` that cover `count`.
inline int Workers_Parts(long count, long size) {
    return count > 0 ? int((count + size - 1) / size) : 0;
}

// The default of --threads: the machine's cores, 1 to 8.
int Workers_DefaultThreads();
