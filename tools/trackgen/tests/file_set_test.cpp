// Replacing a track set whole: a rebuild that fails at any rename, or is
// killed at any rename, leaves the old set or the new one, and the checker
// tells files of two builds apart by the container's manifest.
#include "builder.h"
#include "check.h"
#include "shared_files.h"
#include "test_support.h"

#include "amiga/fault.h"
#include "engine/load_steps.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace trackgen {
namespace {

using Contents = std::map<std::string, Bytes>;
using testing::FolderContents;
using testing::ScratchFolder;

std::vector<OutputFile> SetOf(const std::vector<TrackBuild>& tracks) {
    // The shared files go in once, however many tracks the set holds.
    std::vector<OutputFile> files = SharedFiles();
    for (const TrackBuild& track : tracks)
        for (OutputFile& f : track.Files())
            files.push_back(std::move(f));
    return files;
}

// Names of the files that differ between two folder contents.
std::string Differences(const Contents& got, const Contents& want) {
    // A bare name is a file that is extra or has other bytes, a name after a minus is one that is
    // missing: A and B against a wanted A and C gives " B -C". Equal contents give an empty text.
    std::string text;
    for (const auto& [name, bytes] : got)
        if (!want.count(name) || want.at(name) != bytes) text += " " + name;
    for (const auto& [name, bytes] : want)
        if (!got.count(name)) text += " -" + name;
    return text;
}

// Makes rename 1 fail, then rename 2 and so on, until a write gets through with no fault met. Each
// failed write must leave the folder as it was, which also gives the next round the same starting
// point.
TEST(FileSet, FailingAtEveryRenameLeavesTheOldSet) {
    ScratchFolder folder("set-fail");
    // Old: a canyon track named Valley; new: a valley track of that name
    // (every file changes, the sprites differ) and a second track.
    std::vector<OutputFile> oldSet = SetOf({BuildProceduralTrack(1, 7, "Valley")});
    std::vector<OutputFile> newSet =
        SetOf({BuildProceduralTrack(0, 8, "Valley"), BuildProceduralTrack(3, 8, "Coast")});
    std::string message;
    ASSERT_TRUE(WriteFileSet(folder.Path(), oldSet, message)) << message;
    const Contents before = FolderContents(folder.Path());
    int failed = 0;
    for (int rename = 1;; rename++) {
        SetRenameFault(rename);
        bool written = WriteFileSet(folder.Path(), newSet, message);
        // The fault is state inside this process, so it is cleared at once; left set, it could hit
        // a later write.
        SetRenameFault(0);
        Contents after = FolderContents(folder.Path());
        // A write that succeeds has fewer renames than the number asked for, so all of its rename
        // points have been tried.
        if (written) {
            EXPECT_GT(after.size(), before.size()) << "the new set is in place";
            for (const OutputFile& f : newSet)
                EXPECT_EQ(after.at(f.name), f.bytes) << f.name;
            break;
        }
        failed++;
        EXPECT_NE(message.find("cannot rename"), std::string::npos) << message;
        // The whole folder is compared, so a temporary, a backup or a journal left behind by the
        // failed write counts as a difference as well.
        EXPECT_TRUE(after == before)
            << "rename " << rename << " left" << Differences(after, before);
        // Stops the loop if the write goes on failing whatever the number is.
        ASSERT_LT(rename, 200) << "the set was never written";
    }
    std::printf("rename points failed: %d\n", failed);
    // Every new file takes a rename into place and moving the old files aside takes more, so a
    // smaller count would mean that some renames bypass the fault.
    EXPECT_GT(failed, static_cast<int>(newSet.size()));
    CheckReport report = CheckTrackSet(folder.Path() / "Valley.trk");
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(report.faults.empty()) << report.faults.front();
}

// What the engine's loader makes of each track in a folder: "" when it
// loads, else its reason.
std::vector<std::string> EngineVerdicts(const std::filesystem::path& folder) {
    std::vector<std::string> verdicts;
    InFolder here(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".trk") continue;
        std::string file = entry.path().filename().string();
        std::vector<char> name(file.begin(), file.end());
        name.push_back(0);
        HostFault_Clear();
        verdicts.push_back(
            LoadTrack(name.data(), EngineLoadSteps) ? "" : file + ": " + HostFault_Text());
    }
    FreeTrack(EngineLoadSteps);
    return verdicts;
}

