#include "record/gif/palette_index.h"

PaletteIndex::PaletteIndex(const std::vector<std::uint32_t>& palette) {
    for (std::size_t i = palette.size(); i-- > 0;) {
        const std::uint32_t colour = palette[i] & 0xFFFFFF;
        std::size_t slot = slotOf(colour);
        while (table[slot].used && table[slot].colour != colour)
            slot = (slot + 1) % tableSize;
        // The first entry of a colour named twice wins, as a search from the start would find.
        table[slot] = {colour, static_cast<std::uint8_t>(i), true};
    }
}

std::uint8_t PaletteIndex::operator()(std::uint32_t word) const {
    const std::uint32_t colour = word & 0xFFFFFF;
    for (std::size_t slot = slotOf(colour); table[slot].used; slot = (slot + 1) % tableSize)
        if (table[slot].colour == colour) return table[slot].index;
    return 0;
}
