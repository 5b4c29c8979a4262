// The hold-and-modify conversion: two eight-plane bitmaps in display memory,
// the fixed control planes 6 and 7, and GoC2P, which turns the chunky bytes of
// the view into the six data planes of the bitmap being drawn.
#include "display/c2p.h"

#include <cstring>

#include "system/system.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr ULONG ChipCleared = MEMF_CHIP | MEMF_CLEAR; // display memory, cleared
constexpr ULONG BlankPointerSize = 12;                // an empty 16 × 1 pointer image

void SetUpBitMap(BitMap* bitmap, UBYTE* block, ULONG width, ULONG height) {
    bitmap->Planes[0] = block;
    bitmap->BytesPerRow = static_cast<UWORD>(width >> 3);
    bitmap->Rows = static_cast<UWORD>(height);
    bitmap->Depth = 8;
    C2PH_SplitBitMap(bitmap);
}

ULONG LoadWord(const UBYTE* p) {
    return (ULONG{p[0]} << 24) | (ULONG{p[1]} << 16) | (ULONG{p[2]} << 8) | ULONG{p[3]};
}

void StoreWord(UBYTE* p, ULONG w) {
    p[0] = static_cast<UBYTE>(w >> 24);
    p[1] = static_cast<UBYTE>(w >> 16);
    p[2] = static_cast<UBYTE>(w >> 8);
    p[3] = static_cast<UBYTE>(w);
}

// One exchange of the merge network: swaps the bits selected by m in a with
// the bits s places higher in b.
inline void Exchange(ULONG& a, ULONG& b, int s, ULONG m) {
    ULONG t = ((b >> s) ^ a) & m;
    a ^= t;
    b ^= t << s;
}

// Converts a run of blocks of 32 chunky bytes from source into one plane word
// each of planes 0..5, plane 0 at dest and plane p at dest + p × planeSize.
using RowConverter = void (*)(const UBYTE* source, UBYTE* dest, ULONG planeSize, ULONG blocks);

void ConvertRowMerge(const UBYTE* source, UBYTE* dest, ULONG planeSize, ULONG blocks) {
    for (ULONG i = 0; i < blocks; i++, source += 32, dest += 4) {
        ULONG planes[6];
        C2P_MergeBlock(source, planes);
        for (int p = 0; p < 6; p++)
            StoreWord(dest + p * planeSize, planes[p]);
    }
}

#if defined(__x86_64__)
// The same bits by vector instructions. Eight blocks at a time: the merge
// network runs on eight blocks at once, one block per 32-bit lane, after an
// 8 × 8 transpose of their words; each plane then receives eight consecutive
// words in one store. About 22 instructions per block.
#define C2P_EXCHANGE(a, b, s, m)                                                                   \
    do {                                                                                           \
        const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi32(b, s), a), m);       \
        (a) = _mm256_xor_si256(a, t);                                                              \
        (b) = _mm256_xor_si256(b, _mm256_slli_epi32(t, s));                                        \
    } while (0)

// Fewer than eight blocks: per block, the bytes of every group of eight are
// reversed, so that the byte mask of bit n (leftmost pixel in bit 7 of each
// mask byte) is the big-endian plane word as a little-endian store; a 16-bit
// left shift by 7 - n brings bit n of every byte to the byte's top.
__attribute__((target("avx2"))) void ConvertBlocksByMask(const UBYTE* source, UBYTE* dest,
                                                         ULONG planeSize, ULONG blocks) {
    const __m256i reverse =
        _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, //
                         7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    for (ULONG i = 0; i < blocks; i++, source += 32, dest += 4) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
        v = _mm256_shuffle_epi8(v, reverse);
        const ULONG words[6] = {
            static_cast<ULONG>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 5))),
            static_cast<ULONG>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 4))),
            static_cast<ULONG>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 3))),
            static_cast<ULONG>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 2))),
            static_cast<ULONG>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 1))),
            static_cast<ULONG>(_mm256_movemask_epi8(v)),
        };
        for (int p = 0; p < 6; p++)
            std::memcpy(dest + p * planeSize, &words[p], 4);
    }
}

