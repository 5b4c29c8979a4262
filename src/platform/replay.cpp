// replay — recording and playing back runs (see replay.h); the file itself
// is replay_file.cpp's.
#include "platform/replay.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "amiga/printable.h"
#include "amiga/window_events.h"
#include "platform/backend.h"
#include "platform/options.h"
#include "platform/replay_file.h"
#include "platform/version.h"

namespace {

namespace fs = std::filesystem;

// Off is also where playback lands after going out of step or being abandoned.
enum class Mode { Off, Record, Play };
Mode mode = Mode::Off;
Replay replay;          // being recorded, or being played
std::size_t next = 0;   // playing: the next step
bool feeding = false;   // playing: the replay itself is posting
bool outOfStep = false; // playing: the engine asked for what the replay does not hold
// Counts in every mode; the out-of-step message reports it.
unsigned long framesSeen = 0;

// Names from the file (a track holding ESC) show escaped.
void Complain(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "hamscape: --play %s: %s\n", Printable(file).c_str(),
                 Printable(why).c_str());
}

// The engine asked for what the replay does not hold next: the run ends.
void OutOfStep() {
    // Later calls add no second message. The flag outlives the change of mode below, and
    // HostReplay_Stop reports failure by it.
    if (outOfStep) return;
    outOfStep = true;
    std::fprintf(stderr, "hamscape: --play %s: the run went out of step at frame %lu\n",
                 Options().Play.c_str(), framesSeen);
    // While playing, HostReplay_Admit refuses messages that the replay did not post, so the mode
    // goes off before the end is posted.
    mode = Mode::Off;
    HostIntuition_PostEnd();
}

// Posts the recorded messages up to the next other step.
void PostMessages() {
    feeding = true;
    // Stops at the first step of another kind and leaves it for its own hook: with message,
    // message, clock ahead, next ends on the clock.
    while (next < replay.Steps.size() && replay.Steps[next].Kind == ReplayStep::Message) {
        const ReplayStep& s = replay.Steps[next++];
        HostIntuition_Post(s.Class, s.Code, s.Dx, s.Dy);
    }
    feeding = false;
}

} // namespace

bool HostReplay_Start() {
    mode = Mode::Off;
    replay = Replay{};
    next = 0;
    outOfStep = false;
    framesSeen = 0;
    HostOptions& o = Options();
    if (!o.Play.empty()) {
        std::string error;
        if (!HostReplay_Read(o.Play, replay, error)) {
            Complain(o.Play, error);
            return false;
        }
        if (HostReplay_TrackHash(replay.Track) != replay.TrackHash) {
            Complain(o.Play, "recorded on another track (the files of " + replay.Track +
                                 " differ: hash mismatch)");
            return false;
        }
        o.Track = replay.Track;
        // The mode the run was recorded in, whatever the options say.
        o.Enhanced = replay.RenderWidth > 0;
        o.RenderWidth = replay.RenderWidth;
        o.RenderHeight = replay.RenderHeight;
        // A run with a ghost ran the time trial, which drew it.
        if (replay.Ghost != 0) o.TimeTrial = true;
        mode = Mode::Play;
    } else if (!o.Record.empty()) {
        replay.Program = std::string("hamscape ") + HamscapeVersion;
        mode = Mode::Record;
    }
    return true;
}

bool HostReplay_Stop() {
    const Mode was = mode;
    mode = Mode::Off;
    if (outOfStep) return false;
    if (was != Mode::Record) return true;
    const std::string& path = Options().Record;
    std::string why;
    if (HostReplay_Write(path, replay, why)) return true;
    std::error_code status;
    const fs::path folder = fs::absolute(path, status).parent_path();
    std::fprintf(stderr, "hamscape: --record %s: cannot write the replay in %s: %s\n", path.c_str(),
                 folder.c_str(), why.c_str());
    return false;
}

bool HostReplay_Playing() {
    return mode == Mode::Play;
}

bool HostReplay_Recording() {
    return mode == Mode::Record;
}

