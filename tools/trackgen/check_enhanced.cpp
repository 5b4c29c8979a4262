// The enhanced view's files, read with the engine's own file layer and
// parsed by its own loader's parsers (enhanced/assets.h).
#include "check_enhanced.h"

#include "track_files.h"

#include "enhanced/assets.h"
#include "system/system.h"
#include "track/track.h"

#include <optional>

namespace trackgen {

namespace {

// The engine's loader hands over a block that has to go back through Free, so the bytes, and the
// size read from the block, are copied out before that. A null block becomes nullopt, which the
// callers take as a missing file.
std::optional<Bytes> Load(const std::string& name) {
    UBYTE* block = LoadFile(name.c_str(), 0);
    if (!block) return std::nullopt;
    Bytes bytes(block, block + BlockSize(block));
    Free(block);
    return bytes;
}

// Keeps references to the caller's sprites and report, so it must not outlive them;
// CheckEnhancedFiles uses it as a temporary within one call.
class EnhancedChecker {
  public:
    EnhancedChecker(const std::string& base, const std::vector<DesignedSprite>& sprites,
                    CheckReport& report)
        : base_(base), sprites_(sprites), report_(report) {}

    // The car is checked first because it does not depend on the look file: both early returns
    // below would otherwise leave it unchecked.
    void Run() {
        CheckCar();
        const std::string lookName = base_ + EnhancedLookExtension;
        const std::string shown = Printable(lookName);
        std::optional<Bytes> bytes = Load(lookName);
        if (!bytes) {
            report_.warnings.push_back(shown +
                                       " is missing: the enhanced view draws the designed sky "
                                       "and sprites and takes its haze from the sky picture");
            return;
        }
        EnhancedLookFile look;
        // The parser returns null on success and the reason otherwise, so look may be used only
        // past this test.
        if (const char* why = EnhancedAssets_ParseLook(bytes->data(), ULONG(bytes->size()), look)) {
            report_.faults.push_back(shown + " is damaged (" + why + ")");
            return;
        }
        report_.notes.push_back(shown + ": " + std::to_string(bytes->size()) + " bytes");
        // A container that cannot be loaded is passed over here. The sizes are compared first, so
        // the hash is worked out only when they agree.
        const std::optional<Bytes> trk = Load(base_ + ".trk");
        if (trk && (trk->size() != look.TrackSize ||
                    ContentHash(trk->data(), trk->size()) != look.TrackHash))
            report_.warnings.push_back(shown + " does not belong with " +
                                       Printable(base_ + ".trk") +
                                       ": it was built with another container (the enhanced view "
                                       "may show another build's colours)");
        CheckPicture(shown, look.Sky, EnhancedSkyWidth, EnhancedSkyHeight, 1, "the 4 x sky");
        for (const EnhancedFileEntry& entry : look.Sprites) {
            // The key is a field of 8 bytes with no terminator to rely on, so the string is built
            // from both ends and matches a designed key only when all 8 bytes agree.
            const std::string key(entry.Key, entry.Key + 8);
            const DesignedSprite* designed = nullptr;
            // The loop runs on after a match, so of two definitions with the same key the later
            // one gives the size.
            for (const DesignedSprite& s : sprites_)
                if (s.key == key) designed = &s;
            if (!designed) {
                report_.warnings.push_back(shown + " names sprite " + Printable(key) +
                                           ", which the object text does not define");
                // Without a designed sprite there is no size to hold the picture to, so its file
                // is not opened.
                continue;
            }
            // The size wanted follows from the object text, not from the look file: at a scale of
            // 4 a sprite of 32 x 20 texels needs a picture of 128 x 80.
            CheckPicture(shown, entry, designed->width * EnhancedPictureScale,
                         designed->height * EnhancedPictureScale, 1,
                         "the 4 x sprite " + Printable(key));
        }
    }

  private:
    // A picture file: present, well-formed and of the size wanted; with an
    // entry's size and hash, the one built with the look file.
    bool CheckFile(const std::string& name, LONG width, LONG height, LONG frames,
                   const std::string& what, bool missingIsFault) {
        const std::string shown = Printable(name);
        std::optional<Bytes> bytes = Load(name);
        // Only absence is graded by missingIsFault; a file that is there but damaged or of the
        // wrong size is a fault for the car too.
        if (!bytes) {
            (missingIsFault ? report_.faults : report_.warnings)
                .push_back(shown + " is missing (" + what + ")" +
                           (missingIsFault ? "" : ": the enhanced view draws the designed one"));
            return false;
        }
        EnhancedPicture picture;
        if (const char* why =
                EnhancedAssets_ParsePicture(bytes->data(), ULONG(bytes->size()), picture)) {
            report_.faults.push_back(shown + " is damaged (" + why + "), " + what);
            return false;
        }
        if (picture.Width != width || picture.Height != height || picture.Frames != frames) {
            report_.faults.push_back(shown + " holds " + std::to_string(picture.Frames) +
                                     " frame(s) of " + std::to_string(picture.Width) + " x " +
                                     std::to_string(picture.Height) + ", " + what + " needs " +
                                     std::to_string(frames) + " of " + std::to_string(width) +
                                     " x " + std::to_string(height));
            return false;
        }
        report_.notes.push_back(shown + ": " + std::to_string(bytes->size()) + " bytes");
        // Set only on the way to returning true, so after a failure these still describe an
        // earlier file.
        lastSize_ = bytes->size();
        lastHash_ = ContentHash(bytes->data(), bytes->size());
        return true;
    }

    void CheckPicture(const std::string& look, const EnhancedFileEntry& entry, LONG width,
                      LONG height, LONG frames, const std::string& what) {
        // The && matters: lastSize_ and lastHash_ belong to this entry only once CheckFile has
        // succeeded. A file that is sound but differs from the entry gives a warning, not a fault.
        if (CheckFile(entry.Name, width, height, frames, what + " named by " + look, true) &&
            (lastSize_ != entry.Size || lastHash_ != entry.Hash))
            report_.warnings.push_back(Printable(entry.Name) + " does not belong with " + look +
                                       ": it is not the file that was built with it (the enhanced "
                                       "view shows it as it is)");
    }

    void CheckCar() {
        // At a scale of 4 this asks for 19 frames of 512 x 256. No look file entry is compared
        // with the car, so the result is not needed.
        CheckFile(EnhancedCarName, 128 * EnhancedPictureScale, 64 * EnhancedPictureScale, 19,
                  "the car's 19 frames at 4 x", false);
    }

    std::string base_;
    const std::vector<DesignedSprite>& sprites_;
    CheckReport& report_;
    // Size and hash of the last picture that passed CheckFile, left for CheckPicture to compare.
    std::size_t lastSize_ = 0;
    std::uint64_t lastHash_ = 0;
};

} // namespace

void CheckEnhancedFiles(const std::string& base, const std::vector<DesignedSprite>& sprites,
                        CheckReport& report) {
    EnhancedChecker(base, sprites, report).Run();
}

} // namespace trackgen
