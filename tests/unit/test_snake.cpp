#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "gfx/bitmap.h"
#include "gfx/snake_look.h"
#include "model/snake.h"
#include "support/art.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

namespace {

const int Background = -1;
const int Kept = -2;  // the rule leaves the sprite that was there

// Every sprite file is a square of its own colour (the dead face is shared by both
// players) with a pure blue corner that the colour key must hide.
Uint32 Sprite_Colour(int player, int sprite) {
  const Uint32 green = (player == 2 && sprite != Dead) ? 192 : 64;
  return (8u + 8u * sprite) << 16 | green << 8 | 40u;
}

const Uint32 Ground = 0xf8f8f8;

// Sprite sets are read once per process, so the art is laid out once for all tests and
// stays the working directory.
class Snake_Art : public ::testing::Environment {
 public:
  void SetUp() override {
    GV_Test_Open_Screen();
    folder.emplace();
    // A key corner large enough that the pixel one in from it shows whether it was keyed.
    GV_Test_Write_Snake_Sprites(Sprite_Colour, 4);
  }
  void TearDown() override { folder.reset(); }

 private:
  // Made in SetUp, once the screen is open: the environment lives for the whole process.
  std::optional<GV_Test_Temp_Dir> folder;
};

::testing::Environment* const Art = ::testing::AddGlobalTestEnvironment(new Snake_Art);

// The sprite of `player` whose colour fills the cell at (x, y), or Background.
int Shown(int x, int y, int player = 1) {
  const Uint32 pixel = GV_Test_Pixel(x + 10, y + 10);
  if (pixel == GV_Test_On_Screen(Ground)) return Background;
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    if (pixel == GV_Test_On_Screen(Sprite_Colour(player, sprite))) return sprite;
  }
  ADD_FAILURE() << "unexpected colour " << std::hex << pixel << " at " << std::dec << x << "," << y;
  return Kept;
}

// The snake's pieces chosen for a frame, and shown.
void Draw(GV_Snake& snake, int current, int previous) {
  snake.Choose_Pieces(current, previous);
  GV_Blit_Snake(snake);
}

// One frame as the game shows it: the field painted afresh, then the snake.
void Frame(GV_Snake& snake, int current, int previous) {
  GV_Test_Fill_Screen(Ground >> 16, (Ground >> 8) & 0xff, Ground & 0xff);
  Draw(snake, current, previous);
}

int Sprite_Of(GV_Snake& snake, int index) {
  const int sprite = snake.parts[index].sprite;
  if (sprite == Sprite_Blank) return Background;
  return sprite >= 0 && sprite < Snake_Sprite_Count ? sprite : Kept;
}

}  // namespace

TEST(SnakeBody, ConstructionAndResetLayARowFacingRight) {
  GV_Test_Fill_Screen(Ground >> 16, (Ground >> 8) & 0xff, Ground & 0xff);
  GV_Snake snake;
  EXPECT_EQ(snake.Get_Alive(), 0);
  EXPECT_EQ(snake.Get_Lives(), 0);
  EXPECT_EQ(snake.Get_Blink(), 0);
  EXPECT_EQ(snake.Get_Alpha(), 255);
  EXPECT_EQ(snake.Get_Current_Direction(), 1);
  GV_Blit_Snake(snake);
  EXPECT_EQ(Shown(100, 100), Head_R);  // a new snake has its pieces chosen at once

  snake.Set_Score(7);
  snake.Set_Lives(2);
  snake.Set_Alive(1);
  snake.Set_Blink(3);
  snake.Set_Current_Direction(2);
  snake.Set_Alpha(128);
  GV_Test_Fill_Screen(Ground >> 16, (Ground >> 8) & 0xff, Ground & 0xff);
  snake.Reset(140, 100, 1, 1);
  GV_Blit_Snake(snake);
  EXPECT_EQ(snake.Get_Score(), 7);
  EXPECT_EQ(snake.Get_Lives(), 2);
  EXPECT_EQ(snake.Get_Alive(), 1);
  EXPECT_EQ(snake.Get_Blink(), 3);
  EXPECT_EQ(snake.Get_Current_Direction(), 2);
  EXPECT_EQ(snake.Get_Alpha(), 128);

  ASSERT_EQ(snake.Get_Length(), 5);
  const int row[] = {Head_R, Body_LR, Body_LR, Body_LR, Body_LR, Tail_R};
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(snake.parts[i].Get_X(), 140 - 20 * i);
    EXPECT_EQ(snake.parts[i].Get_Y(), 100);
    EXPECT_EQ(snake.parts[i].in_use, 1);
    EXPECT_EQ(Shown(140 - 20 * i, 100), row[i]) << "segment " << i;
    EXPECT_EQ(GV_Test_Pixel(140 - 20 * i + 1, 101), GV_Test_On_Screen(Ground))
        << "key colour shown on segment " << i;
  }
  for (int i = 6; i < GV_Snake::Capacity; ++i) {
    ASSERT_EQ(snake.parts[i].in_use, 0);
    ASSERT_EQ(snake.Get_Blank(i), 1);
    ASSERT_EQ(snake.parts[i].Get_X(), 140);
    ASSERT_EQ(snake.parts[i].Get_Y(), 100);
  }
}

