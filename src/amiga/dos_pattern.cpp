// dos patterns — our stand-in for ParsePatternNoCase and MatchPatternNoCase,
// the AmigaDOS wildcard family:
//   ?      any one character          #x     zero or more of x (an element)
//   #?     any run of characters      (a|b)  either alternative
//   [abc]  one of, [a-z] a range      [~ab]  none of
//   ~x     anything x does not match  %      the empty string
//   'x     x taken literally
// Letters are compared without regard to case (ASCII).
//
// LIMITATIONS: matching backtracks; it is meant for file names, not for long
// texts. A match gives up, as no match, after MatchSteps steps, so a pattern
// such as "##############&" cannot hang the requester for hours on a long
// name. "*" is an ordinary character, as in AmigaDOS by default.
// DEPENDENCIES: dos.h (the calls it defines), the C++ standard library.
#include <cstring>

#include "amiga/dos.h"

namespace {

// Token bytes. Every token byte below 0x20 is an operator; a literal
// character below 0x20 is written as LIT followed by the character. Each
// pattern character yields at most two token bytes, so 2 × length + 2 bytes
// always suffice.
enum : UBYTE {
    END = 0,
    ANY = 1,        // ?
    STAR = 2,       // #?
    REPEAT = 3,     // # followed by one element
    NOT = 4,        // ~ followed by one element
    GROUP = 5,      // (
    ALT = 6,        // |
    GROUP_END = 7,  // )
    CLASS = 8,      // [
    CLASS_NOT = 9,  // ~ right after [
    RANGE = 10,     // - between two class characters
    CLASS_END = 11, // ]
    EMPTY = 12,     // %
    LIT = 16,       // the next byte is a literal character
};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

class Tokeniser {
  public:
    Tokeniser(const char* pattern, char* out, long size) : in(pattern), out(out), size(size) {}

    LONG Run() {
        if (!Sequence(false) || !Put(END)) return -1;
        return wild ? 1 : 0;
    }

  private:
    const char* in;
    char* out;
    long size;
    long used = 0;
    bool wild = false;

    bool Put(UBYTE token) {
        if (used >= size) return false;
        out[used++] = static_cast<char>(token);
        return true;
    }
    bool Literal(char c) {
        c = Lower(c);
        if (static_cast<unsigned char>(c) < 0x20 && !Put(LIT)) return false;
        return Put(static_cast<UBYTE>(c));
    }
    bool Op(UBYTE token) {
        wild = true;
        return Put(token);
    }

    // Elements up to the end, or up to the ")" closing a group.
    bool Sequence(bool inGroup) {
        while (*in) {
            if (*in == ')') {
                if (!inGroup) return false;
                return true;
            }
            if (*in == '|') {
                in++;
                if (!Op(ALT)) return false;
                continue;
            }
            if (!Element()) return false;
        }
        return !inGroup;
    }

    bool Element() {
        char c = *in++;
        switch (c) {
        case '?':
            return Op(ANY);
        case '%':
            return Op(EMPTY);
        case '#':
            if (*in == '?') {
                in++;
                return Op(STAR);
            }
            return *in && *in != ')' && *in != '|' && Op(REPEAT) && Element();
        case '~':
            return *in && *in != ')' && *in != '|' && Op(NOT) && Element();
        case '(':
            if (!Op(GROUP) || !Sequence(true)) return false;
            in++; // the ")"
            return Put(GROUP_END);
        case '[':
            return Class();
        case '\'':
            if (!*in) return false;
            return Literal(*in++);
        default:
            return Literal(c);
        }
    }