// A build killed at each of its renames, of the demo set and of a single
// track over an older one: the engine refuses every track of the folder
// until the next run or --recover restores one whole set, which it loads.
TEST(FileSet, KillAtEveryRenameLeavesNoMixedSetForTheEngineAndOneWholeSetAfterRecovery) {
    struct Case {
        const char* what;
        const char* build;
        int leastKills; // renames in the build
    };
    // The demo with the designed files only, to keep a run per rename short;
    // the single build writes the enhanced view's files too, and kills among
    // them.
    const Case cases[] = {
        {"demo", "--no-enhanced-files --demo ", 40},
        {"single build", "--style valley --seed 8 --name Valley --out ", 6},
    };
    for (const Case& c : cases) {
        ScratchFolder oldFolder("set-kill-old"), newFolder("set-kill-new"), folder("set-kill");
        const std::string dir = folder.Path().string();
        std::string output;
        // What the folder must hold afterwards: the old set or the new one.
        ASSERT_EQ(testing::RunTrackgen(
                      "--no-enhanced-files --style canyon --seed 7 --name Valley --out " +
                          oldFolder.Path().string(),
                      output),
                  0)
            << output;
        std::filesystem::copy(oldFolder.Path(), newFolder.Path(),
                              std::filesystem::copy_options::recursive);
        ASSERT_EQ(testing::RunTrackgen(c.build + newFolder.Path().string(), output), 0) << output;
        const Contents oldSet = FolderContents(oldFolder.Path()),
                       newSet = FolderContents(newFolder.Path());
        int killed = 0, rolledBack = 0, refused = 0;
        for (int rename = 1;; rename++) {
            std::filesystem::remove_all(folder.Path());
            std::filesystem::copy(oldFolder.Path(), folder.Path(),
                                  std::filesystem::copy_options::recursive);
            int status =
                testing::RunTrackgen(c.build + dir, output,
                                     "HAMSCAPE_TRACKGEN_KILL_AT_RENAME=" + std::to_string(rename));
            if (status == 0) {
                Contents after = FolderContents(folder.Path());
                EXPECT_TRUE(after == newSet) << c.what << Differences(after, newSet);
                for (const std::string& verdict : EngineVerdicts(folder.Path()))
                    EXPECT_EQ(verdict, "") << c.what;
                break;
            }
            ASSERT_EQ(status, 128 + 9) << c.what << " rename " << rename << ": " << output;
            killed++;
            // The files of the sets, without temporaries, backups and journal.
            Contents between = FolderContents(folder.Path());
            std::erase_if(between, [](const auto& entry) {
                const std::string& name = entry.first;
                return name.starts_with(kJournalName) || name.ends_with(".part") ||
                       name.ends_with(".old");
            });
            bool whole = between == oldSet || between == newSet;
            // Until the next run the folder may mix the sets; the checker
            // says so, and the engine draws none of it.
            int checked = testing::RunTrackgen("--check " + dir + "/Valley.trk", output);
            if (!whole) {
                EXPECT_EQ(checked, 1) << c.what << " rename " << rename << " mixed: " << output;
            }
            // A kill before the first journal is written leaves the old set.
            const bool journal = std::filesystem::exists(folder.Path() / kJournalName);
            const std::string recover = "; run hamscape-trackgen --recover " +
                                        std::filesystem::canonical(folder.Path()).string();
            for (const std::string& verdict : EngineVerdicts(folder.Path())) {
                if (journal) {
                    refused++;
                    EXPECT_TRUE(verdict.ends_with(recover))
                        << c.what << " rename " << rename << " loaded or said: \"" << verdict
                        << '"';
                } else {
                    EXPECT_TRUE(whole && verdict.empty())
                        << c.what << " rename " << rename << " without a journal: " << verdict;
                }
            }
            ASSERT_EQ(testing::RunTrackgen("--recover " + dir, output), 0) << output;
            Contents after = FolderContents(folder.Path());
            // Every kill comes before a rename, the last one before the
            // journal says "done": the next run rolls back.
            if (after == oldSet)
                rolledBack++;
            else
                ADD_FAILURE() << c.what << " rename " << rename
                              << " left a mixed folder:" << Differences(after, oldSet);
            for (const std::string& verdict : EngineVerdicts(folder.Path()))
                EXPECT_EQ(verdict, "") << c.what << " rename " << rename << " recovered";
            ASSERT_LT(rename, 200) << c.what << " never finished";
        }
        std::printf("%s: rename points killed: %d, engine loads refused: %d\n", c.what, killed,
                    refused);
        EXPECT_GE(killed, c.leastKills) << c.what;
        EXPECT_GT(refused, 0) << c.what;
        EXPECT_EQ(rolledBack, killed) << c.what;
    }
}