TEST(SnakeBody, MoveStepsTheHeadAndDragsTheBody) {
  const struct {
    int direction, head_x, head_y;
  } cases[] = {{0, 140, 80}, {1, 160, 100}, {2, 120, 100}, {3, 140, 120}};
  GV_Snake snake;
  for (const auto& move : cases) {
    snake.Reset(140, 100, 1, 1);
    snake.Move(move.direction);
    EXPECT_EQ(snake.parts[0].Get_X(), move.head_x) << move.direction;
    EXPECT_EQ(snake.parts[0].Get_Y(), move.head_y) << move.direction;
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(snake.parts[i].Get_X(), 160 - 20 * i);
    // The slot past the tail keeps the tail's piece and the cell it left, ready for growth.
    EXPECT_EQ(snake.parts[6].in_use, 0);
    EXPECT_EQ(Sprite_Of(snake, 6), Tail_R);
    EXPECT_EQ(snake.parts[6].Get_X(), 40);
  }
}

TEST(SnakeBody, BadDirectionComplainsAndMovesNothing) {
  GV_Snake snake;
  for (int direction : {99, 98, 4, -1}) {
    snake.Reset(140, 100, 1, 1);
    GV_Snake before = snake;
    testing::internal::CaptureStdout();
    snake.Move(direction);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERR: Couldn't Move!");
    EXPECT_EQ(snake.Get_Length(), before.Get_Length());
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(snake.parts[i].x, before.parts[i].x);
      EXPECT_EQ(snake.parts[i].y, before.parts[i].y);
      EXPECT_EQ(snake.parts[i].sprite, before.parts[i].sprite);
    }
  }
}

