// Object text writing, and a reader that follows the engine's parse step by
// step (word splitting, prefix keywords, 8-byte name keys, where a cut-off
// block resumes) while noting everything the engine would get wrong.
#include "objects_text.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace trackgen {

std::string WriteObjectText(std::span<const SpriteDef> sprites,
                            std::span<const ObjectDef> objects) {
    std::string text;
    auto line = [&text](const std::string& keyword, const std::string& value) {
        text += keyword;
        text += ' ';
        text += value;
        text += '\n';
    };
    for (const SpriteDef& s : sprites) {
        line("DefSprite", s.name);
        line("FileName", s.fileName);
        line("Width", std::to_string(s.width));
        line("Height", std::to_string(s.height));
        line("Frames", std::to_string(s.frames));
        text += "End\n";
    }
    for (const ObjectDef& o : objects) {
        line("DefObject", o.name);
        if (o.priority != 0) line("Priority", std::to_string(o.priority));
        if (o.hue != 0 || o.saturation != 256) {
            line("Hue", std::to_string(o.hue));
            line("Saturation", std::to_string(o.saturation));
        }
        line("Sprite", o.sprite);
        line("Width", std::to_string(o.width));
        line("Height", std::to_string(o.height));
        line("Length", std::to_string(o.length));
        line("XPos", std::to_string(o.x));
        line("YPos", std::to_string(o.y));
        text += "End\n";
    }
    text += "End\n";
    return text;
}