TEST(FileSet, ARollBackKilledAtAnyRenameIsFinishedByTheNextRun) {
    ScratchFolder folder("set-kill-twice"), saved("set-kill-twice-old");
    const std::string dir = folder.Path().string();
    const std::string build = "--style valley --seed 8 --name Valley --out " + dir;
    std::string output;
    ASSERT_EQ(testing::RunTrackgen("--style canyon --seed 7 --name Valley --out " + dir, output),
              0);
    const Contents oldSet = FolderContents(folder.Path());
    std::filesystem::copy(folder.Path(), saved.Path(), std::filesystem::copy_options::recursive);
    // The build's last rename: killed there, every old file has been moved
    // aside, so the roll-back has the most to restore.
    int last = 1;
    while (testing::RunTrackgen(build, output,
                                "HAMSCAPE_TRACKGEN_KILL_AT_RENAME=" + std::to_string(last + 1)) ==
           128 + 9) {
        ASSERT_EQ(testing::RunTrackgen("--recover " + dir, output), 0) << output;
        ASSERT_LT(++last, 100);
    }
    std::filesystem::remove_all(folder.Path());
    std::filesystem::copy(saved.Path(), folder.Path(), std::filesystem::copy_options::recursive);
    for (int rename = 1;; rename++) {
        ASSERT_EQ(testing::RunTrackgen(build, output,
                                       "HAMSCAPE_TRACKGEN_KILL_AT_RENAME=" + std::to_string(last)),
                  128 + 9);
        int status =
            testing::RunTrackgen("--recover " + dir, output,
                                 "HAMSCAPE_TRACKGEN_KILL_AT_RENAME=" + std::to_string(rename));
        if (status == 0) {
            // .alt, .tex, .obs, the sky, the look file, the 4 x sky, .trk
            // and the gates were restored, one rename each.
            EXPECT_EQ(rename, 9);
            break;
        }
        ASSERT_EQ(status, 128 + 9) << output;
        ASSERT_EQ(testing::RunTrackgen("--recover " + dir, output), 0) << output;
        Contents after = FolderContents(folder.Path());
        EXPECT_TRUE(after == oldSet)
            << "recovery killed at rename " << rename << ":" << Differences(after, oldSet);
        ASSERT_LT(rename, 100);
    }
    Contents after = FolderContents(folder.Path());
    EXPECT_TRUE(after == oldSet) << Differences(after, oldSet);
}

TEST(FileSet, AJournalMarkedDoneIsFinished) {
    // A kill after the journal said "done" leaves backups; the next run
    // removes them and keeps the new files.
    ScratchFolder folder("set-done");
    // The new file is filled with ones and its backup with twos, so the comparison at the end
    // shows which of them was kept.
    testing::WriteBytes(folder.Path() / "A.alt", Bytes(3, 1));
    testing::WriteBytes(folder.Path() / "A.alt.old", Bytes(3, 2));
    // The journal is written out by hand, which ties this test to its format: a heading, the
    // state, then a line for the file that has a backup. A change of format has to be made here
    // too.
    const std::string journal = "hamscape-trackgen journal\ndone\nold A.alt\n";
    testing::WriteBytes(folder.Path() / kJournalName, Bytes(journal.begin(), journal.end()));
    std::string message;
    ASSERT_TRUE(RecoverFileSet(folder.Path(), message)) << message;
    // Comparing the whole folder also demands that the backup and the journal are gone.
    EXPECT_EQ(FolderContents(folder.Path()), (Contents{{"A.alt", Bytes(3, 1)}}));
}

TEST(FileSet, ARunAfterAKillRollsBackBeforeItBuilds) {
    ScratchFolder folder("set-kill-rebuild");
    const std::string dir = folder.Path().string();
    std::string output;
    ASSERT_EQ(testing::RunTrackgen("--style canyon --seed 7 --name Valley --out " + dir, output),
              0);
    ASSERT_EQ(testing::RunTrackgen("--style valley --seed 8 --name Valley --out " + dir, output,
                                   "HAMSCAPE_TRACKGEN_KILL_AT_RENAME=7"),
              128 + 9);
    // Shows that the kill left work undone; without a journal the next run would have nothing to
    // roll back.
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / kJournalName));
    // A build of another track into the folder first restores the old set.
    ASSERT_EQ(testing::RunTrackgen("--style alpine --seed 3 --name Peak --out " + dir, output), 0)
        << output;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / kJournalName));
    // Valley must be whole again after the roll-back, and Peak must have been built by the same
    // run.
    for (const char* track : {"Valley.trk", "Peak.trk"}) {
        CheckReport report = CheckTrackSet(folder.Path() / track);
        EXPECT_TRUE(report.faults.empty()) << track << ": " << report.faults.front();
    }
}

