// Logical palettes: kept as data, selected into device contexts and realised.
// On a true-colour display nothing draws through them; a described 8-bit
// device context lets the program's palette code run all the same.
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <algorithm>

namespace {

constexpr WORD PALETTE_VERSION = 0x300;

PaletteState& palette_state() { return win32State().palette; }

bool palette_isLive(HPALETTE palette) { return handles_isLive(palette_state().palettes, palette); }

}  // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != PALETTE_VERSION || palette->palNumEntries == 0) {
        return nullptr;
    }
    auto* created = new PlatformPalette;
    created->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    palette_state().palettes.push_back(created);
    return created;
}

HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    if (!gdi_isLive(dc) || !palette_isLive(palette)) {
        return nullptr;
    }
    HPALETTE previous = dc->palette;
    dc->palette = palette;
    return previous;
}

// Every entry of the selected palette gets its own colour: the device has
// them all to give.
UINT WINAPI RealizePalette(HDC dc) {
    if (!gdi_isLive(dc) || !dc->palette) {
        return 0;
    }
    return static_cast<UINT>(dc->palette->entries.size());
}

UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!palette_isLive(palette)) {
        return 0;
    }
    UINT size = static_cast<UINT>(palette->entries.size());
    if (!entries) {
        return size;
    }
    if (start >= size) {
        return 0;
    }
    UINT copied = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, copied, entries);
    return copied;
}

BOOL WINAPI UpdateColors(HDC dc) { return gdi_isLive(dc); }

// Palettes are the only GDI objects the layer makes. One still selected is
// taken out of its device context first, so that none points at freed data.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    auto palette = static_cast<HPALETTE>(object);
    if (!palette_isLive(palette)) {
        return FALSE;
    }
    gdi_unselectPalette(palette);
    palette_state().palettes.erase(
        std::find(palette_state().palettes.begin(), palette_state().palettes.end(), palette));
    delete palette;
    return TRUE;
}
