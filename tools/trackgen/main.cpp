// hamscape-trackgen: builds track folders for hamscape (procedural tracks
// from a style and a seed, imported ones from height and colour pictures),
// writes the shared files, and checks track sets.
#include "builder.h"
#include "check.h"
#include "command_line.h"
#include "enhanced_files.h"
#include "import.h"
#include "parallel.h"
#include "platform/version.h"
#include "shared_files.h"
#include "styles.h"
#include "view_preview.h"

#include "platform/png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace trackgen;

namespace {

// Returns the status as well as printing, so a caller can write `return Fail(...)`. Status 2 stays
// distinct from the 1 that RunCheck gives for a track set with faults.
int Fail(const std::string& message) {
    std::fprintf(stderr, "hamscape-trackgen: %s\n", message.c_str());
    return 2;
}

// The shared files that are missing from the folder (all of them when
// forced): the designed ones, then the enhanced view's when wanted.
std::vector<OutputFile> MissingShared(const fs::path& folder, bool force, bool enhanced) {
    // The designed files go as one set: if a single one of the four names is missing,
    // SharedFiles() supplies them all, and the break keeps a second missing name from building
    // them again.
    std::vector<OutputFile> files;
    for (const char* name : {kWaveMapName, kBackgroundName, kGlyphSheetName, kCarName})
        if (force || !FindFileNoCase(folder, name)) {
            files = SharedFiles();
            break;
        }
    // The enhanced car file stands for its whole group: while it is present and nothing is forced,
    // the other enhanced files are not looked for.
    if (enhanced && (force || !FindFileNoCase(folder, EnhancedCarName)))
        for (OutputFile& f : EnhancedSharedFiles())
            files.push_back(std::move(f));
    return files;
}

// The name becomes a file name (name + ".trk"), so path separators and white space are refused.
// The limit of 90 counts bytes, not letters. Run relies on the empty name failing here.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 90) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '=')
            return false;
    return true;
}

