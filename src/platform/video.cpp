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
#include <cstdint>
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
// fixed gather from the row's data bytes, done 32 output bytes at a time.
//
// The gather reads the row's data bytes, shifted into bits 2..7 and with
// register 0's low bits of the component each pixel modifies in bits 0..1,
// from a buffer that starts with two extra bytes, register 0's green and
// blue, which the first pixel shows before any modify of those components.
struct FixedPatternTable {
    ULONG width = 0;                   // pixels per row it was built for
    std::vector<UBYTE> plane6, plane7; // the control bytes of one row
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
    return table;
}

// Whether planes 6 and 7 of a row hold the pattern: 32 bytes of both at a
// time, then 4 (rows are a multiple of 4 bytes here).
__attribute__((target("avx2"))) bool RowHasFixedPattern(const BitMap* bitmap, ULONG row,
                                                        const FixedPatternTable& table) {
    const ULONG bytes = bitmap->BytesPerRow, offset = row * bytes;
    const UBYTE* p6 = bitmap->Planes[6] + offset;
    const UBYTE* p7 = bitmap->Planes[7] + offset;
    ULONG i = 0;
    __m256i differ = _mm256_setzero_si256();
    const auto* q6 = reinterpret_cast<const __m256i*>(table.plane6.data());
    const auto* q7 = reinterpret_cast<const __m256i*>(table.plane7.data());
    for (; i + 32 <= bytes; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p6 + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p7 + i));
        differ = _mm256_or_si256(differ, _mm256_xor_si256(a, _mm256_loadu_si256(q6 + i / 32)));
        differ = _mm256_or_si256(differ, _mm256_xor_si256(b, _mm256_loadu_si256(q7 + i / 32)));
    }
    ULONG rest = 0;
    for (; i < bytes; i += 4) {
        ULONG a, b, c, d;
        std::memcpy(&a, p6 + i, 4);
        std::memcpy(&b, table.plane6.data() + i, 4);
        std::memcpy(&c, p7 + i, 4);
        std::memcpy(&d, table.plane7.data() + i, 4);
        rest |= (a ^ b) | (c ^ d);
    }
    return rest == 0 && _mm256_testz_si256(differ, differ);
}

// What register 0 gives a row of the fixed pattern: the two leading bytes,
// and per phase of a span (span % 3) the low bits of each of its 32 pixels'
// components, in the order red, green, blue from the row's first pixel
// (32 ≡ 2, mod 3).
struct RowStart {
    UBYTE lead[2];
    alignas(32) UBYTE low[3][32];
};

RowStart RowStartOf(const ULONG colours[256]) {
    const Rgb start = Register(colours, 0);
    const UBYTE low[3] = {static_cast<UBYTE>(start.r & 3), static_cast<UBYTE>(start.g & 3),
                          static_cast<UBYTE>(start.b & 3)};
    RowStart r;
    r.lead[0] = start.g;
    r.lead[1] = start.b;
    for (int phase = 0; phase < 3; phase++)
        for (int k = 0; k < 32; k++)
            r.low[phase][k] = low[(2 * phase + k) % 3];
    return r;
}