TEST(SnakeBody, GrowthKeepsTheTailOnItsCellWhileBlanksFillIn) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  snake.Move(1);
  snake.Add_Piece(1);
  EXPECT_EQ(snake.Get_Length(), 6);
  EXPECT_EQ(snake.parts[6].in_use, 1);
  EXPECT_EQ(snake.parts[6].Get_X(), 40);

  // A meal on the second tick, when the slots behind the tail have seen a move already.
  snake.Reset(140, 100, 1, 1);
  snake.Move(1);
  Frame(snake, 1, 1);
  snake.Move(1);
  snake.Add_Piece(3);
  ASSERT_EQ(snake.Get_Length(), 8);
  const struct {
    int head_x, tail_x;
    int blank[9];
  } ticks[] = {
      {180, 60, {0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {200, 60, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {220, 60, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {240, 80, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& tick : ticks) {
    SCOPED_TRACE(tick.head_x);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(snake.Get_Blank(i), tick.blank[i]) << "segment " << i;
    Frame(snake, 1, 1);
    EXPECT_EQ(Shown(tick.head_x, 100), Head_R);
    // The not-yet-grown segments sit on the body's first cells, drawn see-through.
    for (int x = tick.tail_x + 20; x < tick.head_x; x += 20) EXPECT_EQ(Shown(x, 100), Body_LR) << x;
    EXPECT_EQ(Shown(tick.tail_x, 100), Tail_R);
    EXPECT_EQ(Shown(tick.tail_x - 20, 100), Background);
    snake.Move(1);
  }
}

TEST(SnakeBody, RemPieceDropsTheTailDownToTheHead) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  snake.Rem_Piece(1);
  EXPECT_EQ(snake.Get_Length(), 4);
  EXPECT_EQ(snake.parts[5].in_use, 0);
  EXPECT_EQ(snake.Get_Blank(5), 1);
  Frame(snake, 1, 1);
  EXPECT_EQ(Shown(60, 100), Tail_R);
  EXPECT_EQ(Shown(40, 100), Background);

  snake.Rem_Piece(10);
  EXPECT_EQ(snake.Get_Length(), 0);
  Frame(snake, 99, 1);
  EXPECT_EQ(Shown(140, 100), Dead);
  EXPECT_EQ(Shown(120, 100), Background);
}

TEST(SnakeBody, GrowthStopsAtTheCapacity) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  snake.Add_Piece(2000);
  EXPECT_EQ(snake.Get_Length(), GV_Snake::Capacity - 3);
  snake.Add_Piece(1);
  EXPECT_EQ(snake.Get_Length(), GV_Snake::Capacity - 3);
  // Moving and drawing such a snake stays inside the body's slots.
  for (int tick = 0; tick < 3; ++tick) {
    snake.Move(1);
    snake.Set_Full(1);
    Draw(snake, 1, 1);
  }
  EXPECT_EQ(snake.parts[0].Get_X(), 200);
}

TEST(SnakeSprites, HeadAndNeckFollowTheDirections) {
  const struct {
    int current, previous, head, neck;
  } cases[] = {
      {0, 0, Head_U, Body_UD},    {3, 3, Head_D, Body_UD},    {2, 2, Head_L, Body_LR},
      {1, 1, Head_R, Body_LR},    {1, 3, Head_R, Body_RD_UL}, {0, 2, Head_U, Body_RD_UL},
      {0, 1, Head_U, Body_UR_LD}, {2, 3, Head_L, Body_UR_LD}, {2, 0, Head_L, Body_LU_DR},
      {3, 1, Head_D, Body_LU_DR}, {3, 2, Head_D, Body_DL_RU}, {1, 0, Head_R, Body_DL_RU},
      {1, 2, Head_R, Kept},       {0, 3, Head_U, Kept},       {99, 1, Dead, Kept},
      {98, 98, Dead, Kept},       {7, 1, Kept, Kept},
  };
  GV_Snake snake;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << " previous " << c.previous);
    snake.Reset(140, 100, 1, 1);
    // Pieces no rule would pick, so a kept sprite shows as itself.
    snake.parts[0].sprite = Tail_U;
    snake.parts[1].sprite = Tail_D;
    Frame(snake, c.current, c.previous);
    EXPECT_EQ(Shown(140, 100), c.head == Kept ? Tail_U : c.head);
    EXPECT_EQ(Shown(120, 100), c.neck == Kept ? Tail_D : c.neck);
  }
}

TEST(SnakeSprites, TailPointsAtTheSegmentAheadOfIt) {
  const struct {
    int dx, dy, tail;
  } cases[] = {
      {0, -20, Tail_U},  {0, 20, Tail_D},   {-20, 0, Tail_L}, {20, 0, Tail_R},
      {20, -20, Tail_R}, {-20, 20, Tail_L}, {0, 0, Kept},  // sideways wins; a shared cell keeps
  };
  GV_Snake snake;
  for (const auto& c : cases) {
    snake.Reset(140, 100, 1, 1);
    snake.parts[4].Set_X(40 + c.dx);
    snake.parts[4].Set_Y(100 + c.dy);
    snake.parts[5].sprite = Body_UD;
    Draw(snake, 1, 1);
    EXPECT_EQ(Sprite_Of(snake, 5), c.tail == Kept ? Body_UD : c.tail) << c.dx << "," << c.dy;
  }
  // With growth pending the segment before the first blank one becomes the tail; it is
  // drawn before the blank is met, so the new tail shows one frame later.
  snake.Reset(140, 100, 1, 1);
  snake.Add_Piece(2);
  snake.parts[4].Set_X(40);
  snake.parts[4].Set_Y(80);
  snake.parts[5].sprite = Body_UD;
  Frame(snake, 1, 1);
  EXPECT_EQ(Shown(40, 100), Body_UD);
  Frame(snake, 1, 1);
  EXPECT_EQ(Shown(40, 100), Tail_U);
}