// A drawer's name goes into the object text, where a file name ends at white
// space and holds at most 106 characters.
bool ValidDrawer(const std::string& drawer) {
    if (drawer.size() > 60) return false;
    // An empty drawer passes. The cast matters where char is signed: a byte such as 0xC3 would be
    // negative and count as below the space, but as unsigned it is 195 and is accepted.
    for (char c : drawer)
        if (c == ':' || c == '\\' || c == '=' || static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    return true;
}

// Packs the pixels as three bytes each with no padding between rows, so the stride is width * 3: a
// canvas 320 wide gives rows of 960 bytes.
bool WriteCanvas(const std::string& path, const Canvas& canvas) {
    std::vector<std::uint8_t> rgb;
    for (const Rgb& c : canvas.pixels) {
        Rgb8 p = ToRgb8(c);
        rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
    return WritePNG(path.c_str(), canvas.width, canvas.height, rgb.data(), canvas.width * 3);
}

// Takes the track by value because PutInDrawer changes it. The name must have passed ValidName
// already; only the drawer is checked here.
int WriteTrack(const fs::path& out, TrackBuild track, const Options& o) {
    TrackPlace place = PlaceOf(out);
    if (!ValidDrawer(place.drawer))
        return Fail("cannot name files in the drawer \"" + Printable(place.drawer) + "\" of " +
                    Printable(place.folder.string()) +
                    ": no spaces, colons or \"=\", at most 60 characters");
    // Must come before track.Files() and AddEnhancedFiles, so that the files are made from a track
    // that already carries its drawer.
    PutInDrawer(track, place.drawer);
    std::vector<OutputFile> files = MissingShared(place.folder, o.forceShared, !o.noEnhanced);
    std::vector<OutputFile> trackFiles = track.Files();
    if (!o.noEnhanced) AddEnhancedFiles(track, trackFiles);
    for (OutputFile& f : trackFiles)
        files.push_back(std::move(f));
    std::string message;
    // Shared and track files go out in a single call, so one result covers the whole set.
    if (!WriteFileSet(place.folder, files, message)) return Fail(message);
    std::printf("wrote %s (%s)\n", Printable((out / (track.name + ".trk")).string()).c_str(),
                Styles()[track.style].title);
    if (track.colourError)
        std::printf("colour map quantised into 8 groups x 32 shades: mean colour error %.2f, 95th "
                    "percentile %.2f (of 441)\n",
                    *track.colourError, track.colourErrorP95.value_or(0));
    // The pictures are written after the track, so a failure here gives status 2 although the
    // track's files are already in place.
    if (o.preview && !WriteCanvas(*o.preview, PreviewOf(track)))
        return Fail("cannot write " + *o.preview);
    if (o.view && !WriteCanvas(*o.view, RenderStartView(track)))
        return Fail("cannot write " + *o.view);
    return 0;
}

int RunCheck(const std::string& path) {
    std::error_code error;
    // The error_code form does not throw: a path that does not exist simply counts as no folder
    // and goes on to CheckTrackSet.
    if (fs::is_directory(path, error))
        return Fail(path + " is a folder; give the track's .trk file");
    CheckReport report = CheckTrackSet(path);
    const std::string shown = Printable(path);
    for (const std::string& w : report.warnings)
        std::printf("warning: %s\n", w.c_str());
    for (const std::string& f : report.faults)
        std::printf("fault: %s\n", f.c_str());
    // Only faults change the status. A set with warnings alone is still reported as ok and returns
    // 0.
    if (!report.faults.empty()) {
        std::printf("%s: %zu fault(s)\n", shown.c_str(), report.faults.size());
        return 1;
    }
    std::printf("%s: ok (%zu files checked)\n", shown.c_str(), report.notes.size());
    return 0;
}

int RunRecover(const fs::path& folder) {
    std::string message;
    // Goes through PlaceOf as WriteTrack and RunDemo do, so the same argument leads to the folder
    // they write into.
    if (!RecoverFileSet(PlaceOf(folder).folder, message)) return Fail(message);
    std::printf("%s: no interrupted build left\n", Printable(folder.string()).c_str());
    return 0;
}

int RunDemo(const fs::path& out, bool enhanced) {
    TrackPlace place = PlaceOf(out);
    if (!ValidDrawer(place.drawer))
        return Fail("cannot name files in the drawer \"" + Printable(place.drawer) + "\"");
    // One thread per demo track (and one for the enhanced view's shared
    // files); each build is independent and deterministic.
    const int count = static_cast<int>(Styles().size());
    // Sized before the jobs start: each job fills only its own element and the vector never grows,
    // so no lock is needed.
    std::vector<std::vector<OutputFile>> built(count);
    std::vector<OutputFile> shared; // the enhanced view's, painted beside the tracks
    // The extra job takes the index after the last style. With four styles and the enhanced view
    // there are five jobs: 0 to 3 build tracks and 4 paints the shared files.
    const int jobs = count + (enhanced ? 1 : 0);
    ShareOut(jobs, jobs, [&](int s) {
        if (s == count) {
            shared = EnhancedSharedFiles();
            return;
        }
        // The seed is fixed at 1, so a repeated demo run builds the same tracks.
        TrackBuild track = BuildProceduralTrack(s, 1, Styles()[s].trackName);
        PutInDrawer(track, place.drawer);
        built[s] = track.Files();
        if (enhanced) AddEnhancedFiles(track, built[s]);
    });
    // Unlike WriteTrack, the demo includes the shared files whether or not the folder has them.
    // Collecting after the jobs, in style order, keeps the list independent of which thread
    // finished first.
    std::vector<OutputFile> files = SharedFiles();
    for (OutputFile& f : shared)
        files.push_back(std::move(f));
    for (std::vector<OutputFile>& track : built)
        for (OutputFile& f : track)
            files.push_back(std::move(f));
    std::string message;
    if (!WriteFileSet(place.folder, files, message)) return Fail(message);
    for (const Style& s : Styles())
        std::printf("wrote %s (%s)\n",
                    Printable((out / (std::string(s.trackName) + ".trk")).string()).c_str(),
                    s.title);
    return 0;
}

int Run(int argc, char** argv) {
    Options o;
    std::string error;
    // Usage goes to stderr with status 2 here because nothing was asked for; an explicit help
    // request prints it to stdout with status 0.
    if (argc < 2) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    if (!ParseCommandLine(argc, argv, o, error)) return Fail(error);
    if (o.version) {
        std::printf("hamscape-trackgen %s\n", HamscapeVersion);
        return 0;
    }
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // The first mode set wins: check, then recover, then demo. Options for building a track are
    // not looked at once one of these has run.
    if (o.check) return RunCheck(*o.check);
    if (o.recover) return RunRecover(*o.recover);
    if (o.demo) return RunDemo(*o.demo, !o.noEnhanced);
    if (!o.out) return Fail("say where to write the track with --out DIR (see --help)");
    // Style 0 is the default for imports only. A procedural build without a style is turned away
    // further down.
    int style = 0;
    if (o.style) {
        std::optional<int> found = FindStyle(*o.style);
        if (!found)
            return Fail("unknown style \"" + Printable(*o.style) +
                        "\" (valley, canyon, alpine or islands)");
        style = *found;
    }
    // A procedural track without a name gets the style's track name plus the seed, so seed 7 ends
    // it in "7". An import has no such default: it gets an empty name, which ValidName rejects,
    // making --name compulsory there.
    std::string name = o.name.value_or(
        o.height ? "" : std::string(Styles()[style].trackName) + std::to_string(o.seed));
    if (!ValidName(name))
        return Fail("give the track a name with --name NAME (no spaces, slashes or colons)");
    if (o.height) {
        // The values are matched to ImportOptions by position, so their order must follow the
        // struct's fields; a field added in the middle there would shift those after it. The
        // closing 1.0 is progressAfter: the progress line appears after one second.
        ImportOptions import{*o.height,     o.colour,   style,   o.seed,   name,
                             o.stretch,     o.seamless, o.water, o.window, o.metresPerStep,
                             o.heightRange, o.start,    1.0};
        std::vector<std::string> warnings;
        std::optional<TrackBuild> track = ImportTrack(import, error, &warnings);
        // Printed before the result is tested, so the warnings gathered before a failed import are
        // still seen.
        for (const std::string& w : warnings)
            std::fprintf(stderr, "hamscape-trackgen: warning: %s\n", w.c_str());
        if (!track) return Fail(error);
        return WriteTrack(*o.out, *track, o);
    }
    if (o.colour) return Fail("--colour needs --height as well");
    if (!o.style)
        return Fail("choose --style valley, canyon, alpine or islands, or import with --height "
                    "(see --help)");
    return WriteTrack(*o.out, BuildProceduralTrack(style, o.seed, name), o);
}

} // namespace

// Every failure, an exception included, ends as one line and status 2.
int main(int argc, char** argv) {
    // bad_alloc is itself a std::exception, so its handler has to come first or the general one
    // would catch it.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