// Planes 0..5 of a row to one byte per pixel (data bits in bits 2..7, the low
// bits of RowStart), 32 pixels (four bytes of each plane) at a time, after the
// two leading bytes; the spans firstSpan .. endSpan - 1 of 32 pixels.
__attribute__((target("avx2"))) void SpreadRow(const BitMap* bitmap, ULONG row,
                                               const RowStart& start, UBYTE* data, ULONG firstSpan,
                                               ULONG endSpan) {
    const ULONG rowOffset = row * bitmap->BytesPerRow;
    data[0] = start.lead[0];
    data[1] = start.lead[1];
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, //
                                            2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x0102040810204080ull));
    for (ULONG q = 4 * firstSpan; q < 4 * endSpan; q += 4) {
        __m256i acc = _mm256_load_si256(reinterpret_cast<const __m256i*>(start.low[q / 4 % 3]));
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

// The gather by spans of 32 pixels (96 output bytes, three stores of 32).
// The 32 bytes of a store show about 11 pixels, whose sources lie within 16
// data bytes: one window, read into both halves, and a shuffle. The sources
// repeat every 96 pixels (the pattern's 3 pixels against a span's 32), so the
// windows and shuffles of the three phases of a span (span % 3) are fixed:
// per store the window's first byte relative to the span's first data byte,
// and the shuffle within it.
struct SpanGather {
    UBYTE window[3][3];                // [phase][store]: first source byte - 32 × span
    alignas(32) UBYTE order[3][3][32]; // [phase][store]: source byte - window
};

SpanGather MakeSpanGather() {
    SpanGather g{};
    for (ULONG phase = 0; phase < 3; phase++)
        for (ULONG store = 0; store < 3; store++) {
            const ULONG first = 96 * phase + 32 * store; // output byte, from the row's start
            ULONG low = ~0u;
            for (ULONG k = 0; k < 32; k++)
                low = std::min(low, SourceIndex((first + k) / 3, (first + k) % 3));
            g.window[phase][store] = static_cast<UBYTE>(low - 32 * phase);
            for (ULONG k = 0; k < 32; k++) {
                // A shuffle picks within its own half: both halves hold the window.
                const ULONG from = SourceIndex((first + k) / 3, (first + k) % 3) - low;
                g.order[phase][store][k] = static_cast<UBYTE>(from < 16 ? from : 0x80);
            }
        }
    return g;
}

// One span of the gather, its phase known.
template <int Phase>
__attribute__((target("avx2"))) inline void GatherSpan(const SpanGather& g, const UBYTE* span,
                                                       UBYTE* out) {
    for (int j = 0; j < 3; j++) {
        const __m256i v = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(span + g.window[Phase][j])));
        const __m256i order =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(g.order[Phase][j]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * j),
                            _mm256_shuffle_epi8(v, order));
    }
}

// The gather over the spans firstSpan .. endSpan - 1 of 32 pixels, three
// spans (one of each phase) a step.
__attribute__((target("avx2"))) void GatherRow(const UBYTE* data, UBYTE* out, ULONG firstSpan,
                                               ULONG endSpan) {
    static const SpanGather g = MakeSpanGather();
    using Span = void (*)(const SpanGather&, const UBYTE*, UBYTE*);
    static constexpr Span phases[3] = {GatherSpan<0>, GatherSpan<1>, GatherSpan<2>};
    ULONG s = firstSpan;
    for (; s < endSpan && s % 3 != 0; s++)
        phases[s % 3](g, data + 32 * s, out + 96 * s);
    for (; s + 3 <= endSpan; s += 3) {
        GatherSpan<0>(g, data + 32 * s, out + 96 * s);
        GatherSpan<1>(g, data + 32 * s + 32, out + 96 * s + 96);
        GatherSpan<2>(g, data + 32 * s + 64, out + 96 * s + 192);
    }
    for (; s < endSpan; s++)
        phases[s % 3](g, data + 32 * s, out + 96 * s);
}
#endif

// Whether the AVX2 forms serve: where the processor has them, unless a test
// chose the plain forms.
bool ProcessorHasVectorForm() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}
int vectorForm = -1; // not chosen yet
bool HasVectorForm() {
    if (vectorForm < 0) vectorForm = ProcessorHasVectorForm();
    return vectorForm != 0;
}

} // namespace