namespace {

using Position = std::optional<std::size_t>;

bool IsSeparator(std::uint8_t c) {
    return c == ' ' || c == '\n' || c == '=' || c == '\t';
}
bool IsWhite(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class Reader {
  public:
    Reader(std::span<const std::uint8_t> text, ParsedText& out,
           bool (*fileLoads)(const std::string&, void*), void* context)
        : text_(text), out_(out), fileLoads_(fileLoads), context_(context) {
        end_ = text.size();
        for (std::size_t i = 0; i < text.size(); i++)
            if (text[i] == 0) {
                end_ = i;
                break;
            }
    }

    void Parse() {
        if (end_ == 0) return;
        if (IsSeparator(text_[0]))
            out_.faults.push_back(
                "the object text begins with a separator, so its first word is lost");
        Position current = 0;
        while (current) {
            Position next = NextWord(*current);
            if (Matches("DefSprite", *current)) {
                if (!next) {
                    out_.faults.push_back("the object text ends after \"DefSprite\"");
                    return;
                }
                current = DefSprite(*next);
            } else if (Matches("DefObject", *current)) {
                if (!next) {
                    out_.faults.push_back("the object text ends after \"DefObject\"");
                    return;
                }
                current = DefObject(*next);
            } else if (Matches("End", *current)) {
                return;
            } else {
                out_.faults.push_back("Unknown DefType: " + Word(*current));
                current = next ? NextWord(*next) : Position{};
            }
        }
    }

  private:
    std::uint8_t At(std::size_t i) const { return i < end_ ? text_[i] : 0; }

    Position NextWord(std::size_t p) const {
        while (p < end_ && !IsSeparator(text_[p]))
            p++;
        if (p >= end_) return {};
        while (p < end_ && IsSeparator(text_[p]))
            p++;
        if (p >= end_) return {};
        return p;
    }

    bool Matches(const char* keyword, std::size_t p) const {
        for (std::size_t i = 0;; i++) {
            std::uint8_t a = static_cast<std::uint8_t>(keyword[i]) & ~0x20, b = At(p + i) & ~0x20;
            if (a == b) {
                if (a == 0) return true;
                continue;
            }
            return a == 0 || b == 0;
        }
    }

    std::string Word(std::size_t p) const {
        std::string word;
        while (p < end_ && !IsSeparator(text_[p]))
            word += static_cast<char>(text_[p++]);
        return word;
    }

    void Key(std::size_t p, std::uint8_t key[8]) const {
        for (int i = 0; i < 8; i++)
            key[i] = At(p + i);
    }

    long Number(std::size_t p, const char* what) {
        while (p < end_ && IsWhite(text_[p]))
            p++;
        bool negative = false;
        if (p < end_ && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        if (p >= end_ || text_[p] < '0' || text_[p] > '9') {
            out_.faults.push_back(std::string("\"") + what +
                                  "\" has a value that is not a number: " + Word(p));
            return 0;
        }
        long value = 0;
        while (p < end_ && text_[p] >= '0' && text_[p] <= '9' && value < 100000000)
            value = value * 10 + (text_[p++] - '0');
        return negative ? -value : value;
    }

    std::string FileName(std::size_t p) const {
        std::string name;
        while (p < end_ && !IsWhite(text_[p]) && name.size() < 107)
            name += static_cast<char>(text_[p++]);
        return name;
    }

    std::string KeyText(const std::uint8_t key[8]) const {
        std::string s;
        for (int i = 0; i < 8; i++)
            s += (key[i] >= 32 && key[i] < 127) ? static_cast<char>(key[i]) : '.';
        return s;
    }

    void CheckName(std::size_t p, const char* what) {
        std::string word = Word(p);
        if (word.size() != 8)
            out_.warnings.push_back(
                std::string(what) + " name \"" + word +
                "\" is not 8 characters long; its key takes the bytes after it (\"" +
                [&] {
                    std::uint8_t k[8];
                    Key(p, k);
                    return KeyText(k);
                }() +
                "\")");
    }

    Position DefSprite(std::size_t name) {
        ParsedSprite sprite{};
        Key(name, sprite.key);
        CheckName(name, "sprite");
        Position keyword = NextWord(name);
        if (!keyword) {
            out_.faults.push_back("sprite " + KeyText(sprite.key) +
                                  ": the text ends inside its block");
            return {};
        }
        for (;;) {
            Position value = NextWord(*keyword);
            if (!value && !Matches("End", *keyword)) {
                out_.faults.push_back("sprite " + KeyText(sprite.key) +
                                      ": the text ends inside its block");
                return keyword;
            }
            std::size_t k = *keyword;
            if (Matches("FileName", k)) {
                sprite.fileName = FileName(*value);
                sprite.hasFile = true;
                if (!fileLoads_(sprite.fileName, context_)) {
                    out_.faults.push_back("sprite " + KeyText(sprite.key) +
                                          ": Can't Load Sprite \"" + sprite.fileName +
                                          "\" (the engine stops reading the object text here)");
                    return {};
                }
            } else if (Matches("Width", k)) {
                sprite.width = static_cast<int>(Number(*value, "Width"));
                sprite.shift =
                    sprite.width > 0
                        ? static_cast<int>(std::log(double(sprite.width)) / std::log(2.0) + 0.5)
                        : 0;
            } else if (Matches("Height", k)) {
                sprite.height = static_cast<int>(Number(*value, "Height"));
            } else if (Matches("Frames", k)) {
                sprite.frames = static_cast<int>(Number(*value, "Frames"));
            } else if (Matches("End", k)) {
                out_.sprites.push_back(sprite);
                return value;
            } else {
                out_.faults.push_back("sprite " + KeyText(sprite.key) +
                                      ": Unknown token: " + Word(k));
            }
            Position following = NextWord(*value);
            if (!following) {
                out_.faults.push_back("sprite " + KeyText(sprite.key) +
                                      ": the text ends inside its block");
                return keyword;
            }
            keyword = following;
        }
    }

    int FindSprite(const std::uint8_t key[8]) const {
        static const std::uint8_t kCar[8] = {'C', 'a', 'r', '1', '.', 's', 'p', 'r'};
        if (std::memcmp(key, kCar, 8) == 0) return -2;
        for (std::size_t i = 0; i < out_.sprites.size(); i++)
            if (std::memcmp(out_.sprites[i].key, key, 8) == 0) return static_cast<int>(i);
        return -1;
    }

    Position DefObject(std::size_t name) {
        ParsedObject object{};
        Key(name, object.key);
        CheckName(name, "object");
        Position keyword = NextWord(name);
        if (!keyword) {
            out_.faults.push_back("object " + KeyText(object.key) +
                                  ": the text ends inside its block");
            return {};
        }
        for (;;) {
            Position value = NextWord(*keyword);
            if (!value && !Matches("End", *keyword)) {
                out_.faults.push_back("object " + KeyText(object.key) +
                                      ": the text ends inside its block");
                return keyword;
            }
            std::size_t k = *keyword;
            auto cells = [&](const char* what) {
                return static_cast<std::int64_t>(Number(*value, what)) * 16384;
            };
            if (Matches("Priority", k)) {
                object.priority = static_cast<std::int8_t>(Number(*value, "Priority") & 0xFF);
            } else if (Matches("Saturation", k)) {
                Number(*value, "Saturation");
            } else if (Matches("Hue", k)) {
                Number(*value, "Hue");
            } else if (Matches("Width", k)) {
                object.width = cells("Width");
            } else if (Matches("Height", k)) {
                object.height = cells("Height");
            } else if (Matches("Length", k)) {
                object.length = cells("Length");
            } else if (Matches("XPos", k)) {
                object.x = cells("XPos");
            } else if (Matches("YPos", k)) {
                object.y = cells("YPos");
            } else if (Matches("ZPos", k)) {
                object.z = cells("ZPos");
            } else if (Matches("Sprite", k)) {
                std::uint8_t key[8];
                Key(*value, key);
                object.namedSprite = true;
                object.spriteWord = Word(*value);
                object.spriteIndex = FindSprite(key);
                if (object.spriteIndex == -1)
                    out_.faults.push_back("object " + KeyText(object.key) +
                                          ": DefObject: Can't find sprite! (\"" + KeyText(key) +
                                          "\" is not defined before this object)");
            } else if (Matches("End", k)) {
                out_.objects.push_back(object);
                return value;
            } else {
                out_.faults.push_back("object " + KeyText(object.key) +
                                      ": Unknown token: " + Word(k));
            }
            Position following = NextWord(*value);
            if (!following) {
                out_.faults.push_back("object " + KeyText(object.key) +
                                      ": the text ends inside its block");
                return keyword;
            }
            keyword = following;
        }
    }

    std::span<const std::uint8_t> text_;
    std::size_t end_;
    ParsedText& out_;
    bool (*fileLoads_)(const std::string&, void*);
    void* context_;
};

} // namespace

ParsedText ParseObjectText(std::span<const std::uint8_t> text,
                           bool (*fileLoads)(const std::string& name, void* context),
                           void* context) {
    ParsedText out;
    Reader(text, out, fileLoads, context).Parse();
    return out;
}

} // namespace trackgen