TEST(SnakeSprites, CornerIsMadeAtTheNeckAndStaysOnItsCell) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  snake.Move(1);
  Frame(snake, 1, 1);
  snake.Move(3);
  Frame(snake, 3, 1);
  EXPECT_EQ(Shown(160, 120), Head_D);
  EXPECT_EQ(Shown(160, 100), Body_LU_DR);
  EXPECT_EQ(Shown(140, 100), Body_LR);
  snake.Move(3);
  Frame(snake, 3, 3);
  EXPECT_EQ(Shown(160, 140), Head_D);
  EXPECT_EQ(Shown(160, 120), Body_UD);
  EXPECT_EQ(Shown(160, 100), Body_LU_DR);
  EXPECT_EQ(Shown(100, 100), Tail_R);
}

TEST(SnakeSprites, SwallowedLumpTravelsOneCellPerTickAndSkipsTheTail) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  snake.Set_Full(1);
  Frame(snake, 1, 1);
  EXPECT_EQ(Shown(120, 100), Body_LR_F);
  EXPECT_EQ(Shown(100, 100), Body_LR);
  snake.Move(1);
  Frame(snake, 1, 1);
  EXPECT_EQ(Shown(120, 100), Body_LR);
  EXPECT_EQ(Shown(100, 100), Body_LR_F);
  snake.Move(1);
  Frame(snake, 1, 1);
  for (int x = 100; x < 180; x += 20) EXPECT_EQ(Shown(x, 100), Body_LR) << x;
  EXPECT_EQ(Shown(80, 100), Tail_R);

  // Corners carry the lump too.
  snake.Reset(140, 100, 1, 1);
  snake.Move(3);
  Frame(snake, 3, 1);
  snake.Move(3);
  snake.Set_Full(1);
  Frame(snake, 3, 3);
  EXPECT_EQ(Shown(140, 120), Body_UD_F);
  snake.Move(3);
  Frame(snake, 3, 3);
  EXPECT_EQ(Shown(140, 100), Body_LU_DR_F);
  EXPECT_EQ(Shown(140, 120), Body_UD);
}

TEST(SnakeSprites, LumpsOfTwoMealsInARowMerge) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  snake.Set_Full(1);
  Frame(snake, 1, 1);
  snake.Move(1);
  snake.Set_Full(1);
  Frame(snake, 1, 1);
  EXPECT_EQ(Shown(140, 100), Body_LR_F);
  EXPECT_EQ(Shown(100, 100), Body_LR_F);
  EXPECT_EQ(snake.parts[1].full, 0);
  EXPECT_EQ(snake.parts[3].full, 1);
  EXPECT_EQ(snake.parts[5].full, 0);
}