bool HostVideo_UseVectorForm(bool on) {
    vectorForm = on && ProcessorHasVectorForm();
    return vectorForm != 0;
}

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
        const RowStart start = RowStartOf(colours);
        for (ULONG top = 0; top < bitmap->Rows; top += Batch) {
            const ULONG count = std::min<ULONG>(Batch, bitmap->Rows - top);
            for (ULONG k = 0; k < count; k++) {
                const ULONG row = top + k;
                const ULONG a = first ? first[row] : 0, b = last ? last[row] : spans;
                if (a >= b) continue;
                fixed[k] = RowHasFixedPattern(bitmap, row, table);
                fixedRows[row] = fixed[k];
                if (fixed[k])
                    SpreadRow(bitmap, row, start, data.data() + k * rowBytes, a ? a - 1 : 0, b);
            }
            for (ULONG k = 0; k < count; k++) {
                const ULONG row = top + k;
                const ULONG a = first ? first[row] : 0, b = last ? last[row] : spans;
                if (a >= b) continue;
                UBYTE* out = rgb + row * stride;
                if (fixed[k])
                    GatherRow(data.data() + k * rowBytes, out, a, b);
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

// Bit w of changed (bit w % 8 of byte w / 8) is set where the four bytes of
// span w (row × spans + span) differ between bitmap and the copy in any plane;
// the copy takes the bitmap's bytes where they differ. All eight planes of a
// span are compared before its bit is set, so an unchanged copy is only read.
bool MarkChangedSpan(const UBYTE* const planes[8], UBYTE* copy, ULONG words, ULONG w) {
    ULONG change = 0;
    for (ULONG p = 0; p < 8; p++) {
        UBYTE* before = copy + (p * words + w) * 4;
        ULONG a, b;
        std::memcpy(&a, planes[p] + 4 * w, 4);
        std::memcpy(&b, before, 4);
        if (a != b) std::memcpy(before, &a, 4);
        change |= a ^ b;
    }
    return change != 0;
}

void MarkChangedSpansPlain(const BitMap* bitmap, UBYTE* copy, UBYTE* changed, ULONG w = 0) {
    const ULONG words = bitmap->BytesPerRow / 4 * bitmap->Rows;
    for (; w < words; w++) {
        if (w % 8 == 0) changed[w / 8] = 0;
        if (MarkChangedSpan(bitmap->Planes, copy, words, w)) changed[w / 8] |= UBYTE(1u << (w % 8));
    }
}

#if defined(__x86_64__)
// The same, eight spans at a time.
__attribute__((target("avx2"))) void MarkChangedSpansVector(const BitMap* bitmap, UBYTE* copy,
                                                            UBYTE* changed) {
    const ULONG words = bitmap->BytesPerRow / 4 * bitmap->Rows;
    const UBYTE* planes[8];
    std::copy(bitmap->Planes, bitmap->Planes + 8, planes);
    ULONG w = 0;
    for (; w + 8 <= words; w += 8) {
        __m256i change = _mm256_setzero_si256();
        for (ULONG p = 0; p < 8; p++) {
            const __m256i a =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[p] + 4 * w));
            auto* b = reinterpret_cast<__m256i*>(copy + (p * words + w) * 4);
            const __m256i x = _mm256_xor_si256(a, _mm256_loadu_si256(b));
            if (!_mm256_testz_si256(x, x)) _mm256_storeu_si256(b, a);
            change = _mm256_or_si256(change, x);
        }
        const __m256i same = _mm256_cmpeq_epi32(change, _mm256_setzero_si256());
        changed[w / 8] = UBYTE(~_mm256_movemask_ps(_mm256_castsi256_ps(same)));
    }
    MarkChangedSpansPlain(bitmap, copy, changed, w);
}
#endif

void MarkChangedSpans(const BitMap* bitmap, UBYTE* copy, UBYTE* changed) {
#if defined(__x86_64__)
    if (HasVectorForm()) {
        MarkChangedSpansVector(bitmap, copy, changed);
        return;
    }
#endif
    MarkChangedSpansPlain(bitmap, copy, changed);
}

// The first and one past the last set bit of bits begin .. end - 1; first is
// end when none is set. bits has eight bytes to spare past the last bit.
void SetBitsSpan(const UBYTE* bits, ULONG begin, ULONG end, ULONG& first, ULONG& last) {
    first = last = end;
    if (end - begin <= 56) {
        // One load holds them all.
        std::uint64_t v;
        std::memcpy(&v, bits + begin / 8, 8);
        v = (v >> (begin % 8)) & ((std::uint64_t{1} << (end - begin)) - 1);
        if (v == 0) return;
        first = begin + ULONG(__builtin_ctzll(v));
        last = begin + 64 - ULONG(__builtin_clzll(v));
        return;
    }
    for (ULONG byte = begin / 8; byte * 8 < end; byte++) {
        unsigned v = bits[byte];
        if (byte * 8 < begin) v &= ~0u << (begin - byte * 8);
        if (byte * 8 + 8 > end) v &= (1u << (end - byte * 8)) - 1;
        if (v == 0) continue;
        if (first == end) first = byte * 8 + ULONG(__builtin_ctz(v));
        last = byte * 8 + 32 - ULONG(__builtin_clz(v));
    }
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
    shown.Changes.resize((spans * rows + 7) / 8 + 8);
    MarkChangedSpans(bitmap, shown.Planes.data(), shown.Changes.data());
    for (ULONG row = 0; row < rows; row++) {
        ULONG a, b;
        SetBitsSpan(shown.Changes.data(), row * spans, row * spans + spans, a, b);
        if (a == b) continue;
        a -= row * spans, b -= row * spans;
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
