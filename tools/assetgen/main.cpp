// assetgen: writes every picture and sound of Grimsy Vypra.
//   assetgen --out DIR [--images-only]   DIR/pixmaps/*.png, DIR/icons/*.png (desktop menus), DIR/music/*.ogg
//   assetgen --preview DIR               contact sheets, composed frames and the menu
//   assetgen --compare DIR_A DIR_B       pixel comparison of every generated PNG in the two folders
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "assets.h"
#include "font.h"
#include "music.h"
#include "ogg_io.h"
#include "png_io.h"
#include "preview.h"

namespace {

bool MakeDir(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool WriteImages(const std::string& dir) {
  if (!MakeDir(dir)) return false;
  bool ok = true;
  for (const ag::NamedImage& n : ag::MakeAllImages()) {
    std::string folder = dir + "/" + n.path.substr(0, n.path.find('/'));
    if (!MakeDir(folder) || !ag::WritePng(dir + "/" + n.path, n.image)) {
      fprintf(stderr, "assetgen: cannot write %s\n", n.path.c_str());
      ok = false;
    }
  }
  return ok;
}

bool WriteSounds(const std::string& dir) {
  if (!MakeDir(dir) || !MakeDir(dir + "/music")) return false;
  bool ok = true;
  int serial = 0x47560000;  // fixed stream numbers keep the files identical from run to run
  for (const ag::NamedSound& s : ag::MakeAllSounds()) {
    // Music loops need more room than the short effects to stay clean at this quality.
    float quality = s.path.find("sfx") == std::string::npos ? 0.1f : 0.2f;
    if (!ag::WriteOgg(dir + "/" + s.path, s.sound, quality, serial++)) {
      fprintf(stderr, "assetgen: cannot write %s\n", s.path.c_str());
      ok = false;
    }
  }
  return ok;
}

// Compares the pixels of every image the generator makes, as read back from two folders.
int Compare(const std::string& a, const std::string& b) {
  int differences = 0;
  for (const ag::NamedImage& n : ag::MakeAllImages()) {
    ag::Image ia, ib;
    if (!ag::ReadPng(a + "/" + n.path, ia) || !ag::ReadPng(b + "/" + n.path, ib)) {
      fprintf(stderr, "missing or unreadable: %s\n", n.path.c_str());
      ++differences;
      continue;
    }
    bool same = ia.w == ib.w && ia.h == ib.h;
    for (size_t i = 0; same && i < ia.px.size(); ++i)
      same = ia.px[i].r == ib.px[i].r && ia.px[i].g == ib.px[i].g && ia.px[i].b == ib.px[i].b;
    if (!same) {
      fprintf(stderr, "pixels differ: %s\n", n.path.c_str());
      ++differences;
    }
  }
  printf("%d image(s) differ\n", differences);
  return differences == 0 ? 0 : 1;
}

int Usage() {
  fprintf(stderr, "usage: assetgen --out DIR [--images-only] | --preview DIR | --compare DIR_A DIR_B\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  if (!ag::FontInit()) {
    fprintf(stderr, "assetgen: FreeType or the DejaVu fonts are missing\n");
    return 1;
  }
  std::string mode = argv[1], dir = argv[2];
  if (mode == "--out") {
    bool images_only = argc > 3 && std::strcmp(argv[3], "--images-only") == 0;
    bool ok = WriteImages(dir) && (images_only || WriteSounds(dir));
    return ok ? 0 : 1;
  }
  if (mode == "--preview") return MakeDir(dir) && ag::WritePreviews(dir, ag::MakeAllImages()) ? 0 : 1;
  if (mode == "--compare" && argc > 3) return Compare(dir, argv[3]);
  return Usage();
}
