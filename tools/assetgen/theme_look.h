// The colours that framed pictures take from each theme.
#ifndef GV_ASSETGEN_THEME_LOOK_H
#define GV_ASSETGEN_THEME_LOOK_H

#include <string>

#include "assets.h"

namespace ag {

struct ThemeLook {
  Color frame_light, frame_dark, fill_top, fill_bottom, text_top, text_bottom, text_outline;
};

ThemeLook LookOf(Theme t);
// A framed panel of the given size filled with the look's gradient.
Image FramedPanel(int w, int h, const ThemeLook& look);
// The 200 x 100 countdown picture of a theme showing `text`.
Image CountdownPicture(Theme t, const std::string& text);

}  // namespace ag

#endif
