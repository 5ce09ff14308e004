#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Finds each colour's entry in a palette of up to 256 colours, in a table of its own: a lookup
// per pixel costs a hash and a compare, whatever the palette's size.
class PaletteIndex final {
public:
    explicit PaletteIndex(const std::vector<std::uint32_t>& palette);

    // The entry of the word's colour (its alpha aside); 0 for a colour the palette lacks.
    std::uint8_t operator()(std::uint32_t word) const;

private:
    static constexpr std::size_t tableSize = 1024;
    static std::size_t slotOf(std::uint32_t colour) { return colour * 2654435761u >> 22; }

    struct Slot {
        std::uint32_t colour;
        std::uint8_t index;
        bool used;
    };
    std::array<Slot, tableSize> table{};
};
