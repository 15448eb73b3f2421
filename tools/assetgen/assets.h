// Every generator of the game's pictures, one function per family of files.
#ifndef GV_ASSETGEN_ASSETS_H
#define GV_ASSETGEN_ASSETS_H

#include <vector>

#include "image.h"

namespace ag {

// The three play themes, in level order.
enum class Theme { kGrass, kSnow, kDesert };
constexpr Theme kThemes[3] = {Theme::kGrass, Theme::kSnow, Theme::kDesert};
const char* ThemeName(Theme t);

// Snake sprites: both players' sets, the shared dead head and the blank sprite.
std::vector<NamedImage> MakeSnakeSprites();
std::vector<NamedImage> MakeMen();
// One snake piece by its file stem ("head-R", "body-LU-DR_F", ...) for player 1 or 2, transparent where keyed.
Image SnakePiece(const char* stem, int player, double scale = 1.0);

// Tiles, obstacles and countdown pictures of one theme.
std::vector<NamedImage> MakeThemeImages(Theme t);
// The shared look of the score panel (every theme's border2 tile is this pattern).
Image PanelTile();
Color PanelPixel(int screen_x, int screen_y);

// Score digits, lives icons, the bubble, the banners, the window icon and the desktop icons.
std::vector<NamedImage> MakeHudImages();
// The menu background, its labels, values and digits.
std::vector<NamedImage> MakeMenuImages();

std::vector<NamedImage> MakeAllImages();

}  // namespace ag

#endif
