// video — the emulated AGA display in eight-plane hold-and-modify mode.
//
// Each row starts from colour register 0. Per pixel the two control bits
// (planes 7 and 6) choose: 00 load colour register <data>, 01 modify blue,
// 10 modify red, 11 modify green; the six data bits come from planes 0..5.
//
// LIMITATIONS: HAM8 only; no sprites, no scrolling, no interlace.
// DEPENDENCIES: video.h; on x86-64 the AVX2 instructions where the processor
// has them (chosen at run time), the plain decode otherwise.
#include "platform/video.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

struct Rgb {
    UBYTE r, g, b;
};

Rgb Register(const ULONG colours[256], unsigned n) {
    ULONG c = colours[n];
    return {static_cast<UBYTE>(c >> 16), static_cast<UBYTE>(c >> 8), static_cast<UBYTE>(c)};
}

// A modify replaces the top six bits of one component. The chips hold eight
// bits per component but HAM8 carries only six, so the low two bits keep
// whatever the colour carried along the row had: from register 0 at the row's
// start, or from the last register loaded.
UBYTE Modify(UBYTE component, unsigned data) {
    return static_cast<UBYTE>((data << 2) | (component & 3));
}

// The eight plane bits of pixel x of a row (plane 0 in bit 0).
unsigned PixelBits(const BitMap* bitmap, ULONG rowOffset, ULONG x) {
    const ULONG offset = rowOffset + (x >> 3);
    const unsigned shift = 7 - (x & 7); // bit 7 is the leftmost pixel of a byte
    unsigned v = 0;
    for (unsigned p = 0; p < 8; p++)
        v |= ((bitmap->Planes[p][offset] >> shift) & 1u) << p;
    return v;
}

void DecodeRowReference(const BitMap* bitmap, ULONG row, const ULONG colours[256], UBYTE* out) {
    const ULONG width = ULONG{bitmap->BytesPerRow} * 8;
    const ULONG rowOffset = row * bitmap->BytesPerRow;
    Rgb c = Register(colours, 0);
    for (ULONG x = 0; x < width; x++) {
        const unsigned v = PixelBits(bitmap, rowOffset, x);
        const unsigned data = v & 63;
        switch (v >> 6) {
        case 0:
            c = Register(colours, data);
            break;
        case 1:
            c.b = Modify(c.b, data);
            break;
        case 2:
            c.r = Modify(c.r, data);
            break;
        case 3:
            c.g = Modify(c.g, data);
            break;
        }
        out[3 * x] = c.r;
        out[3 * x + 1] = c.g;
        out[3 * x + 2] = c.b;
    }
}

#if defined(__x86_64__)
// The display module writes one fixed control pattern into every row (replace
// red, green, blue by column, from column 0). Such a row holds no register
// loads, so every component keeps register 0's low two bits all along the row,
// and each output byte is the data of a known earlier pixel: the picture is a
// fixed gather from the row's data bytes, done sixteen output bytes at a time.
//
// The gather reads the row's data bytes, shifted into bits 2..7, from a buffer
// that starts with two extra bytes, register 0's green and blue, which the
// first pixel shows before any modify of those components.
struct FixedPatternTable {
    ULONG width = 0;                            // pixels per row it was built for
    std::vector<UBYTE> plane6, plane7;          // the control bytes of one row
    std::vector<UWORD> base;                    // per 16 output bytes: first source byte
    std::vector<std::array<UBYTE, 16>> shuffle; // per 16 output bytes: source byte - base
};

// The source byte (in the padded data buffer) of component c of pixel x.
ULONG SourceIndex(ULONG x, ULONG c) {
    const ULONG t = x - x % 3, j = x % 3;
    ULONG s = 0;
    if (c == 0)
        s = t + 2; // red: the group's first pixel
    else if (c == 1)
        s = j >= 1 ? t + 3 : t; // green: this group's second, or the last group's
    else
        s = j == 2 ? t + 4 : t + 1; // blue: this group's third, or the last group's
    return s;
}

