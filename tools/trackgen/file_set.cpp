// Writing a set of files all or nothing: a journal, temporary names, backups
// of the old files, and a roll-back or finish after an interruption.
#include "track_files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/whole_number.h"

namespace trackgen {

namespace fs = std::filesystem;

namespace {

// ReadJournal refuses a journal with any other first line, so after a change to this text an
// interrupted build left from before can no longer be recovered.
constexpr const char* kJournalHeader = "hamscape-trackgen journal";
constexpr const char* kWriting = "writing";   // temporaries being written; old set untouched
constexpr const char* kRenaming = "renaming"; // files being renamed; roll back
constexpr const char* kDone = "done";         // new set in place; backups to remove

// The number of the rename that shall fail, shared by every Renamer; 0 fails none, as counting
// starts at 1.
int renameFault = 0;

// Counts the renames of one WriteFileSet and applies the test faults.
struct Renamer {
    int count = 0;
    int killAt = 0;

    // Without the variable, or with a value that is no whole number, killAt stays 0 and nothing is
    // killed.
    Renamer() {
        if (const char* k = std::getenv("HAMSCAPE_TRACKGEN_KILL_AT_RENAME"))
            killAt = HostWholeNumber_Read<int>(k).Value.value_or(0);
    }

    // The count includes the journal's own renames: for one new file, 1 is the "writing" journal,
    // 2 the "renaming" journal, 3 the file and 4 the "done" journal. The kill comes before the
    // rename, so the disk is left as the earlier renames made it.
    bool operator()(const fs::path& from, const fs::path& to, std::string& message) {
        ++count;
        if (count == killAt) std::raise(SIGKILL);
        std::error_code error;
        if (count == renameFault)
            error = std::make_error_code(std::errc::permission_denied);
        else
            fs::rename(from, to, error);
        if (error) message = "cannot rename " + from.string() + ": " + error.message();
        return !error;
    }
};

fs::path Temporary(const fs::path& folder, const std::string& name) {
    return folder / (name + ".part");
}
fs::path Backup(const fs::path& folder, const std::string& name) {
    return folder / (name + ".old");
}

// Looks at a link itself, not at what it points to, so a link whose target is gone still counts as
// a file to back up.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The journal: a header line, the state, then a line for each file: "old "
// or "new " (whether the file existed when the renames began) and its name.
struct JournalEntry {
    std::string name;
    // Settled only when the state becomes "renaming"; while "writing" it is false for every file
    // and says nothing.
    bool hadOld = false;
};
struct Journal {
    std::string state;
    std::vector<JournalEntry> entries;
};

// Written under a temporary name and then renamed over the journal, so an interruption leaves
// either the former journal or the whole new one, never half of one.
bool WriteJournal(const fs::path& folder, const Journal& journal, Renamer& rename,
                  std::string& message) {
    fs::path path = folder / kJournalName, temporary = path;
    temporary += ".part";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << kJournalHeader << '\n' << journal.state << '\n';
        for (const JournalEntry& entry : journal.entries)
            stream << (entry.hadOld ? "old " : "new ") << entry.name << '\n';
        // Taken before close(), which may change errno.
        const int opened = stream ? 0 : errno; // why the folder took no new file
        // Closing flushes what is still buffered, so only the test after it can tell that the disk
        // took everything.
        stream.close();
        if (!stream) {
            message = "cannot write in " + folder.string() + ": " +
                      (opened ? std::strerror(opened) : "the disk may be full");
            return false;
        }
    }
    return rename(temporary, path, message);
}

// A journal name must stay inside the folder.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    // Compares whole path parts: "a/../b" is refused, "a..b" is not.
    for (const fs::path& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

// Splits the text into whole lines, then checks the header, the state and each name. A journal
// that cannot be opened reads as empty and is refused like a foreign one, so nothing is renamed or
// removed on its word.
std::optional<Journal> ReadJournal(const fs::path& path, std::string& message) {
    std::ifstream stream(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(stream), {});
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break; // a cut-off last line is not used
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines[0] != kJournalHeader ||
        (lines[1] != kWriting && lines[1] != kRenaming && lines[1] != kDone)) {
        message = path.string() + " is not a journal this builder wrote; remove it by hand";
        return std::nullopt;
    }
    Journal journal{lines[1], {}};
    for (std::size_t i = 2; i < lines.size(); i++) {
        const std::string& line = lines[i];
        bool old = line.starts_with("old "), known = old || line.starts_with("new ");
        // The test of known must come first: it ensures the line has the 4 characters that substr
        // skips. "old a.trk" gives the name "a.trk" with hadOld true.
        if (!known || !SafeName(line.substr(4))) {
            message = path.string() + " holds a line that names no file inside its folder; "
                                      "remove it by hand";
            return std::nullopt;
        }
        journal.entries.push_back({line.substr(4), old});
    }
    return journal;
}

// A file that is already gone is no error, which lets an interrupted clean-up be run again.
bool Remove(const fs::path& path, std::string& message) {
    std::error_code error;
    fs::remove(path, error);
    if (error) message = "cannot remove " + path.string() + ": " + error.message();
    return !error;
}

// Back to the old set. Every step can be repeated, so an interrupted roll-
// back is finished by the next one.
bool RollBack(const fs::path& folder, const Journal& journal, Renamer& rename,
              std::string& message) {
    bool ok = true;
    // Undoes the files in the reverse of the order they were renamed in. A failed step does not
    // stop the others: each call stands before "&& ok", so it runs anyway.
    for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
        fs::path target = folder / entry->name, temporary = Temporary(folder, entry->name),
                 backup = Backup(folder, entry->name);
        // While "writing" no target has been touched and hadOld is still false throughout, so
        // without this test the old files would be removed as if they were new.
        if (journal.state == kRenaming) {
            // A backup proves that the old file was moved away; renaming it back also replaces a
            // new file already at the target.
            if (Exists(backup))
                ok = rename(backup, target, message) && ok;
            else if (!entry->hadOld)
                ok = Remove(target, message) && ok; // the new file, or nothing
            // else the old file never moved, or is back already
        }
        ok = Remove(temporary, message) && ok;
    }
    fs::path journalPart = folder / kJournalName;
    journalPart += ".part";
    // The journal goes last, and only if every step worked; otherwise it stays for the next run to
    // try again.
    return ok && Remove(journalPart, message) && Remove(folder / kJournalName, message);
}