TEST(SnakeSprites, EachPlayerHasOwnSetReadOnceAndSharedAfter) {
  GV_Snake one;
  GV_Snake two;
  two.Reset(140, 400, 1, 2);
  Frame(two, 1, 1);
  EXPECT_EQ(Shown(140, 400, 2), Head_R);
  EXPECT_EQ(Shown(120, 400, 2), Body_LR);
  EXPECT_EQ(Shown(40, 400, 2), Tail_R);
  Frame(two, 99, 1);
  EXPECT_EQ(Shown(140, 400, 1), Dead);  // both players die with the same face

  EXPECT_NE(GV_Snake_Piece_Image(one, Head_R), GV_Snake_Piece_Image(two, Head_R));
  GV_Snake later;
  later.Reset(140, 400, 1, 2);
  EXPECT_EQ(GV_Snake_Piece_Image(later, Head_R), GV_Snake_Piece_Image(two, Head_R));
  EXPECT_EQ(GV_Blank_Piece_Image(), GV_Blank_Piece_Image());
  // A bad player keeps the set the snake had.
  later.Reset(140, 400, 1, 3);
  EXPECT_EQ(GV_Snake_Piece_Image(later, Body_UD), GV_Snake_Piece_Image(two, Body_UD));

  EXPECT_EQ(GV_Snake_Piece_Image(one, Tail_U)->format->BitsPerPixel, screen->format->BitsPerPixel);
  EXPECT_EQ(GV_Snake_Piece_Image(one, Dead)->format->BitsPerPixel, 24);
}

TEST(SnakeSprites, BlinkingBlendsAllButTheDeadFaceAndResetRestoresOpacity) {
  GV_Snake snake;
  snake.Reset(140, 100, 1, 1);
  const Uint32 head = GV_Test_On_Screen(Sprite_Colour(1, Head_R));
  auto blended = [](Uint32 pixel, Uint32 a, Uint32 b) {
    for (int shift : {16, 8, 0}) {
      const int mid = ((a >> shift & 0xff) + (b >> shift & 0xff)) / 2;
      if (std::abs(static_cast<int>(pixel >> shift & 0xff) - mid) > 12) return false;
    }
    return true;
  };

  snake.Switch_Alpha();
  EXPECT_EQ(snake.Get_Alpha(), 128);
  Frame(snake, 1, 1);
  EXPECT_TRUE(blended(GV_Test_Pixel(150, 110), head, GV_Test_On_Screen(Ground)))
      << std::hex << GV_Test_Pixel(150, 110);
  EXPECT_TRUE(blended(GV_Test_Pixel(50, 110), GV_Test_On_Screen(Sprite_Colour(1, Tail_R)),
                      GV_Test_On_Screen(Ground)));
  EXPECT_EQ(GV_Test_Pixel(141, 101), GV_Test_On_Screen(Ground));
  Frame(snake, 99, 1);
  EXPECT_EQ(Shown(140, 100), Dead);

  // A respawn in mid-blink shows an opaque snake and the blink goes on from 128.
  snake.Reset(140, 100, 1, 1);
  EXPECT_EQ(snake.Get_Alpha(), 128);
  Frame(snake, 1, 1);
  EXPECT_EQ(GV_Test_Pixel(150, 110), head);
  snake.Switch_Alpha();
  EXPECT_EQ(snake.Get_Alpha(), 255);
  Frame(snake, 1, 1);
  EXPECT_EQ(GV_Test_Pixel(150, 110), head);
  snake.Switch_Alpha();
  Frame(snake, 1, 1);
  EXPECT_TRUE(blended(GV_Test_Pixel(150, 110), head, GV_Test_On_Screen(Ground)));
  snake.Switch_Alpha();
}

TEST(SnakeSpritesDeathTest, MissingArtDrawsNothingAndPlayGoesOn) {
  // A process of its own, whose sets are read again, here from a folder without them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool played_on = [] {
          GV_Test_Temp_Dir empty;
          GV_Unload_Snake_Sprites();
          GV_Load_Snake_Looks(2);
          GV_Snake snake;
          snake.Reset(140, 400, 1, 2);
          snake.Move(1);
          snake.Add_Piece(2);
          snake.Set_Full(1);
          snake.Switch_Alpha();
          Draw(snake, 99, 1);
          Draw(snake, 1, 1);
          // The grown body still blocks: it is told apart from pending growth.
          return snake.Get_Length() == 7 && GV_Snake_Piece_Image(snake, Head_R) == nullptr &&
                 GV_Blank_Piece_Image() != nullptr && snake.Get_Blank(2) == 0 && snake.Get_Blank(7) == 1;
        }();
        std::exit(played_on ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Error: Couldn't load pixmaps/vypra_head-R2.png");
}