// A folder the builder cannot write in: a read-only mount (for root, whom
// permissions do not stop), else a folder without write permission.
TEST(FileSet, AReadOnlyFolderIsNamedAndACleanOneNeedsNoRecovery) {
    ScratchFolder folder("set-read-only");
    const std::string dir = folder.Path().string();
    const bool mounted =
        std::system(("mount -t tmpfs -o ro tmpfs '" + dir + "' 2>/dev/null").c_str()) == 0;
    if (!mounted)
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    std::string output;
    const int built =
        testing::RunTrackgen("--style canyon --seed 7 --name Valley --out " + dir, output);
    std::string recoverOutput;
    const int recovered = testing::RunTrackgen("--recover " + dir, recoverOutput);
    if (mounted)
        std::system(("umount '" + dir + "'").c_str());
    else
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    EXPECT_EQ(built, 2);
    const std::string reason = mounted ? "Read-only file system" : "Permission denied";
    // One line naming what could not be made, and why.
    EXPECT_TRUE(output.starts_with("hamscape-trackgen: cannot ") &&
                output.ends_with(": " + reason + "\n") && output.find('\n') == output.size() - 1)
        << output;
    EXPECT_EQ(output.find(".part"), std::string::npos) << output;
    EXPECT_EQ(recovered, 0) << recoverOutput;
    EXPECT_EQ(recoverOutput, dir + ": no interrupted build left\n");
}

// The two builds share style and name and differ only in the seed, so a swapped file has the right
// name and only its content gives it away.
TEST(FileSet, CheckerFindsFilesOfAnotherBuild) {
    ScratchFolder folder("set-mixed"), other("set-mixed-other");
    std::string message;
    ASSERT_TRUE(
        WriteFileSet(folder.Path(), SetOf({BuildProceduralTrack(0, 7, "Valley")}), message));
    ASSERT_TRUE(WriteFileSet(other.Path(), SetOf({BuildProceduralTrack(0, 8, "Valley")}), message));
    for (const char* name : {"Valley.alt", "Valley.tex", "Valley.obs", "Skies/Valley.lcc"}) {
        // A new copy for each name keeps a single foreign file in the folder, so exactly one fault
        // is due.
        ScratchFolder mixed("set-mixed-copy");
        std::filesystem::copy(folder.Path(), mixed.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(other.Path() / name, mixed.Path() / name,
                                   std::filesystem::copy_options::overwrite_existing);
        CheckReport report = CheckTrackSet(mixed.Path() / "Valley.trk");
        // Stops here when the count is wrong, because the next check reads the first entry.
        ASSERT_EQ(report.faults.size(), 1u) << name;
        EXPECT_EQ(report.faults[0], std::string(name) +
                                        " does not belong with Valley.trk: it is not the file "
                                        "that was built with it (another build's, or changed "
                                        "since)");
    }
}

TEST(FileSet, ManifestReadsBackAndRefusesWhatRunsPastItsEnd) {
    // The second member has no bytes and a name of 19 characters against 5, so the entries differ
    // in length and a size of zero is covered.
    std::vector<OutputFile> members = {{"A.alt", Bytes(5, 1)}, {"Skies/Long Name.lcc", {}}};
    // "Sky.lcc" and its terminator fill the 8 bytes of the sky lump. With 8 bytes of header on the
    // container and on each lump, the manifest starts at 8 + 16 + 40 = 64.
    Bytes trk = MakeContainer("Sky.lcc", {}, members);
    // "VTrk" + length, "SkyM" of 8, "SpPt" of 32, then the manifest.
    const std::uint8_t* lump = trk.data() + 8 + 16 + 40;
    ASSERT_EQ(ReadBE32(lump), kManifestId);
    std::uint32_t length = ReadBE32(lump + 4);
    std::vector<ManifestEntry> entries;
    ASSERT_TRUE(ParseManifest(lump + 8, length, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A.alt");
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_EQ(entries[0].hash, ContentHash(members[0].bytes.data(), 5));
    EXPECT_EQ(entries[1].name, "Skies/Long Name.lcc");
    // The length stays a multiple of four although the names, 5 and 19 characters long, are not.
    EXPECT_EQ(length % 4, 0u);
    // The bytes beyond the cut are still in the buffer, so the parser can refuse only by minding
    // the length it is given. Steps of 3 try cuts on and off a four-byte boundary, and zero is
    // among them.
    for (std::uint32_t cut = 0; cut < length; cut += 3)
        EXPECT_FALSE(ParseManifest(lump + 8, cut, entries)) << "cut at " << cut;
}

} // namespace
} // namespace trackgen