// Goes forward instead of back: the new files stay and only the backups go. The journal is removed
// after them, so a failure leaves it to name what remains.
bool Finish(const fs::path& folder, const Journal& journal, std::string& message) {
    bool ok = true;
    for (const JournalEntry& entry : journal.entries)
        ok = Remove(Backup(folder, entry.name), message) && ok;
    return ok && Remove(folder / kJournalName, message);
}

} // namespace

void SetRenameFault(int rename) {
    // Stays in force for later file sets until it is set to 0.
    renameFault = rename;
}

bool RecoverFileSet(const fs::path& folder, std::string& message) {
    fs::path path = folder / kJournalName, temporary = path;
    temporary += ".part";
    // A clean folder needs nothing, and may be read-only.
    if (Exists(temporary) && !Remove(temporary, message)) return false;
    // No journal means no file set was under way.
    if (!Exists(path)) return true;
    std::optional<Journal> journal = ReadJournal(path, message);
    if (!journal) return false;
    Renamer rename;
    // Only "done" says that every new file is in place; in either other state the old set is the
    // complete one.
    bool ok = journal->state == kDone ? Finish(folder, *journal, message)
                                      : RollBack(folder, *journal, rename, message);
    if (!ok)
        message = "cannot recover the interrupted build in " + folder.string() + ": " + message;
    return ok;
}

bool WriteFileSet(const fs::path& folder, const std::vector<OutputFile>& files,
                  std::string& message) {
    // Must come first: the journal of an interrupted build would otherwise be replaced, and with
    // it the record of which backups to restore.
    if (!RecoverFileSet(folder, message)) return false;
    // The same file may come from several tracks (shared sprites): write it
    // once.
    std::vector<const OutputFile*> unique;
    for (const OutputFile& file : files) {
        auto same = std::find_if(unique.begin(), unique.end(),
                                 [&](const OutputFile* u) { return u->name == file.name; });
        if (same == unique.end()) {
            // The journal holds one name a line, so a line break in a name would make it
            // unreadable.
            if (!SafeName(file.name) || file.name.find('\n') != std::string::npos) {
                message = "cannot write a file named \"" + file.name + "\"";
                return false;
            }
            // Points into files, which the caller keeps alive for the whole call.
            unique.push_back(&file);
        } else if ((*same)->bytes != file.bytes) {
            message = "two different files would be written as " + file.name;
            return false;
        }
    }
    // Folders are made before the journal is written, so a failure here has no files to undo;
    // folders already made stay.
    Journal journal{kWriting, {}};
    for (const OutputFile* file : unique) {
        journal.entries.push_back({file->name, false});
        std::error_code error;
        fs::path parent = (folder / file->name).parent_path();
        fs::create_directories(parent, error);
        if (error) {
            message = "cannot create folder " + parent.string() + ": " + error.message();
            return false;
        }
    }
    Renamer rename;
    // Takes the messages of the roll-back, so the caller sees the fault that caused it.
    std::string ignored;
    // The state given tells RollBack how far the build came, and may differ from the one last set
    // in journal.
    auto fail = [&](const std::string& state) {
        journal.state = state;
        RollBack(folder, journal, rename, ignored);
        return false;
    };
    // On disk before the first temporary, so that a later run knows the names of those to remove.
    if (!WriteJournal(folder, journal, rename, message)) return fail(kWriting);
    for (const OutputFile* file : unique) {
        fs::path temporary = Temporary(folder, file->name);
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(file->bytes.data()),
                     static_cast<std::streamsize>(file->bytes.size()));
        stream.close();
        if (!stream) {
            message = "cannot write " + temporary.string() + " (disk full?)";
            return fail(kWriting);
        }
    }
    // A copy, so that journal still says "writing" if the new state cannot be stored.
    Journal renaming = journal;
    renaming.state = kRenaming;
    // Must be asked before any rename: once an old file has moved to its backup, its target would
    // look as if it had never been there.
    for (JournalEntry& entry : renaming.entries)
        entry.hadOld = Exists(folder / entry.name);
    if (!WriteJournal(folder, renaming, rename, message)) return fail(kWriting);
    journal = renaming;
    for (const OutputFile* file : unique) {
        fs::path target = folder / file->name;
        // The old file steps aside before the new one takes its name. Between the two renames the
        // target is missing, and the "renaming" journal with the backup is what brings it back.
        if (Exists(target) && !rename(target, Backup(folder, file->name), message))
            return fail(kRenaming);
        if (!rename(Temporary(folder, file->name), target, message)) return fail(kRenaming);
    }
    journal.state = kDone;
    // This rename decides the outcome: interrupted before it, the next run restores the old set;
    // after it, the new set stays. If it fails, the state passed is "renaming", since the targets
    // have been changed.
    if (!WriteJournal(folder, journal, rename, message)) return fail(kRenaming);
    Finish(folder, journal, ignored); // what is left is finished by the next run
    return true;
}

} // namespace trackgen
