// The characters that a font shows for the bytes of a text.
#pragma once

#include <array>

#include "window/font.h"

namespace tamrel::window {

using CharacterSet = std::array<char16_t, 256>;

// Control characters are spaces in every set.
const CharacterSet& characterSetOf(const Font& font);

// Whether the bytes stand for signs and pictures, which then come from whatever face has them.
bool isSymbolFont(const Font& font);

}  // namespace tamrel::window
