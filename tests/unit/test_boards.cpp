// Boards as data: a board's file is read into the board it draws, a file that cannot be
// played is refused with one line that says where, the shipped boards all pass, and a
// board's walls and wrapped edges hold in play, for the rules and for the computer.
#include "computer/board_view.h"
#include "computer/player.h"
#include "gfx/map.h"
#include "model/board_file.h"
#include "model/events.h"
#include "model/model.h"
#include "model/step.h"
#include "session/boards.h"
#include "session/driver.h"
#include "session/game.h"
#include "session/input.h"
#include "session/steer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string Boards_Dir = std::string(GV_SOURCE_DIR) + "/boards";

// A board of 25 rows, open but for the cells given: each (row, column, cell).
struct Cell_Put {
  int row;
  int column;
  char cell;
};
std::string Rows_With(const std::vector<Cell_Put>& puts, int rows = Area_Rows) {
  std::vector<std::string> grid(rows, std::string(Area_Columns, '.'));
  for (const Cell_Put& put : puts) grid[put.row][put.column] = put.cell;
  std::string text;
  for (const std::string& row : grid) text += row + "\n";
  return text;
}

// Two starts far from everything, for boards that seat two snakes.
const std::vector<Cell_Put> Two_Starts = {{4, 6, '1'}, {19, 6, '2'}};

std::vector<Cell_Put> With(std::vector<Cell_Put> puts, const std::vector<Cell_Put>& more) {
  puts.insert(puts.end(), more.begin(), more.end());
  return puts;
}

// Two start rows of twelve cells, every other cell a wall: playable but for its room.
std::string Walled_In_Starts() {
  std::vector<Cell_Put> puts;
  for (int row = 0; row < Area_Rows; row++) {
    for (int column = 0; column < Area_Columns; column++) {
      const bool lane = (row == 4 || row == 19) && column < 12;
      if (!lane) puts.push_back({row, column, '#'});
    }
  }
  return Rows_With(With(puts, Two_Starts));
}