void HostReplay_Abandon() {
    // The remaining steps are dropped and live input and clock take over. This is no failure:
    // HostReplay_Stop then returns true. A recording is left alone.
    if (mode == Mode::Play) mode = Mode::Off;
}

// A width or height of 0 makes HostReplay_Format leave out the "enhanced" line.
void HostReplay_ModeChosen(long renderWidth, long renderHeight) {
    if (mode != Mode::Record) return;
    replay.RenderWidth = renderWidth;
    replay.RenderHeight = renderHeight;
}

void HostReplay_GhostChosen(std::uint64_t ghost) {
    if (mode == Mode::Record) replay.Ghost = ghost;
}

std::uint64_t HostReplay_Ghost() {
    return replay.Ghost;
}

void HostReplay_TrackChosen(const std::string& drawer, const std::string& file) {
    if (mode != Mode::Record) return;
    // generic_string writes forward slashes on every platform. The path is relative to RData,
    // which HostReplay_TrackHash puts in front.
    replay.Track = (fs::path(drawer) / file).generic_string();
    replay.TrackHash = HostReplay_TrackHash(replay.Track);
}

std::uint64_t HostReplay_Clock(std::uint64_t live) {
    // The engine gets the very value that is recorded, so playback can hand it the same one.
    if (mode == Mode::Record) replay.Steps.push_back({ReplayStep::Clock, live});
    if (mode != Mode::Play) return live;
    // Playback relies on the engine reading the clock at the same points as in the recording; an
    // extra or missing reading shows here as a step of another kind.
    if (next >= replay.Steps.size() || replay.Steps[next].Kind != ReplayStep::Clock) {
        OutOfStep();
        return live;
    }
    return replay.Steps[next++].Ticks;
}

void HostReplay_FrameShown() {
    framesSeen++;
    // Out of step before the window opened, the end went nowhere: the run
    // ends at the first frame shown instead.
    if (outOfStep) HostIntuition_PostEnd();
    if (mode == Mode::Record) replay.Steps.push_back({ReplayStep::Frame});
    if (mode != Mode::Play) return;
    if (next >= replay.Steps.size() || replay.Steps[next].Kind != ReplayStep::Frame) {
        OutOfStep();
        return;
    }
    next++;
    PostMessages();
}

// Tells whether a message may reach the engine. While playing, feeding is true just during the
// replay's own posts, so live input is kept out; while recording, each message is noted and let
// through.
bool HostReplay_Admit(ULONG idcmpClass, UWORD code, WORD dx, WORD dy) {
    if (mode == Mode::Play) return feeding;
    if (mode == Mode::Record)
        replay.Steps.push_back({ReplayStep::Message, 0, idcmpClass, code, dx, dy});
    return true;
}

// Posts a single message, where PostMessages sends a whole run of them. False means that nothing
// was posted, because no replay is playing or the next step is not a message.
bool HostReplay_Wait() {
    if (mode != Mode::Play) return false;
    if (next >= replay.Steps.size() || replay.Steps[next].Kind != ReplayStep::Message) {
        OutOfStep();
        return false;
    }
    feeding = true;
    const ReplayStep& s = replay.Steps[next++];
    HostIntuition_Post(s.Class, s.Code, s.Dx, s.Dy);
    feeding = false;
    return true;
}

namespace {

const HostBackend* wrappedBackend = &NoBackend;
HostBackend wrapper{};

void WrapperPresent(const UBYTE* rgb, LONG width, LONG height) {
    HostReplay_FrameShown();
    wrappedBackend->Present(rgb, width, height);
}

bool WrapperWaitEvents() {
    return HostReplay_Playing() ? HostReplay_Wait() : wrappedBackend->WaitEvents();
}

} // namespace

const HostBackend& HostReplay_Wrap(const HostBackend& backend) {
    wrappedBackend = &backend;
    wrapper = backend;
    wrapper.Present = WrapperPresent;
    wrapper.WaitEvents = WrapperWaitEvents;
    return wrapper;
}
