/*
 * Turns the text of a board into a playable board value, or into a single line that says why it is
 * refused. The text is cut into lines, and each line is taken as cells, a comment or a setting;
 * walls go straight into the board, while starts and headings wait in the reader. Once the whole
 * text is in, the starts are placed and the board is checked for reachable cells and for room. The
 * first refusal stops the work, and a refused result may hold a half-filled board, so callers have
 * to ask whether it is playable first.
 */
#include "model/board_file.h"

#include "model/model.h"

#include <cstdio>
#include <vector>

namespace {

const char Open_Cell = '.';
const char Wall_Cell = '#';

bool Is_Start(char c) { return c >= '1' && c < '1' + Board_Most_Snakes; }
bool Is_Cell(char c) { return c == Open_Cell || c == Wall_Cell || Is_Start(c); }

// Dropping '\r' as well lets a file with Windows line ends read like any other.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A piece of the file as a refusal quotes it: short, printable, on one line.
std::string Quoted(const std::string& text) {
  std::string shown;
  for (char c : text.substr(0, 24)) shown += (c >= ' ' && c <= '~') ? c : '?';
  return "'" + shown + "'";
}

// Rows and columns count from 0 in the code and from 1 in what the player reads.
std::string Where(int row, int column) {
  return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

// The name used until a name setting replaces it: "boards/ring.board" gives "ring". Without a
// slash, find_last_of gives npos, and npos + 1 is 0, so the whole path is taken.
std::string Base_Name(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::string suffix = ".board";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  // A long file name is cut to fit, whereas a long name setting is refused.
  return name.substr(0, GV_Board_File::Name_Longest);
}

// Reads one file's text into a board and checks it, stopping at the first fault: the
// player fixes one thing at a time, told exactly where.
class Board_Reader {
 public:
  Board_Reader(const std::string& file_name, int snakes) : file_name(file_name), snakes(snakes) {
    result.name = Base_Name(file_name);
    result.board.walls = {};
  }

  GV_Board_File Read(const std::string& text) {
    if (text.size() > size_t(GV_Board_File::Longest_File)) {
      Refuse("the file is " + std::to_string(text.size()) + " bytes, over 64 KiB");
      return result;
    }
    Read_Lines(text);
    // The order matters: the later checks walk the walls and starts, which are complete only after
    // all rows were read.
    if (Fine()) Check_Row_Count();
    if (Fine()) Check_Starts();
    if (Fine()) Check_Reach();
    if (Fine()) Check_Room();
    return result;
  }

 private:
  bool Fine() const { return result.refusal.empty(); }
  void Refuse(const std::string& what) {
    // Keeps the first fault; a later one never overwrites it.
    if (Fine()) result.refusal = file_name + ": " + what;
  }

  void Read_Lines(const std::string& text) {
    size_t begin = 0;
    for (int line = 1; begin < text.size() && Fine(); line++) {
      size_t end = text.find('\n', begin);
      // The last line may lack its line end; begin then moves past the text and the loop stops.
      if (end == std::string::npos) end = text.size();
      Read_Line(text.substr(begin, end - begin), line);
      begin = end + 1;
    }
  }

  void Read_Line(const std::string& raw, int line) {
    const std::string trimmed = Trimmed(raw);
    if (trimmed.empty()) return;
    // This test comes before the comment test because a row may begin with a wall. A line of
    // nothing but '#' therefore counts as a row.
    if (trimmed.find_first_not_of(".#123456") == std::string::npos) return Read_Row(trimmed);
    if (trimmed[0] == '#') return;  // a comment
    if (trimmed.find('=') != std::string::npos) return Read_Setting(trimmed, line);
    // Anything else is read as a row, so that the refusal can point at the character that does not
    // belong.
    Read_Row(trimmed);
  }

  void Read_Setting(const std::string& text, int line) {
    const size_t equals = text.find('=');
    const std::string key = Trimmed(text.substr(0, equals));
    // The value ends at a trailing comment: in "wrap = yes # x" the '=' is at 5 and the '#' at 11,
    // so 5 characters are taken and trimmed to "yes". Without a '#' the count is huge and substr
    // stops at the end of the text.
    const std::string value = Trimmed(text.substr(equals + 1, text.find('#') - equals - 1));
    const std::string at = "line " + std::to_string(line) + ": ";
    if (key == "name") return Set_Name(value, at);
    if (key == "wrap") return Set_Wrap(value, at);
    if (key == "theme") return Set_Theme(value, at);
    if (key.size() == 8 && key.compare(0, 7, "heading") == 0 && Is_Start(key[7]))
      return Set_Heading(key[7] - '1', value, at);
    Refuse(at + "unknown setting " + Quoted(key) + " (name, wrap, theme or heading1 to heading6)");
  }

  void Set_Name(const std::string& value, const std::string& at) {
    if (value.empty()) return Refuse(at + "the name is empty");
    if (value.size() > size_t(GV_Board_File::Name_Longest))
      return Refuse(at + "the name is " + std::to_string(value.size()) + " characters, at most 20");
    result.name = value;
  }

  void Set_Wrap(const std::string& value, const std::string& at) {
    if (value != "yes" && value != "no") return Refuse(at + "wrap is " + Quoted(value) + ", not yes or no");
    result.board.wrap = value == "yes";
  }

  void Set_Theme(const std::string& value, const std::string& at) {
    // The order must match GV_Board_Theme, as the index is cast to it.
    static const char* const names[] = {"level", "grass", "snow", "desert"};
    for (int theme = 0; theme < 4; theme++) {
      if (value == names[theme]) {
        result.theme = GV_Board_Theme(theme);
        return;
      }
    }
    Refuse(at + "theme is " + Quoted(value) + ", not level, grass, snow or desert");
  }

  void Set_Heading(int snake, const std::string& value, const std::string& at) {
    static const char* const names[] = {"up", "right", "left", "down"};  // by direction code
    for (int direction = Dir_Up; direction <= Dir_Down; direction++) {
      if (value == names[direction]) {
        // Kept aside until Check_Starts, so a heading may stand before or after the rows.
        headings[snake] = direction;
        return;
      }
    }
    Refuse(at + "heading" + std::to_string(snake + 1) + " is " + Quoted(value) +
           ", not up, down, left or right");
  }

  void Read_Row(const std::string& cells) {
    const int row = rows++;
    // Returns before a cell is stored, which keeps the row within the wall bits and counts the
    // extra row only for the refusal.
    if (row >= Area_Rows) return Refuse(Where(row, 0) + ": more than " + std::to_string(Area_Rows) + " rows");
    // Cells are read before the length is judged, so a bad character is reported ahead of a wrong
    // length. The column bound keeps an overlong row out of the next row's bits.
    for (int column = 0; column < int(cells.size()) && column < Area_Columns; column++) {
      Read_Cell(cells[column], row, column);
      if (!Fine()) return;
    }
    if (cells.size() != size_t(Area_Columns)) {
      // Points at the first missing or first surplus cell: a row of 30 cells is refused at column
      // 31, one of 40 at column 39.
      const int column = cells.size() < size_t(Area_Columns) ? int(cells.size()) : Area_Columns;
      Refuse(Where(row, column) + ": the row is " + std::to_string(cells.size()) + " cells long, not " +
             std::to_string(Area_Columns));
    }
  }

  void Read_Cell(char c, int row, int column) {
    if (!Is_Cell(c)) {
      const bool printable = c > ' ' && c <= '~';
      return Refuse(
          Where(row, column) + ": unknown character " +
          (printable ? Quoted(std::string(1, c)) : "code " + std::to_string(static_cast<unsigned char>(c))) +
          " (a cell is . # or 1 to 6)");
    }
    // Only walls are stored; a start's cell stays open.
    if (c == Wall_Cell) result.board.walls.Set(column, row);
    if (!Is_Start(c)) return;
    const int snake = c - '1';
    if (found[snake])
      return Refuse(Where(row, column) + ": a second start " + c + ", the first is at " +
                    Where(start_rows[snake], start_columns[snake]));
    found[snake] = true;
    start_rows[snake] = row;
    start_columns[snake] = column;
  }

  void Check_Row_Count() {
    // Surplus rows were refused while reading, so only a short board fails here.
    if (rows != Area_Rows)
      Refuse(Where(rows, 0) + ": the board ends after " + std::to_string(rows) + " rows, not " +
             std::to_string(Area_Rows));
  }

  // The cell one step from column and row, wrapped round on a wrapped board; false off
  // the playing area or on a wall.
  bool Step(int& column, int& row, int direction) const {
    // Both tables are indexed by direction code: up, right, left, down.
    static const int column_steps[4] = {0, 1, -1, 0};
    static const int row_steps[4] = {-1, 0, 0, 1};
    column += column_steps[direction];
    row += row_steps[direction];
    if (result.board.wrap) {
      // The size is added before the remainder because -1 % 38 is -1 in C++; this way column -1
      // becomes 37.
      column = (column + Area_Columns) % Area_Columns;
      row = (row + Area_Rows) % Area_Rows;
    }
    if (column < 0 || row < 0 || column >= Area_Columns || row >= Area_Rows) return false;
    return !result.board.walls.At(column, row);
  }

  void Check_Starts() {
    for (int snake = 0; snake < Board_Most_Snakes && Fine(); snake++) {
      if (!found[snake]) {
        if (snake < snakes)
          Refuse("no start " + std::to_string(snake + 1) + " for the " + std::to_string(snakes) +
                 " snakes asked");
        // A start that was not asked for falls back on start 1, which the loop has already placed.
        // With two snakes asked and starts 1 and 2 given, snakes 3 to 6 share start 1's cell and
        // heading.
        result.board.starts[snake] = result.board.starts[0];
        continue;
      }
      Check_Room_Ahead(snake);
      // Cells become pixel corners here: column 6, row 4 is (140, 100).
      result.board.starts[snake] = {Area_Left + Cell_Size * start_columns[snake],
                                    Area_Top + Cell_Size * start_rows[snake], headings[snake]};
    }
  }

  // Walks from the start along its heading until a wall, an edge or five open cells. Heading right
  // on an unwrapped board, column 32 just passes, while column 33 has only four cells ahead. On a
  // wrapped board the walk goes on across the edge.
  void Check_Room_Ahead(int snake) {
    int column = start_columns[snake];
    int row = start_rows[snake];
    int room = 0;
    while (room < GV_Board_File::Room_Ahead && Step(column, row, headings[snake])) room++;
    if (room < GV_Board_File::Room_Ahead)
      Refuse(Where(start_rows[snake], start_columns[snake]) + ": start " + std::to_string(snake + 1) +
             " has " + std::to_string(room) + " open cells ahead, fewer than " +
             std::to_string(GV_Board_File::Room_Ahead));
  }

  // Every open cell can be reached from a start: a man or a block put down where no
  // snake can go would end the level for nobody.
  void Check_Reach() {
    // A flood fill from all starts at once, with cells numbered row * 38 + column. A cell is
    // marked when it is put in the list, so it enters only once and the fill ends.
    std::vector<bool> reached(GV_Walls::Cells, false);
    std::vector<int> waiting;
    for (int snake = 0; snake < Board_Most_Snakes; snake++) {
      if (!found[snake]) continue;
      const int cell = start_rows[snake] * Area_Columns + start_columns[snake];
      if (!reached[cell]) waiting.push_back(cell);
      reached[cell] = true;
    }
    while (!waiting.empty()) {
      const int cell = waiting.back();
      waiting.pop_back();
      for (int direction = Dir_Up; direction <= Dir_Down; direction++) {
        // Worked out afresh for each direction, because Step moves both values even when it
        // returns false.
        int column = cell % Area_Columns;
        int row = cell / Area_Columns;
        // Step has to be asked first: off the board, the index into reached would be wrong or out
        // of range.
        if (!Step(column, row, direction) || reached[row * Area_Columns + column]) continue;
        reached[row * Area_Columns + column] = true;
        waiting.push_back(row * Area_Columns + column);
      }
    }
    for (int cell = 0; cell < GV_Walls::Cells; cell++) {
      const int column = cell % Area_Columns;
      const int row = cell / Area_Columns;
      if (!reached[cell] && !result.board.walls.At(column, row))
        return Refuse(Where(row, column) + ": an open cell that no start can reach");
    }
  }

  // The blocks and men stand on open cells of their own, and every start has its row:
  // a board with fewer open cells would stack them or put them on a snake.
  void Check_Room() {
    // Each of the six snakes counts for its start and five cells ahead, 36 in all, even when the
    // board gives fewer starts.
    const int needed =
        GV_Model::Blocks_Count + GV_Model::Men_Count + Board_Most_Snakes * (GV_Board_File::Room_Ahead + 1);
    int open = 0;
    for (int cell = 0; cell < GV_Walls::Cells; cell++)
      open += !result.board.walls.At(cell % Area_Columns, cell / Area_Columns);
    if (open < needed)
      Refuse("only " + std::to_string(open) + " open cells, fewer than the " + std::to_string(needed) +
             " the blocks, the men and the snakes need");
  }

  const std::string file_name;
  const int snakes;
  GV_Board_File result;
  int rows = 0;
  // The places below mean something only for a snake marked as found; its digit less 1 is the
  // index.
  bool found[Board_Most_Snakes] = {};
  int start_rows[Board_Most_Snakes] = {};
  int start_columns[Board_Most_Snakes] = {};
  int headings[Board_Most_Snakes] = {Dir_Right, Dir_Right, Dir_Right, Dir_Right, Dir_Right, Dir_Right};
};

}  // namespace

GV_Board_File GV_Read_Board_Text(const std::string& text, const std::string& file_name, int snakes) {
  // The reader gathers rows and starts as it goes, so each text gets a new one.
  return Board_Reader(file_name, snakes).Read(text);
}

GV_Board_File GV_Read_Board_File(const std::string& path, int snakes) {
  // C's files, not streams: the page's program then carries no stream library.
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) {
    GV_Board_File unread;
    unread.refusal = path + ": cannot be read";
    return unread;
  }
  // One byte past the largest board is enough to refuse a larger file unread.
  std::string text(size_t(GV_Board_File::Longest_File) + 1, '\0');
  // Cut to the bytes really read; an empty file gives empty text, which is refused for its missing
  // rows.
  text.resize(fread(&text[0], 1, text.size(), in));
  fclose(in);
  if (text.size() > size_t(GV_Board_File::Longest_File)) {
    GV_Board_File large;
    large.refusal = path + ": the file is over 64 KiB";
    return large;
  }
  return GV_Read_Board_Text(text, path, snakes);
}