const FixedPatternTable& TableFor(ULONG bytesPerRow) {
    static FixedPatternTable table;
    const ULONG width = bytesPerRow * 8;
    if (table.width == width) return table;
    table.width = width;
    table.plane6.resize(bytesPerRow);
    table.plane7.resize(bytesPerRow);
    for (ULONG i = 0; i < bytesPerRow; i++) {
        table.plane6[i] = HamPlane6Pattern[i % 3];
        table.plane7[i] = HamPlane7Pattern[i % 3];
    }
    const ULONG chunks = 3 * width / 16; // a multiple of 3: width is a multiple of 16
    table.base.assign(chunks, 0);
    table.shuffle.assign(chunks, {});
    for (ULONG m = 0; m < chunks; m++) {
        ULONG low = ~0u;
        for (ULONG k = 0; k < 16; k++)
            low = std::min(low, SourceIndex((16 * m + k) / 3, (16 * m + k) % 3));
        table.base[m] = static_cast<UWORD>(low);
        for (ULONG k = 0; k < 16; k++)
            table.shuffle[m][k] =
                static_cast<UBYTE>(SourceIndex((16 * m + k) / 3, (16 * m + k) % 3) - low);
    }
    return table;
}

bool RowHasFixedPattern(const BitMap* bitmap, ULONG row, const FixedPatternTable& table) {
    const ULONG offset = row * bitmap->BytesPerRow;
    return std::memcmp(bitmap->Planes[6] + offset, table.plane6.data(), bitmap->BytesPerRow) == 0 &&
           std::memcmp(bitmap->Planes[7] + offset, table.plane7.data(), bitmap->BytesPerRow) == 0;
}

// Planes 0..5 of a row to one byte per pixel (data bits in bits 2..7), 32
// pixels (four bytes of each plane) at a time, after the two leading bytes;
// the spans firstSpan .. endSpan - 1 of 32 pixels.
__attribute__((target("avx2"))) void SpreadRow(const BitMap* bitmap, ULONG row,
                                               const ULONG colours[256], UBYTE* data,
                                               ULONG firstSpan, ULONG endSpan) {
    const ULONG rowOffset = row * bitmap->BytesPerRow;
    const Rgb start = Register(colours, 0);
    data[0] = start.g & 0xFC;
    data[1] = start.b & 0xFC;
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, //
                                            2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x0102040810204080ull));
    for (ULONG q = 4 * firstSpan; q < 4 * endSpan; q += 4) {
        __m256i acc = _mm256_setzero_si256();
        for (int p = 0; p < 6; p++) {
            int word;
            std::memcpy(&word, bitmap->Planes[p] + rowOffset + q, 4);
            __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(word), spread);
            v = _mm256_cmpeq_epi8(_mm256_and_si256(v, bit), bit);
            acc = _mm256_or_si256(acc,
                                  _mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(4 << p))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(data + 2 + 8 * q), acc);
    }
}

// Register 0's low bits, lined up with the red, green, blue order of sixteen
// output bytes: three phases, as 16 is one more than a multiple of 3.
struct LowBits {
    alignas(16) UBYTE phase[3][16];
};

LowBits LowBitsOf(const ULONG colours[256]) {
    const Rgb start = Register(colours, 0);
    const UBYTE low[3] = {static_cast<UBYTE>(start.r & 3), static_cast<UBYTE>(start.g & 3),
                          static_cast<UBYTE>(start.b & 3)};
    LowBits lows;
    for (int ph = 0; ph < 3; ph++)
        for (int k = 0; k < 16; k++)
            lows.phase[ph][k] = low[(ph + k) % 3];
    return lows;
}

// The gather: sixteen output bytes per step, over the spans firstSpan ..
// endSpan - 1 of 32 pixels (six chunks each).
__attribute__((target("avx2"))) void GatherRow(const LowBits& lows, const FixedPatternTable& table,
                                               const UBYTE* data, UBYTE* out, ULONG firstSpan,
                                               ULONG endSpan) {
    const __m128i low[3] = {_mm_load_si128(reinterpret_cast<const __m128i*>(lows.phase[0])),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(lows.phase[1])),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(lows.phase[2]))};
    const UWORD* base = table.base.data();
    const auto* shuffle = reinterpret_cast<const __m128i*>(table.shuffle.data());
    for (ULONG m = 6 * firstSpan; m < 6 * endSpan; m += 3) {
        // Chunks come in threes (the row's output is a multiple of 48 bytes).
        for (ULONG k = 0; k < 3; k++) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base[m + k]));
            v = _mm_or_si128(_mm_shuffle_epi8(v, _mm_loadu_si128(shuffle + m + k)), low[k]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * (m + k)), v);
        }
    }
}

