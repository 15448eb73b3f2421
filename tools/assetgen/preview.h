// Pictures for a developer's eyes only: contact sheets, one composed frame per theme, the menu.
#ifndef GV_ASSETGEN_PREVIEW_H
#define GV_ASSETGEN_PREVIEW_H

#include <string>
#include <vector>

#include "image.h"

namespace ag {

// Writes the previews of `images` (the game's files) into `dir`; false if a file failed.
bool WritePreviews(const std::string& dir, const std::vector<NamedImage>& images);

}  // namespace ag

#endif
