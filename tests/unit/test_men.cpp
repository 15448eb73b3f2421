#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/man_look.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "model/tape.h"
#include "net/net_game.h"
#include "session/game.h"
#include "support/art.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

namespace {

struct MoveCase {
  int type;
  int x, y;
  int direction;
  int want_x, want_y;
};

// Building a GV_Man already takes three numbers from rand() for a cell and type that the setters
// then overwrite. A test that counts random numbers must therefore call this before it seeds.
GV_Man Man_At(int type, int x, int y) {
  GV_Man man;
  man.Set_Type(type);
  man.Set_X(x);
  man.Set_Y(y);
  return man;
}

// One step of the man on the program's blocks in play; a wanderer draws from rand().
void Step(GV_Man& man, int direction) {
  GV_Tape draws;
  man.Move(direction, draws, Ob, GrimsyVypra.Get_Obstacles(), GV_Open_Field);
}

// Leaves the generator `count` numbers into the sequence, so a caller has to call srand() with the
// same seed again before the code under test can meet these values.
std::vector<int> Rand_Sequence(unsigned seed, int count) {
  srand(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(rand());
  return values;
}

}  // namespace

// The program's first game takes the first 59 numbers of the unseeded generator: five men
// (cell, type), then 22 blocks (cell). Nothing else built at start-up draws one, not even
// the network game's engine with its models, linked in here as in the program. First in
// its file, since later tests play the program's game.
TEST(Men, ProgramsFirstGameTakesTheGeneratorsFirstNumbers) {
  ASSERT_NE(&GV_Network, nullptr);
  srand(1);  // the generator's state before anything seeds it
  GV_Model expected;
  expected.Draw_First_Places();
  for (int m = 0; m < GV_Model::Men_Count; ++m) {
    EXPECT_EQ(GV_Program_Model.HottMen[m].Get_X(), expected.HottMen[m].Get_X()) << "man " << m;
    EXPECT_EQ(GV_Program_Model.HottMen[m].Get_Y(), expected.HottMen[m].Get_Y()) << "man " << m;
    EXPECT_EQ(GV_Program_Model.HottMen[m].Get_Type(), expected.HottMen[m].Get_Type()) << "man " << m;
  }
  for (int k = 0; k < GV_Model::Blocks_Count; ++k) {
    EXPECT_EQ(GV_Program_Model.Ob[k].Get_X(), expected.Ob[k].Get_X()) << "block " << k;
    EXPECT_EQ(GV_Program_Model.Ob[k].Get_Y(), expected.Ob[k].Get_Y()) << "block " << k;
  }
  const std::vector<int> reference = Rand_Sequence(1, 60);
  srand(1);
  GV_Model copy_target = GV_Program_Model;
  copy_target.Draw_First_Places();
  EXPECT_EQ(rand(), reference[59]) << "the first places take 59 numbers";
}

// Directions are 0 up, 1 right, 2 left and 3 down, and a step is 20 pixels. A fleer takes the
// opposite one, 3 - direction: at 760,500 direction 1 sends it left to 740,500. Cells run from 20
// to 760 across and from 20 to 500 down.
TEST(Men, MoveFollowsTypeAndStaysInsideThePlayingArea) {
  const MoveCase cases[] = {
      // Followers at the top-left corner: blocked up and left, free right and down.
      {1, 20, 20, 0, 20, 20},
      {1, 20, 20, 2, 20, 20},
      {1, 20, 20, 1, 40, 20},
      {1, 20, 20, 3, 20, 40},
      // Followers at the bottom-right corner.
      {1, 760, 500, 3, 760, 500},
      {1, 760, 500, 1, 760, 500},
      {1, 760, 500, 0, 760, 480},
      {1, 760, 500, 2, 740, 500},
      // Fleers step against the direction, and not past the edge they would reach.
      {3, 760, 500, 0, 760, 500},
      {3, 760, 500, 1, 740, 500},
      {3, 760, 500, 3, 760, 480},
      {3, 760, 500, 2, 760, 500},
      {3, 400, 20, 3, 400, 20},
      {3, 400, 20, 0, 400, 40},
      {3, 20, 300, 1, 20, 300},
      {3, 20, 300, 2, 40, 300},
      // Standing men, unknown types and unknown directions never move.
      {0, 400, 300, 0, 400, 300},
      {0, 400, 300, 3, 400, 300},
      {7, 400, 300, 1, 400, 300},
      {-1, 400, 300, 1, 400, 300},
      {1, 400, 300, 4, 400, 300},
      {1, 400, 300, 99, 400, 300},
      {3, 400, 300, -1, 400, 300},
      {3, 400, 300, 98, 400, 300},
  };
  for (const MoveCase& c : cases) {
    GV_Man man = Man_At(c.type, c.x, c.y);
    Step(man, c.direction);
    EXPECT_EQ(man.Get_X(), c.want_x) << "type " << c.type << " at " << c.x << "," << c.y << " dir "
                                     << c.direction;
    EXPECT_EQ(man.Get_Y(), c.want_y) << "type " << c.type << " at " << c.x << "," << c.y << " dir "
                                     << c.direction;
  }
}

TEST(Men, ABlockStopsAManAsTheBorderDoes) {
  GrimsyVypra.Set_Obstacles(1);
  // The block fills the cell between the two starting places, one step right of 400 and one step
  // left of 440.
  Ob[0].Set_Coords(420, 300);
  const MoveCase cases[] = {
      {1, 400, 300, 1, 400, 300},  // a follower toward the block stays
      {3, 400, 300, 2, 400, 300},  // so does a fleer fleeing into it
      {1, 400, 300, 2, 380, 300},  // any other way is open
      {3, 440, 300, 1, 440, 300},
  };
  for (const MoveCase& c : cases) {
    GV_Man man = Man_At(c.type, c.x, c.y);
    Step(man, c.direction);
    EXPECT_EQ(man.Get_X(), c.want_x) << "type " << c.type << " dir " << c.direction;
    EXPECT_EQ(man.Get_Y(), c.want_y) << "type " << c.type << " dir " << c.direction;
  }
  // The count belongs to the shared game, so later tests would meet this block. The checks above
  // are EXPECTs, which do not return early, so a failed case still gets here.
  GrimsyVypra.Set_Obstacles(0);
}

TEST(Men, WandererDrawsExactlyOneNumberPerMoveAndStepsLikeAFollower) {
  const int moves = 400;
  // One number more than the moves use: the last one shows afterwards where the generator stands.
  const std::vector<int> reference = Rand_Sequence(2024, moves + 1);
  // Starting in a corner makes many of the drawn directions blocked.
  GV_Man wanderer = Man_At(2, 20, 20);
  GV_Man follower = Man_At(1, 20, 20);
  // Seeded after both men are built, since their constructors draw too and would shift the
  // sequence.
  srand(2024);
  for (int i = 0; i < moves; ++i) {
    // The wanderer is told to go up each time; it matches the follower only if it ignores that and
    // uses its own draw modulo 4.
    Step(wanderer, 0);
    Step(follower, reference[i] % 4);
    ASSERT_EQ(wanderer.Get_X(), follower.Get_X()) << "move " << i;
    ASSERT_EQ(wanderer.Get_Y(), follower.Get_Y()) << "move " << i;
  }
  // After 400 moves the next number must be reference[400]; a move that drew twice, or not at all
  // when blocked, would show here.
  EXPECT_EQ(rand(), reference[moves]);
}

TEST(Men, OtherTypesDrawNoRandomNumber) {
  const int next = Rand_Sequence(77, 1)[0];
  GV_Man men[] = {Man_At(0, 400, 300), Man_At(1, 400, 300), Man_At(3, 400, 300), Man_At(5, 400, 300)};
  srand(77);
  for (GV_Man& man : men) {
    for (int direction = 0; direction < 4; ++direction) Step(man, direction);
  }
  EXPECT_EQ(rand(), next);
}

TEST(Men, FirstPlaceDrawsCellThenTypeAndNothingElse) {
  const std::vector<int> reference = Rand_Sequence(9, 4);
  srand(9);
  GV_Man man;
  EXPECT_EQ(rand(), reference[0]) << "a man made draws nothing";
  srand(9);
  man.Draw_First_Place(GV_Open_Field);
  EXPECT_EQ(man.Get_X(), 20 + 20 * (reference[0] % 38));
  EXPECT_EQ(man.Get_Y(), 20 + 20 * (reference[1] % 25));
  EXPECT_EQ(man.Get_Type(), reference[2] % 4);
  EXPECT_EQ(man.Get_Size(), 20);
  EXPECT_EQ(man.Get_Ouch(), 0);
  EXPECT_EQ(rand(), reference[3]);

  for (int i = 0; i < 2000; ++i) {
    GV_Man placed;
    placed.Draw_First_Place(GV_Open_Field);
    ASSERT_TRUE(placed.Get_X() >= 20 && placed.Get_X() <= 760 && placed.Get_X() % 20 == 0) << placed.Get_X();
    ASSERT_TRUE(placed.Get_Y() >= 20 && placed.Get_Y() <= 500 && placed.Get_Y() % 20 == 0) << placed.Get_Y();
    ASSERT_TRUE(placed.Get_Type() >= 0 && placed.Get_Type() <= 3) << placed.Get_Type();
  }
}

// Four sprites of their own colours, each with one pure-blue pixel in its top-left corner.
class MenDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  // The files must be written before Load_Sprites reads them. `dir` is a member, so it is already
  // set up by now.
  void SetUp() override {
    GV_Test_Write_Sprites(
        {{"man_sen", 0xFF0000}, {"man_rnd", 0x00FF00}, {"man_flw", 0xFFFF00}, {"man_opp", 0xFF00FF}});
    GV_Man_Look::Load_Sprites();
  }