__attribute__((target("avx2"))) void ConvertRowVector(const UBYTE* source, UBYTE* dest,
                                                      ULONG planeSize, ULONG blocks) {
    // Byte order of every 32-bit lane reversed: plane words are big-endian.
    const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, //
                                          3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    const __m256i m4 = _mm256_set1_epi32(0x0F0F0F0F), m8 = _mm256_set1_epi32(0x00FF00FF),
                  m16 = _mm256_set1_epi32(0x0000FFFF), m2 = _mm256_set1_epi32(0x33333333),
                  m1 = _mm256_set1_epi32(0x55555555);
    ULONG i = 0;
    for (; i + 8 <= blocks; i += 8, source += 256, dest += 32) {
        __m256i b[8];
        for (int j = 0; j < 8; j++)
            b[j] = _mm256_shuffle_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 32 * j)), swap);
        // Transpose: lane j of w<i> becomes word i of block j.
        const __m256i t0 = _mm256_unpacklo_epi32(b[0], b[1]),
                      t1 = _mm256_unpackhi_epi32(b[0], b[1]),
                      t2 = _mm256_unpacklo_epi32(b[2], b[3]),
                      t3 = _mm256_unpackhi_epi32(b[2], b[3]),
                      t4 = _mm256_unpacklo_epi32(b[4], b[5]),
                      t5 = _mm256_unpackhi_epi32(b[4], b[5]),
                      t6 = _mm256_unpacklo_epi32(b[6], b[7]),
                      t7 = _mm256_unpackhi_epi32(b[6], b[7]);
        const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2),
                      u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3),
                      u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6),
                      u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
        __m256i w0 = _mm256_permute2x128_si256(u0, u4, 0x20),
                w4 = _mm256_permute2x128_si256(u0, u4, 0x31);
        __m256i w1 = _mm256_permute2x128_si256(u1, u5, 0x20),
                w5 = _mm256_permute2x128_si256(u1, u5, 0x31);
        __m256i w2 = _mm256_permute2x128_si256(u2, u6, 0x20),
                w6 = _mm256_permute2x128_si256(u2, u6, 0x31);
        __m256i w3 = _mm256_permute2x128_si256(u3, u7, 0x20),
                w7 = _mm256_permute2x128_si256(u3, u7, 0x31);
        // The merge network's stages, as in C2P_MergeBlock.
        C2P_EXCHANGE(w0, w1, 4, m4);
        C2P_EXCHANGE(w2, w3, 4, m4);
        C2P_EXCHANGE(w4, w5, 4, m4);
        C2P_EXCHANGE(w6, w7, 4, m4);
        C2P_EXCHANGE(w0, w2, 8, m8);
        C2P_EXCHANGE(w1, w3, 8, m8);
        C2P_EXCHANGE(w4, w6, 8, m8);
        C2P_EXCHANGE(w5, w7, 8, m8);
        C2P_EXCHANGE(w0, w4, 16, m16);
        C2P_EXCHANGE(w1, w5, 16, m16);
        C2P_EXCHANGE(w2, w6, 16, m16);
        C2P_EXCHANGE(w3, w7, 16, m16);
        C2P_EXCHANGE(w0, w4, 2, m2);
        C2P_EXCHANGE(w2, w6, 2, m2);
        C2P_EXCHANGE(w1, w5, 2, m2);
        C2P_EXCHANGE(w3, w7, 2, m2);
        C2P_EXCHANGE(w0, w2, 1, m1);
        C2P_EXCHANGE(w4, w6, 1, m1);
        C2P_EXCHANGE(w1, w3, 1, m1);
        const __m256i planes[6] = {w3, w1, w6, w4, w2, w0};
        for (int p = 0; p < 6; p++)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + p * planeSize),
                                _mm256_shuffle_epi8(planes[p], swap));
    }
    ConvertBlocksByMask(source, dest, planeSize, blocks - i);
}
#undef C2P_EXCHANGE

bool HasVectorForm() {
    return __builtin_cpu_supports("avx2");
}
#else
bool HasVectorForm() {
    return false;
}
#endif

RowConverter ChooseConverter(bool vector) {
#if defined(__x86_64__)
    if (vector && HasVectorForm()) return ConvertRowVector;
#endif
    (void)vector;
    return ConvertRowMerge;
}

RowConverter convertRow = ChooseConverter(true);

} // namespace

LONG C2PH_CreateBitMaps(ChunkyDisplay* display) {
    const ULONG width = static_cast<ULONG>(display->Width);
    const ULONG height = static_cast<ULONG>(display->Height);
    const ULONG blockSize = (width & ~63u) * height;

    // 1-3. The first bitmap; the conversion starts out aimed at it.
    auto* first = static_cast<UBYTE*>(Alloc(blockSize, ChipCleared));
    if (!first) return 0;
    SetUpBitMap(&display->BitMaps[0], first, width, height);
    display->TargetPlanes = first;
    display->PlaneSize = (width >> 3) * height;
    display->PlaneSkip = 0;

    // 4. The blank pointer; without it the pointer simply stays visible.
    display->BlankPointer = static_cast<UBYTE*>(Alloc(BlankPointerSize, ChipCleared));

    // 5-6. The second bitmap.
    auto* second = static_cast<UBYTE*>(Alloc(blockSize, ChipCleared));
    if (!second) return 0;
    SetUpBitMap(&display->BitMaps[1], second, width, height);
    return 1;
}

void C2PH_SplitBitMap(BitMap* bitmap) {
    const ULONG planeSize = ULONG{bitmap->BytesPerRow} * bitmap->Rows;
    for (int i = 1; i < 8; i++)
        bitmap->Planes[i] = bitmap->Planes[i - 1] + planeSize;
}