bool HasVectorForm() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void HostVideo_DecodeHAM8Reference(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb,
                                   ULONG stride) {
    for (ULONG row = 0; row < bitmap->Rows; row++)
        DecodeRowReference(bitmap, row, colours, rgb + row * stride);
}

namespace {

// Rows are decoded in spans of 32 pixels (four bytes of every plane): the
// unit of SpreadRow, and two of GatherRow's groups of three chunks.
// Decodes, in each row, the spans first[row] .. last[row] - 1 (all when first
// is null). A span's picture depends on its own pixels and, through the held
// components, on the last two of the span before, so the spread covers one
// span more on the left.
void DecodeSpans(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb, ULONG stride,
                 const UBYTE* first, const UBYTE* last, UBYTE* fixedRows) {
    const ULONG spans = bitmap->BytesPerRow / 4;
#if defined(__x86_64__)
    if (HasVectorForm() && bitmap->BytesPerRow % 4 == 0) {
        const FixedPatternTable& table = TableFor(bitmap->BytesPerRow);
        // Rows go in batches: all data bytes of a batch are spread before the
        // first gather reads them, so no read waits on a store just made.
        constexpr ULONG Batch = 8;
        const ULONG rowBytes = table.width + 2 + 32; // two leading bytes, room for the last read
        std::vector<UBYTE> data(Batch * rowBytes);
        bool fixed[Batch];
        const LowBits lows = LowBitsOf(colours);
        for (ULONG top = 0; top < bitmap->Rows; top += Batch) {
            const ULONG count = std::min<ULONG>(Batch, bitmap->Rows - top);
            for (ULONG k = 0; k < count; k++) {
                const ULONG row = top + k;
                const ULONG a = first ? first[row] : 0, b = last ? last[row] : spans;
                if (a >= b) continue;
                fixed[k] = RowHasFixedPattern(bitmap, row, table);
                fixedRows[row] = fixed[k];
                if (fixed[k])
                    SpreadRow(bitmap, row, colours, data.data() + k * rowBytes, a ? a - 1 : 0, b);
            }
            for (ULONG k = 0; k < count; k++) {
                const ULONG row = top + k;
                const ULONG a = first ? first[row] : 0, b = last ? last[row] : spans;
                if (a >= b) continue;
                UBYTE* out = rgb + row * stride;
                if (fixed[k])
                    GatherRow(lows, table, data.data() + k * rowBytes, out, a, b);
                else
                    DecodeRowReference(bitmap, row, colours, out);
            }
        }
        return;
    }
#endif
    // Here no row counts as having the pattern: a change decodes its row whole.
    for (ULONG row = 0; row < bitmap->Rows; row++)
        if (!first || first[row] < last[row]) {
            DecodeRowReference(bitmap, row, colours, rgb + row * stride);
            fixedRows[row] = 0;
        }
}

// differ[row × spans + span] becomes non-zero where the four bytes of that
// span differ between bitmap and the copy in any plane; the copy takes the
// bitmap's bytes. Plane by plane, each one a single sweep.
void MarkChangedSpansPlain(const BitMap* bitmap, UBYTE* copy, ULONG* differ) {
    const ULONG words = bitmap->BytesPerRow / 4 * bitmap->Rows;
    for (ULONG p = 0; p < 8; p++) {
        const UBYTE* now = bitmap->Planes[p];
        UBYTE* before = copy + p * words * 4;
        for (ULONG w = 0; w < words; w++) {
            ULONG a, b;
            std::memcpy(&a, now + 4 * w, 4);
            std::memcpy(&b, before + 4 * w, 4);
            std::memcpy(before + 4 * w, &a, 4);
            differ[w] = (p == 0 ? 0 : differ[w]) | (a ^ b);
        }
    }
}

#if defined(__x86_64__)
// The same, eight spans at a time.
__attribute__((target("avx2"))) void MarkChangedSpansVector(const BitMap* bitmap, UBYTE* copy,
                                                            ULONG* differ) {
    const ULONG words = bitmap->BytesPerRow / 4 * bitmap->Rows;
    for (ULONG p = 0; p < 8; p++) {
        const UBYTE* now = bitmap->Planes[p];
        UBYTE* before = copy + p * words * 4;
        ULONG w = 0;
        for (; w + 8 <= words; w += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + 4 * w));
            auto* b = reinterpret_cast<__m256i*>(before + 4 * w);
            auto* d = reinterpret_cast<__m256i*>(differ + w);
            const __m256i change = _mm256_xor_si256(a, _mm256_loadu_si256(b));
            _mm256_storeu_si256(b, a);
            _mm256_storeu_si256(d,
                                p == 0 ? change : _mm256_or_si256(change, _mm256_loadu_si256(d)));
        }
        for (; w < words; w++) {
            ULONG a, b;
            std::memcpy(&a, now + 4 * w, 4);
            std::memcpy(&b, before + 4 * w, 4);
            std::memcpy(before + 4 * w, &a, 4);
            differ[w] = (p == 0 ? 0 : differ[w]) | (a ^ b);
        }
    }
}
#endif