  GV_Test_Temp_Dir dir;
};

TEST_F(MenDraw, SpriteFollowsTypeWithBlueTransparent) {
  // Types run stand, follow, wander, flee; an unknown type keeps the last sprite.
  const struct {
    int type;
    Uint32 colour;
  } cases[] = {{0, 0xFF0000}, {1, 0xFFFF00}, {2, 0x00FF00}, {3, 0xFF00FF},
               {9, 0xFF00FF}, {1, 0xFFFF00}, {-2, 0xFFFF00}};
  GV_Man man = Man_At(0, 100, 120);
  // One look draws all the cases, so their order matters: type 9 comes after 3 and -2 after 1, and
  // both expect the colour of the case before.
  GV_Man_Look look;
  for (const auto& c : cases) {
    GV_Test_Fill_Screen(0, 0, 0);
    man.Set_Type(c.type);
    look.Draw(man);
    EXPECT_EQ(GV_Test_Pixel(105, 125), c.colour) << "type " << c.type;
    EXPECT_EQ(GV_Test_Pixel(100, 120), 0x000000u)
        << "the blue corner must not cover the field, type " << c.type;
    EXPECT_EQ(GV_Test_Pixel(99, 125), 0x000000u) << "drawn outside its cell, type " << c.type;
  }
}

TEST_F(MenDraw, SpritesAreSharedAndNotReloadedByNewMen) {
  GV_Man first = Man_At(1, 100, 120);
  GV_Man_Look first_look;
  first_look.Draw(first);
  // With the files gone, a second load could not bring the sprite back, so the yellow pixel below
  // has to come from the shared image.
  std::filesystem::remove_all("pixmaps");
  GV_Man second = Man_At(1, 300, 320);
  GV_Man_Look second_look;
  GV_Test_Fill_Screen(0, 0, 0);
  second_look.Draw(second);
  EXPECT_EQ(second_look.Get_Image(), first_look.Get_Image());
  EXPECT_EQ(GV_Test_Pixel(305, 325), 0xFFFF00u);
}