void C2PH_FillHAMPlanes(BitMap* bitmap) {
    UBYTE* p6 = bitmap->Planes[6];
    UBYTE* p7 = bitmap->Planes[7];
    for (ULONG row = 0; row < bitmap->Rows; row++) {
        ULONG n = bitmap->BytesPerRow;
        for (; n > 2; n -= 3) {
            for (int i = 0; i < 3; i++) {
                *p6++ = HamPlane6Pattern[i];
                *p7++ = HamPlane7Pattern[i];
            }
        }
        if (n > 0) {
            *p6++ = HamPlane6Pattern[0];
            *p7++ = HamPlane7Pattern[0];
        }
        if (n > 1) {
            *p6++ = HamPlane6Pattern[1];
            *p7++ = HamPlane7Pattern[1];
        }
    }
}

void C2PH_FreeBitMaps(ChunkyDisplay* display) {
    for (BitMap& bitmap : display->BitMaps) {
        if (bitmap.Planes[0]) {
            Free(bitmap.Planes[0]);
            bitmap.Planes[0] = nullptr;
        }
    }
}

void C2P_MergeBlock(const UBYTE block[32], ULONG planes[6]) {
    ULONG w0 = LoadWord(block), w1 = LoadWord(block + 4), w2 = LoadWord(block + 8),
          w3 = LoadWord(block + 12), w4 = LoadWord(block + 16), w5 = LoadWord(block + 20),
          w6 = LoadWord(block + 24), w7 = LoadWord(block + 28);
    Exchange(w0, w1, 4, 0x0F0F0F0F);
    Exchange(w2, w3, 4, 0x0F0F0F0F);
    Exchange(w4, w5, 4, 0x0F0F0F0F);
    Exchange(w6, w7, 4, 0x0F0F0F0F);

    Exchange(w0, w2, 8, 0x00FF00FF);
    Exchange(w1, w3, 8, 0x00FF00FF);
    Exchange(w4, w6, 8, 0x00FF00FF);
    Exchange(w5, w7, 8, 0x00FF00FF);

    Exchange(w0, w4, 16, 0x0000FFFF);
    Exchange(w1, w5, 16, 0x0000FFFF);
    Exchange(w2, w6, 16, 0x0000FFFF);
    Exchange(w3, w7, 16, 0x0000FFFF);

    Exchange(w0, w4, 2, 0x33333333);
    Exchange(w2, w6, 2, 0x33333333);
    Exchange(w1, w5, 2, 0x33333333);
    Exchange(w3, w7, 2, 0x33333333);

    // w5 and w7 now hold bits 0 and 1 of the bytes, which are not shown.
    Exchange(w0, w2, 1, 0x55555555);
    Exchange(w4, w6, 1, 0x55555555);
    Exchange(w1, w3, 1, 0x55555555);

    planes[5] = w0;
    planes[4] = w2;
    planes[3] = w4;
    planes[2] = w6;
    planes[1] = w1;
    planes[0] = w3;
}

bool C2P_UseVector(bool on) {
    convertRow = ChooseConverter(on);
    return convertRow != ConvertRowMerge;
}

// Cost: one block of 32 chunky bytes per step, read as eight words and written
// as six plane words; no branches inside a block, no writes to planes 6 and 7.
void GoC2P(ChunkyDisplay* display) {
    const ULONG bytesPerRow = static_cast<ULONG>(display->BytesPerRow);

    // 1. The column range in chunky bytes, widened to whole blocks.
    const ULONG left =
        (static_cast<ULONG>(display->BytesPerPixel) * static_cast<ULONG>(display->ViewLeft)) & ~31u;
    const ULONG right =
        (static_cast<ULONG>(display->BytesPerPixel) * static_cast<ULONG>(display->ViewRight) + 31) &
        ~31u;
    const ULONG span = right - left;

    // 2. What each row leaves out, in chunky longwords and plane bytes.
    display->ChunkySkip = (bytesPerRow - span) >> 2;
    display->PlaneSkip =
        (static_cast<ULONG>(display->PlanarWidth) - static_cast<ULONG>(display->XScale) * span) >>
        3;

    // 3. Rows ViewTop .. ViewBottom - 1; an empty view converts nothing.
    if (display->ViewBottom <= display->ViewTop) return;
    const UBYTE* source =
        display->Pixels + ((bytesPerRow * static_cast<ULONG>(display->ViewTop) + left) & ~3u);

    // 4. The same offset in every plane.
    ULONG dest = (static_cast<ULONG>(display->PlanarWidth) * static_cast<ULONG>(display->ViewTop) *
                  static_cast<ULONG>(display->YScale)) /
                     8 +
                 (static_cast<ULONG>(display->XScale) * left) / 8;

    // 5. Block by block, row by row.
    const ULONG blocks = span / 32;
    if (display->ChunkySkip == 0 && display->PlaneSkip == 0) {
        // Rows follow each other without a gap in both: one run of blocks.
        const ULONG rows = static_cast<ULONG>(display->ViewBottom - display->ViewTop);
        convertRow(source, display->TargetPlanes + dest, display->PlaneSize, blocks * rows);
        return;
    }
    for (LONG row = display->ViewTop; row < display->ViewBottom; row++) {
        convertRow(source, display->TargetPlanes + dest, display->PlaneSize, blocks);
        source += span + 4 * display->ChunkySkip;
        dest += 4 * blocks + display->PlaneSkip;
    }
}