void MarkChangedSpans(const BitMap* bitmap, UBYTE* copy, ULONG* differ) {
#if defined(__x86_64__)
    if (HasVectorForm()) {
        MarkChangedSpansVector(bitmap, copy, differ);
        return;
    }
#endif
    MarkChangedSpansPlain(bitmap, copy, differ);
}

} // namespace

void HostVideo_DecodeHAM8(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb,
                          ULONG stride) {
    std::vector<UBYTE> fixedRows(bitmap->Rows);
    DecodeSpans(bitmap, colours, rgb, stride, nullptr, nullptr, fixedRows.data());
}

void HostVideo_DecodeHAM8Changes(const BitMap* bitmap, const ULONG colours[256], UBYTE* rgb,
                                 ULONG stride, HostVideoShown& shown) {
    const ULONG bytesPerRow = bitmap->BytesPerRow, rows = bitmap->Rows;
    const ULONG planeBytes = bytesPerRow * rows;
    const bool same = shown.BytesPerRow == bytesPerRow && shown.Rows == rows &&
                      shown.Planes.size() == 8 * planeBytes &&
                      std::equal(colours, colours + 256, shown.Colours.begin());
    if (!same || bytesPerRow % 4 != 0 || bytesPerRow / 4 > 255) {
        // Another screen or other colour registers: the whole picture.
        shown.FixedRows.resize(rows);
        DecodeSpans(bitmap, colours, rgb, stride, nullptr, nullptr, shown.FixedRows.data());
        shown.BytesPerRow = UWORD(bytesPerRow);
        shown.Rows = UWORD(rows);
        shown.Planes.resize(8 * planeBytes);
        for (ULONG p = 0; p < 8; p++)
            std::memcpy(shown.Planes.data() + p * planeBytes, bitmap->Planes[p], planeBytes);
        std::copy(colours, colours + 256, shown.Colours.begin());
        return;
    }
    // Per row, the first and the end span whose bytes differ in any plane;
    // the copy takes the new bytes on the way.
    const ULONG spans = bytesPerRow / 4;
    std::vector<UBYTE> first(rows, 0), last(rows, 0);
    std::vector<ULONG> changes(spans * rows);
    MarkChangedSpans(bitmap, shown.Planes.data(), changes.data());
    for (ULONG row = 0; row < rows; row++) {
        const ULONG* differ = changes.data() + row * spans;
        ULONG a = 0, b = spans;
        while (a < spans && differ[a] == 0)
            a++;
        if (a == spans) continue;
        while (differ[b - 1] == 0)
            b--;
        // A row shown with register loads or foreign control bits may show
        // their effect anywhere to its end; elsewhere a change reaches two
        // pixels into the next span (the held components).
        if (!shown.FixedRows[row]) a = 0, b = spans;
        first[row] = UBYTE(a);
        last[row] = UBYTE(std::min(spans, b + 1));
    }
    // Rows that hold register loads or foreign control bits are decoded whole
    // when they change at all: there a change carries on to the row's end.
    DecodeSpans(bitmap, colours, rgb, stride, first.data(), last.data(), shown.FixedRows.data());
}
