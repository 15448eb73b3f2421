// The four kinds of men, drawn as character grids: one letter per pixel, '.' transparent.
#include <cstring>
#include <map>
#include <string>

#include "assets.h"

namespace ag {

namespace {

// A man: its file, its clothes and its picture (rows are laid left-aligned, the block centred).
struct ManArt {
  const char* file;
  Color clothes, clothes_dark;
  const char* rows[20];
};

// Colours shared by all men; 'c' and 'C' are each man's own clothes.
Color ManColor(char ch, const ManArt& art) {
  static const std::map<char, Color> kShared = {
      {'k', Rgb(26, 20, 30)},    {'s', Rgb(246, 200, 156)}, {'S', Rgb(210, 152, 112)}, {'h', Rgb(96, 54, 24)},
      {'p', Rgb(54, 58, 92)},    {'b', Rgb(66, 38, 22)},    {'w', Rgb(250, 250, 250)}, {'m', Rgb(190, 196, 206)},
      {'M', Rgb(120, 128, 144)}, {'r', Rgb(220, 36, 48)},   {'y', Rgb(250, 220, 60)}};
  if (ch == 'c') return art.clothes;
  if (ch == 'C') return art.clothes_dark;
  auto it = kShared.find(ch);
  return it == kShared.end() ? Rgb(0, 0, 0, 0) : it->second;
}

// The guard stands at attention under his helmet: he never moves.
const ManArt kSentinel = {"pixmaps/man_sen.png", Rgb(150, 70, 190), Rgb(96, 40, 126),
                          {"....kkkk....",
                           "...kmmmmk...",
                           "..kmwmmmMk..",
                           "..kMMMMMMk..",
                           "..kssssssk..",
                           "..ksksksSk..",
                           "..kssssssk..",
                           "...kksskk...",
                           "..kcccccck..",
                           ".kccyccycck.",
                           ".ksccccccsk.",
                           ".ksCccccCsk.",
                           ".kkkCCCCkkk.",
                           "...kppppk...",
                           "...kpkkpk...",
                           "...kpkkpk...",
                           "..kbbkkbbk..",
                           "..kkk..kkk..",
                           nullptr}};

// The follower waves you on with one arm and strides in step with you.
const ManArt kFollower = {"pixmaps/man_flw.png", Rgb(60, 170, 236), Rgb(30, 104, 170),
                          {"....kkkk....",
                           "...kcccck...",
                           "..kcccccckk.",
                           "..khhhhkkkk.",
                           "..kssssssk..",
                           "..ksksksSk..",
                           "..kssssssk.k",
                           "...kksskk.ks",
                           "..kcccccckcs",
                           ".kccccccccck",
                           ".ksccccccck.",
                           ".ksCccccCk..",
                           ".kkkCCCCk...",
                           "...kppppk...",
                           "..kppkkppk..",
                           ".kppk..kppk.",
                           ".kbbk..kbbk.",
                           ".kkk....kkk.",
                           nullptr}};

// The wanderer throws up his arms and runs every which way.
const ManArt kRandom = {"pixmaps/man_rnd.png", Rgb(246, 206, 36), Rgb(184, 140, 20),
                        {"ks..k.k..sk.",
                         "ks.khkhk.sk.",
                         "ksk.hhhhksk.",
                         ".kkhhhhhhk..",
                         ".ksksssssk..",
                         ".kswkssswk..",
                         ".ksskkkssk..",
                         ".kkkrrrkkk..",
                         ".kcckkkcck..",
                         ".kcccccccck.",
                         "..kcccccck..",
                         "..kCccccCk..",
                         "..kkCCCCkk..",
                         "...kppppk...",
                         "...kpkkpk...",
                         "..kpk..kpk..",
                         ".kbbk..kbbk.",
                         ".kkk....kkk.",
                         nullptr}};

// The runaway leans forward and sprints away from you.
const ManArt kOpposite = {"pixmaps/man_opp.png", Rgb(244, 116, 30), Rgb(176, 70, 12),
                          {"......kkkk..",
                           ".kk..khhhhk.",
                           "..kkkhhhhhk.",
                           "....khssssk.",
                           "....kssksk..",
                           "....ksssssk.",
                           ".....kssskk.",
                           "....kcccck..",
                           ".skkcccccckks",
                           ".sk.kcccck.k",
                           "....kCcccCk.",
                           "....kkCCkk..",
                           "...kpppppk..",
                           "..kppk.kppk.",
                           ".kppk...kpk.",
                           "kbbk....kpk.",
                           "kkk.....kbbk",
                           "........kkkk",
                           nullptr}};

Image Draw(const ManArt& art) {
  int rows = 0, width = 0;
  while (art.rows[rows]) width = std::max<int>(width, std::strlen(art.rows[rows])), ++rows;
  Image img(20, 20);
  int x0 = (20 - width) / 2, y0 = 20 - rows - 1;  // feet one pixel above the cell's bottom
  for (int r = 0; r < rows; ++r)
    for (int c = 0; art.rows[r][c]; ++c) {
      Color col = ManColor(art.rows[r][c], art);
      if (col.a) img.At(x0 + c, y0 + r) = col;
    }
  return img;
}

}  // namespace

std::vector<NamedImage> MakeMen() {
  std::vector<NamedImage> out;
  for (const ManArt* art : {&kSentinel, &kFollower, &kRandom, &kOpposite})
    out.push_back({art->file, Keyed(Draw(*art)), true});
  return out;
}

}  // namespace ag
