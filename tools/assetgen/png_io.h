// PNG files through libpng.
#ifndef GV_ASSETGEN_PNG_IO_H
#define GV_ASSETGEN_PNG_IO_H

#include <string>

#include "image.h"

namespace ag {

// Writes an opaque 8-bit RGB PNG (alpha is dropped); returns false on failure.
bool WritePng(const std::string& path, const Image& img);
// Reads any PNG into RGBA; returns false when the file is missing or broken.
bool ReadPng(const std::string& path, Image& out);

}  // namespace ag

#endif
