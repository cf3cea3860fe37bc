// The program icons: the player's ship over the night sky, in the desktop's usual sizes.
#pragma once
#include <string>
#include <vector>

namespace nova::assets {

// The sizes of the icon theme folders written (16 x 16 .. 256 x 256).
const std::vector<int>& icon_sizes();

// Writes DIR/hicolor/NxN/apps/NAME.png for every size, creating the folders; false with why in
// error when one cannot be written.
bool write_icons(const std::string& dir, const std::string& name, std::string& error);

}  // namespace nova::assets