std::vector<std::string> Shipped_Boards() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(Boards_Dir)) {
    if (entry.path().extension() == ".board") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(BoardFile, ReadsSettingsWallsAndStartsIntoTheBoard) {
  const std::string text =
      "# a comment line\n"
      "name = The Cross   # shown in the menu\n"
      "wrap = yes\n"
      "theme = snow\n"
      "heading2 = up\n" +
      Rows_With(With(Two_Starts, {{0, 0, '#'}, {12, 37, '#'}, {24, 20, '#'}}));
  const GV_Board_File read = GV_Read_Board_Text(text, "cross.board", 2);
  ASSERT_TRUE(read.Playable()) << read.refusal;
  EXPECT_EQ(read.name, "The Cross");
  EXPECT_EQ(read.theme, Theme_Snow);
  EXPECT_TRUE(read.board.wrap);
  EXPECT_EQ(read.board.starts[0].x, 140);
  EXPECT_EQ(read.board.starts[0].y, 100);
  EXPECT_EQ(read.board.starts[0].heading, Dir_Right);
  EXPECT_EQ(read.board.starts[1].heading, Dir_Up);
  int walls = 0;
  for (int row = 0; row < Area_Rows; row++) {
    for (int column = 0; column < Area_Columns; column++) walls += read.board.walls.At(column, row);
  }
  EXPECT_EQ(walls, 3);
  EXPECT_TRUE(read.board.Wall_At(Area_Left, Area_Top));
  EXPECT_TRUE(read.board.Wall_At(Area_Right, Area_Top + 12 * Cell_Size));
  EXPECT_TRUE(read.board.Wall_At(Area_Left + 20 * Cell_Size, Area_Bottom));
  EXPECT_FALSE(read.board.Wall_At(Area_Left + Cell_Size, Area_Top));
}

TEST(BoardFile, WithoutANameTheFilesNameIsShown) {
  EXPECT_EQ(GV_Read_Board_Text(Rows_With(Two_Starts), "some/where/my_maze.board", 2).name, "my_maze");
}

// Each refusal is one line that names the file and says where and what.
TEST(BoardFile, ABoardThatCannotBePlayedIsRefusedWithOneLineSayingWhere) {
  std::string long_row = Rows_With(Two_Starts);
  long_row.insert(3 * (Area_Columns + 1), "..");  // row 4 two cells too long
  std::string short_row = Rows_With(Two_Starts);
  short_row.erase(10 * (Area_Columns + 1), 3);  // row 11 three cells short
  // A wall in front of start 1, three cells ahead of it.
  const std::string blocked_ahead = Rows_With(With(Two_Starts, {{4, 10, '#'}}));
  // A wall box round the corner cell at row 25, column 38.
  const std::string cut_off = Rows_With(With(Two_Starts, {{23, 37, '#'}, {24, 36, '#'}}));
  // Without wrap the edge stops start 1 heading left two cells from it.
  const std::string edge_ahead = "heading1 = left\n" + Rows_With({{4, 2, '1'}, {19, 6, '2'}});
  const struct {
    const char* what;
    std::string text;
    int snakes;
    std::string says;
  } cases[] = {
      {"unknown character", Rows_With(With(Two_Starts, {{2, 6, 'x'}})), 2,
       "b.board: row 3, column 7: unknown character 'x'"},
      {"control character", Rows_With(With(Two_Starts, {{2, 6, '\t'}})), 2,
       "row 3, column 7: unknown character code 9"},
      {"row too long", long_row, 2, "row 4, column 39: the row is 40 cells long"},
      {"row too short", short_row, 2, "row 11, column 36: the row is 35 cells long"},
      {"too few rows", Rows_With(Two_Starts, 24), 2, "row 25, column 1: the board ends after 24 rows"},
      {"too many rows", Rows_With(Two_Starts, 26), 2, "row 26, column 1: more than 25 rows"},
      {"start missing", Rows_With(Two_Starts), 3, "no start 3 for the 3 snakes asked"},
      {"start twice", Rows_With(With(Two_Starts, {{8, 8, '1'}})), 2,
       "row 9, column 9: a second start 1, the first is at row 5, column 7"},
      {"wall ahead", blocked_ahead, 2, "row 5, column 7: start 1 has 3 open cells ahead, fewer than 5"},
      {"edge ahead", edge_ahead, 2, "row 5, column 3: start 1 has 2 open cells ahead"},
      {"cut off", cut_off, 2, "row 25, column 38: an open cell that no start can reach"},
      {"unknown setting", "speed = 3\n" + Rows_With(Two_Starts), 2, "line 1: unknown setting 'speed'"},
      {"bad wrap", "wrap = maybe\n" + Rows_With(Two_Starts), 2, "line 1: wrap is 'maybe', not yes or no"},
      {"bad theme", "\ntheme = lava\n" + Rows_With(Two_Starts), 2, "line 2: theme is 'lava'"},
      {"bad heading", "heading2 = north\n" + Rows_With(Two_Starts), 2, "line 1: heading2 is 'north'"},
      {"long name", "name = A Name Far Too Long For Menus\n" + Rows_With(Two_Starts), 2,
       "line 1: the name is 29 characters"},
      {"too large", std::string(64 * 1024 + 1, '.'), 2, "over 64 KiB"},
      {"too little room", Walled_In_Starts(), 2, "b.board: only 24 open cells, fewer than the 63"},
  };
  for (const auto& c : cases) {
    const GV_Board_File read = GV_Read_Board_Text(c.text, "b.board", c.snakes);
    EXPECT_FALSE(read.Playable()) << c.what;
    EXPECT_NE(read.refusal.find(c.says), std::string::npos) << c.what << ": " << read.refusal;
    EXPECT_EQ(read.refusal.rfind("b.board: ", 0), 0u) << c.what << ": " << read.refusal;
    EXPECT_EQ(read.refusal.find('\n'), std::string::npos) << c.what;
  }
}

TEST(BoardFile, WrappedEdgesGiveRoomAndReach) {
  // On a wrapped board the edge is no stop: a start by it has room, and a corner walled
  // off from inside is reached round the edges.
  const std::string near_edge = "wrap = yes\nheading1 = left\n" + Rows_With({{4, 2, '1'}, {19, 6, '2'}});
  EXPECT_TRUE(GV_Read_Board_Text(near_edge, "w.board", 2).Playable());
  const std::string corner = "wrap = yes\n" + Rows_With(With(Two_Starts, {{23, 37, '#'}, {24, 36, '#'}}));
  EXPECT_TRUE(GV_Read_Board_Text(corner, "w.board", 2).Playable());
}

TEST(BoardFile, ReadsARealFileAndRefusesOneThatIsMissingOrTooLarge) {
  GV_Test_Temp_Dir folder;
  folder.Write("mine.board", "name = Mine\n" + Rows_With(Two_Starts));
  folder.Write("huge.board", std::string(200 * 1024, '#'));
  const GV_Board_File mine = GV_Read_Board_File(folder.Path() + "/mine.board", 2);
  EXPECT_TRUE(mine.Playable()) << mine.refusal;
  EXPECT_EQ(mine.name, "Mine");
  EXPECT_EQ(GV_Read_Board_File(folder.Path() + "/huge.board", 2).refusal,
            folder.Path() + "/huge.board: the file is over 64 KiB");
  EXPECT_EQ(GV_Read_Board_File(folder.Path() + "/none.board", 2).refusal,
            folder.Path() + "/none.board: cannot be read");
}

TEST(ShippedBoards, AllThirtyTwoPassTheChecksWithSixStartsAndNamesOfTheirOwn) {
  const std::vector<std::string> paths = Shipped_Boards();
  EXPECT_EQ(paths.size(), 32u);
  std::set<std::string> names;
  for (const std::string& path : paths) {
    const GV_Board_File read = GV_Read_Board_File(path, Board_Most_Snakes);
    EXPECT_TRUE(read.Playable()) << read.refusal;
    EXPECT_TRUE(names.insert(read.name).second) << path << " repeats the name " << read.name;
  }
}

// The open field's file is the board of every game so far, to the last field: the same
// board means the same draws and the same game.
TEST(ShippedBoards, TheOpenFieldsFileIsTheOpenField) {
  const GV_Board_File read = GV_Read_Board_File(Boards_Dir + "/open_field.board");
  ASSERT_TRUE(read.Playable()) << read.refusal;
  EXPECT_TRUE(read.board == GV_Open_Field);
  EXPECT_EQ(read.theme, Theme_Level);
}

// The settings' board is found by name in boards/ of the working folder; one that cannot
// be played is told in one line and the open field is played.
TEST(ChosenBoard, ANamedBoardIsLaidAndABrokenOneGivesTheOpenField) {
  GV_Test_Temp_Dir folder;
  std::filesystem::create_directory("boards");
  folder.Write("boards/mine.board", "name = Mine\n" + Rows_With(With(Two_Starts, {{0, 0, '#'}})));
  folder.Write("boards/broken.board", "name = Broken\n" + Rows_With({}, 3));
  const struct {
    const char* name;
    bool chosen;
    const char* board_name;
    std::string said;
  } cases[] = {
      {"mine", true, "Mine", ""},
      {"broken", false, "Open Field",
       "boards/broken.board: row 4, column 1: the board ends after 3 rows, not 25; the open field is "
       "played\n"},
      {"none", false, "Open Field", "boards/none.board: cannot be read; the open field is played\n"},
      {"open_field", true, "Open Field", ""},
  };
  for (const auto& c : cases) {
    FILE* err = tmpfile();
    EXPECT_EQ(GV_Choose_Board_Named(c.name, err), c.chosen) << c.name;
    EXPECT_EQ(GV_Test_Read_And_Close(err), c.said) << c.name;
    EXPECT_EQ(GV_Chosen_Board().name, c.board_name) << c.name;
    GV_Model model;
    Map map{1};
    GV_Lay_Chosen_Board(model, map);
    EXPECT_EQ(model.board.Wall_At(Area_Left, Area_Top), std::string(c.name) == "mine") << c.name;
    EXPECT_EQ(model.board == GV_Open_Field, !c.chosen || std::string(c.name) == "open_field") << c.name;
  }
  EXPECT_TRUE(GV_Choose_Board_File(folder.Path() + "/boards/mine.board", stderr));
  EXPECT_EQ(GV_Chosen_Board().name, "Mine");
  GV_Choose_Board_Named(GV_Open_Field_Name, stderr);
}

// The number files and best replays keep the open field's best games: a game on another
// board stores none there, whoever drives it.
TEST(ChosenBoard, OnlyTheOpenFieldsGamesKeepABestScore) {
  struct Keys_Driver : GV_Play_Driver {
    int Wait_For_Move(const GV_Model&, Uint32, Uint32) override { return 0; }
    int Play_Tick(GV_Model&, Map*, bool, SDL_Thread*&) override { return 0; }
  };
  GV_Board walled = GV_Open_Field;
  walled.walls.Set(10, 10);
  for (bool registered : {false, true}) {
    Keys_Driver driver;
    if (registered) GV_Drive_Play(&driver);
    GV_Program_Model.board = walled;
    EXPECT_FALSE(GV_Play_Stores_Best_Score()) << "driver " << registered;
    GV_Program_Model.board = GV_Open_Field;
    EXPECT_TRUE(GV_Play_Stores_Best_Score()) << "driver " << registered;
    GV_Drive_Play(nullptr);
  }
}

// A head-to-head game at difficulty 9 on `board`, as the program starts one: the men put
// from the seed, the game set up, the gates open.
void Set_Up(GV_Model& model, const GV_Board& board, unsigned seed) {
  model.board = board;
  srand(seed);
  GV_Tape draws;
  for (GV_Man& man : model.HottMen) {
    int x = 0;
    int y = 0;
    GV_Random_Cell(model.board, draws, x, y);
    man.Set_X(x);
    man.Set_Y(y);
    man.Set_Type(draws.Draw(4));
  }
  model.GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  model.GrimsyVypra.Set_Difficulty(9);
  GV_Setup_Game(model);
  GV_Open_Gates(model);
}

TEST(RulesOnABoard, AWallKillsAsTheBorderDoes) {
  GV_Board board = GV_Open_Field;
  board.walls.Set(8, 4);  // two cells ahead of player 1's head at column 6 of row 5
  GV_Model model;
  Set_Up(model, board, 5);
  GV_Events events;
  model.snakes[0].Set_Blink(0);
  GV_Step(model, events);
  EXPECT_TRUE(model.snakes[0].Get_Alive());
  GV_Step(model, events);
  EXPECT_FALSE(model.snakes[0].Get_Alive()) << "the head stands on the wall";
  EXPECT_TRUE(model.snakes[1].Get_Alive());
}

TEST(RulesOnABoard, AWrappedBoardHasNoBorder) {
  const struct {
    int direction;
    int x, y;
    int back_x, back_y;
  } cases[] = {
      {Dir_Right, Area_Right, 100, Area_Left, 100},
      {Dir_Left, Area_Left, 100, Area_Right, 100},
      {Dir_Up, 300, Area_Top, 300, Area_Bottom},
      {Dir_Down, 300, Area_Bottom, 300, Area_Top},
  };
  for (const auto& c : cases) {
    for (bool wrap : {false, true}) {
      GV_Board board = GV_Open_Field;
      board.wrap = wrap;
      GV_Model model;
      Set_Up(model, board, 9);
      model.GrimsyVypra.Set_Obstacles(0);
      GV_Snake& snake = model.snakes[0];
      snake.Reset(c.x, c.y, Dir_Right, 1);
      snake.Set_Current_Direction(c.direction);
      model.directions[0] = c.direction;
      GV_Events events;
      GV_Begin_Move(model, events);
      EXPECT_EQ(snake.Get_Alive() != 0, wrap) << "direction " << c.direction;
      if (!wrap) continue;
      EXPECT_EQ(snake.parts[0].x, c.back_x) << "direction " << c.direction;
      EXPECT_EQ(snake.parts[0].y, c.back_y) << "direction " << c.direction;
    }
  }
}

// The open field draws nothing new: the same seed lays the same blocks and men as a board
// made by hand without walls, and a board with walls lays them only on open cells.
TEST(RulesOnABoard, BlocksAndMenStandOnlyOnOpenCells) {
  const GV_Board_File maze = GV_Read_Board_File(Boards_Dir + "/maze.board");
  ASSERT_TRUE(maze.Playable()) << maze.refusal;
  for (unsigned seed = 1; seed <= 40; seed++) {
    GV_Model model;
    Set_Up(model, maze.board, seed);
    GV_Events events;
    for (int level = 0; level < 3; level++) {
      GV_Change_Level(model, events);
      for (int k = 0; k < model.Blocks_In_Play(); k++)
        EXPECT_FALSE(maze.board.Wall_At(model.Ob[k].Get_X(), model.Ob[k].Get_Y()))
            << "seed " << seed << " block " << k;
      for (int m = 0; m < model.Men_In_Play(); m++)
        EXPECT_TRUE(maze.board.Open(model.HottMen[m].Get_X(), model.HottMen[m].Get_Y()))
            << "seed " << seed << " man " << m;
    }
  }
}

// The computer sees a wrapped board's edges as the rules play them: the way off the right
// edge comes back on the left and is safe, and the room behind it counts; without wrap
// it is the border.
TEST(ComputerOnABoard, AWrappedEdgeIsAWayRound) {
  for (bool wrap : {false, true}) {
    GV_Board board = GV_Open_Field;
    board.wrap = wrap;
    GV_Model model;
    Set_Up(model, board, 3);
    model.GrimsyVypra.Set_Obstacles(0);
    model.snakes[0].Reset(Area_Right, 100, Dir_Right, 1);
    model.snakes[0].Set_Current_Direction(Dir_Right);
    GV_Board_View view;
    view.Look(model, 0);
    const GV_Computer_Player::Move_Check right = GV_Computer_Player::Check_Move(view, Dir_Right, 9);
    EXPECT_EQ(right.safe, wrap) << "wrap " << wrap;
    if (wrap) {
      EXPECT_GT(right.room, 500) << "the whole field lies beyond the edge";
    }
    EXPECT_EQ(view.Next(view.head, Dir_Right), wrap ? GV_Board_View::Cell(1, 5) : GV_Board_View::Cell(39, 5));
  }
}

// Did the snake's look before the move see any way that does not kill at once?
bool Any_Way_Open(const GV_Model& model, int player) {
  GV_Board_View view;
  view.Look(model, player);
  for (int d = Dir_Up; d <= Dir_Down; d++) {
    if (d != GV_Opposite(view.direction) && GV_Computer_Player::Check_Move(view, d, 9).safe) return true;
  }
  return false;
}

// Two computers at difficulty 9 play every shipped board: no snake dies on a wall or the
// border while another way was open, and the men never walk onto a wall.
TEST(ShippedBoards, TheComputerNeverSteersIntoAWallWhileAWayIsOpen) {
  for (const std::string& path : Shipped_Boards()) {
    const GV_Board_File read = GV_Read_Board_File(path);
    ASSERT_TRUE(read.Playable()) << read.refusal;
    GV_Model model;
    Set_Up(model, read.board, 77);
    GV_Computer_Steers[0] = true;
    GV_Computer_Steers[1] = true;
    GV_Computer_Seat(9, 77);
    GV_Events events;
    for (int move = 0; move < 400; move++) {
      bool alive[2];
      bool open[2];
      for (int p = 0; p < 2; p++) {
        alive[p] = model.snakes[p].Get_Alive() != 0;
        open[p] = alive[p] && Any_Way_Open(model, p);
      }
      GV_Computer_Turns(model);
      events.Clear();
      GV_Step(model, events);
      if (events.Has(Event_Game_Over)) break;
      for (int p = 0; p < 2; p++) {
        const Snake_Part& head = model.snakes[p].parts[0];
        if (alive[p] && !model.snakes[p].Get_Alive() && open[p]) {
          EXPECT_TRUE(read.board.Open(head.x, head.y))
              << path << ": snake " << p + 1 << " ran into a wall at move " << move;
        }
      }
      for (int m = 0; m < model.Men_In_Play(); m++)
        ASSERT_FALSE(read.board.Wall_At(model.HottMen[m].Get_X(), model.HottMen[m].Get_Y()))
            << path << " move " << move;
    }
  }
  GV_Computer_Steers[0] = false;
  GV_Computer_Steers[1] = false;
}

}  // namespace