    bool Class() {
        if (!Op(CLASS)) return false;
        if (*in == '~') {
            in++;
            if (!Put(CLASS_NOT)) return false;
        }
        while (*in && *in != ']') {
            char c = *in++;
            if (c == '\'') {
                if (!*in) return false;
                c = *in++;
            } else if (c == '-' && used > 0 && out[used - 1] != static_cast<char>(CLASS) &&
                       out[used - 1] != static_cast<char>(CLASS_NOT) && *in && *in != ']') {
                if (!Put(RANGE)) return false;
                continue;
            }
            if (!Literal(c)) return false;
        }
        if (*in != ']') return false;
        in++;
        return Put(CLASS_END);
    }
};

using Tok = const UBYTE*;

// The first byte after the element that starts at p.
Tok ElementEnd(Tok p) {
    switch (*p) {
    case LIT:
        return p + 2;
    case REPEAT:
    case NOT:
        return ElementEnd(p + 1);
    case GROUP: {
        int depth = 0;
        for (;; p++) {
            if (*p == LIT) {
                p++;
            } else if (*p == GROUP) {
                depth++;
            } else if (*p == GROUP_END && --depth == 0) {
                return p + 1;
            } else if (*p == CLASS) {
                p = ElementEnd(p) - 1;
            }
        }
    }
    case CLASS:
        for (p++; *p != CLASS_END; p++) {
            if (*p == LIT) p++;
        }
        return p + 1;
    default:
        return p + 1;
    }
}

// The character a class member stands for (after an optional LIT).
char ClassChar(Tok& p) {
    if (*p == LIT) p++;
    return static_cast<char>(*p++);
}

bool ClassMatches(Tok p, char c) {
    p++; // CLASS
    bool negate = *p == CLASS_NOT;
    if (negate) p++;
    bool found = false;
    while (*p != CLASS_END) {
        char low = ClassChar(p);
        char high = low;
        if (*p == RANGE) {
            p++;
            high = ClassChar(p);
        }
        auto u = static_cast<unsigned char>(c);
        if (u >= static_cast<unsigned char>(low) && u <= static_cast<unsigned char>(high))
            found = true;
    }
    return found != negate;
}

bool Alternatives(Tok p, Tok end, const char* s, const char* sEnd);

// Steps one match may take: far beyond any file name against any sensible
// pattern (a few hundred steps), far below a noticeable pause.
constexpr long MatchSteps = 1000000;
long stepsLeft = 0; // of the match in progress

// Does the sequence [p, end) match exactly the text [s, sEnd)?
bool Sequence(Tok p, Tok end, const char* s, const char* sEnd) {
    if (--stepsLeft < 0) return false;
    if (p == end) return s == sEnd;
    Tok next = ElementEnd(p);
    switch (*p) {
    case ANY:
        return s < sEnd && Sequence(next, end, s + 1, sEnd);
    case STAR:
        for (const char* e = sEnd; e >= s; e--) {
            if (Sequence(next, end, e, sEnd)) return true;
        }
        return false;
    case EMPTY:
        return Sequence(next, end, s, sEnd);
    case CLASS:
        return s < sEnd && ClassMatches(p, Lower(*s)) && Sequence(next, end, s + 1, sEnd);
    case GROUP:
        for (const char* e = s; e <= sEnd; e++) {
            if (Alternatives(p + 1, next - 1, s, e) && Sequence(next, end, e, sEnd)) return true;
        }
        return false;
    case NOT: {
        Tok inner = p + 1;
        for (const char* e = s; e <= sEnd; e++) {
            if (!Sequence(inner, next, s, e) && Sequence(next, end, e, sEnd)) return true;
        }
        return false;
    }
    case REPEAT: {
        // Zero repeats, or one non-empty match of the element and the repeat again.
        if (Sequence(next, end, s, sEnd)) return true;
        Tok inner = p + 1;
        for (const char* e = s + 1; e <= sEnd; e++) {
            if (Sequence(inner, next, s, e) && Sequence(p, end, e, sEnd)) return true;
        }
        return false;
    }
    case LIT:
        return s < sEnd && Lower(*s) == static_cast<char>(p[1]) && Sequence(next, end, s + 1, sEnd);
    default:
        return s < sEnd && Lower(*s) == static_cast<char>(*p) && Sequence(next, end, s + 1, sEnd);
    }
}

// Splits [p, end) at its top-level "|" and tries each alternative.
bool Alternatives(Tok p, Tok end, const char* s, const char* sEnd) {
    Tok start = p;
    while (p < end) {
        if (*p == ALT) {
            if (Sequence(start, p, s, sEnd)) return true;
            start = ++p;
        } else {
            p = ElementEnd(p);
        }
    }
    return Sequence(start, end, s, sEnd);
}

} // namespace

LONG ParsePatternNoCase(CONST_STRPTR pattern, STRPTR buffer, LONG length) {
    if (!pattern || !buffer || length <= 0) return -1;
    return Tokeniser(pattern, buffer, length).Run();
}

BOOL MatchPatternNoCase(CONST_STRPTR tokens, CONST_STRPTR name) {
    auto p = reinterpret_cast<Tok>(tokens);
    Tok end = p + std::strlen(tokens);
    stepsLeft = MatchSteps;
    return Alternatives(p, end, name, name + std::strlen(name)) ? TRUE : FALSE;
}
