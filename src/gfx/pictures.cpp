/*
 * Keeps the pictures of a game in global pointers and fills or frees them all by walking one
 * table. Each row of the table pairs the address of a global with its file, so loading and freeing
 * cover the same set and cannot drift apart. GV_Load_Images may run again for each game, since it
 * frees a slot's old picture before reading the new one.
 */
#include "gfx/pictures.h"

#include "gfx/bitmap.h"

// All start as null, so a picture used before the first load phase is simply absent. A new picture
// needs its definition here, its declaration in the header and a row in Image_Table; without the
// row it would stay null.
SDL_Surface* ouch = nullptr;
// The index is the digit itself, so the rows of the table must pair num[7] with the picture of a
// 7; menu_num follows the same rule.
SDL_Surface* num[10] = {};
SDL_Surface* lives1 = nullptr;
SDL_Surface* lives2 = nullptr;
SDL_Surface* quit = nullptr;
SDL_Surface* paused = nullptr;
SDL_Surface* paused_plain = nullptr;
SDL_Surface* defeated = nullptr;
SDL_Surface* go = nullptr;
SDL_Surface* waiting = nullptr;
SDL_Surface* connecting = nullptr;
SDL_Surface* win = nullptr;
SDL_Surface* menu = nullptr;
SDL_Surface* menu_difficulty = nullptr;
SDL_Surface* menu_players = nullptr;
SDL_Surface* menu_music = nullptr;
SDL_Surface* menu_start = nullptr;
SDL_Surface* menu_exit = nullptr;
SDL_Surface* menu_high = nullptr;
SDL_Surface* menu_difficulty_alt = nullptr;
SDL_Surface* menu_players_alt = nullptr;
SDL_Surface* menu_music_alt = nullptr;
SDL_Surface* menu_start_alt = nullptr;
SDL_Surface* menu_exit_alt = nullptr;
SDL_Surface* menu_num[10] = {};
SDL_Surface* menu_off = nullptr;
SDL_Surface* menu_adventure = nullptr;
SDL_Surface* menu_longest = nullptr;
SDL_Surface* menu_head_to_head = nullptr;
SDL_Surface* menu_instant_head_to_head = nullptr;
SDL_Surface* menu_versus_computer = nullptr;
SDL_Surface* menu_instant_versus_computer = nullptr;
SDL_Surface* demo_mark = nullptr;
SDL_Surface* menu_music_menu = nullptr;
SDL_Surface* menu_music_grass = nullptr;
SDL_Surface* menu_music_snow = nullptr;
SDL_Surface* menu_music_desert = nullptr;

namespace {

// One image of the load phase: where it goes and which file fills it.
struct Image_Slot {
  // The address of the global, not its value, so that loading can store a new surface in it and
  // freeing sees the current one.
  SDL_Surface** target;
  const char* path;
};

// The images of the load phase, in the order they are loaded.
const Image_Slot Image_Table[] = {
    {&ouch, "pixmaps/ouch.png"},
    {&num[0], "pixmaps/num_0.png"},
    {&num[1], "pixmaps/num_1.png"},
    {&num[2], "pixmaps/num_2.png"},
    {&num[3], "pixmaps/num_3.png"},
    {&num[4], "pixmaps/num_4.png"},
    {&num[5], "pixmaps/num_5.png"},
    {&num[6], "pixmaps/num_6.png"},
    {&num[7], "pixmaps/num_7.png"},
    {&num[8], "pixmaps/num_8.png"},
    {&num[9], "pixmaps/num_9.png"},
    {&lives1, "pixmaps/lives_1.png"},
    {&lives2, "pixmaps/lives_2.png"},
    {&quit, "pixmaps/text_quitgame.png"},
    {&paused, "pixmaps/text_paused.png"},
    {&paused_plain, "pixmaps/text_paused_plain.png"},
    {&defeated, "pixmaps/text_defeated.png"},
    {&go, "pixmaps/text_gameover.png"},
    {&waiting, "pixmaps/text_waiting.png"},
    {&connecting, "pixmaps/text_connecting.png"},
    {&menu, "pixmaps/menu.png"},
    {&menu_difficulty, "pixmaps/menu_difficulty.png"},
    {&menu_players, "pixmaps/menu_players.png"},
    {&menu_music, "pixmaps/menu_music.png"},
    {&menu_start, "pixmaps/menu_start.png"},
    {&menu_exit, "pixmaps/menu_exit.png"},
    {&menu_high, "pixmaps/menu_high.png"},
    {&menu_difficulty_alt, "pixmaps/menu_difficulty_alt.png"},
    {&menu_players_alt, "pixmaps/menu_players_alt.png"},
    {&menu_music_alt, "pixmaps/menu_music_alt.png"},
    {&menu_start_alt, "pixmaps/menu_start_alt.png"},
    {&menu_exit_alt, "pixmaps/menu_exit_alt.png"},
    {&menu_num[0], "pixmaps/menu_0.png"},
    {&menu_num[1], "pixmaps/menu_1.png"},
    {&menu_num[2], "pixmaps/menu_2.png"},
    {&menu_num[3], "pixmaps/menu_3.png"},
    {&menu_num[4], "pixmaps/menu_4.png"},
    {&menu_num[5], "pixmaps/menu_5.png"},
    {&menu_num[6], "pixmaps/menu_6.png"},
    {&menu_num[7], "pixmaps/menu_7.png"},
    {&menu_num[8], "pixmaps/menu_8.png"},
    {&menu_num[9], "pixmaps/menu_9.png"},
    {&menu_off, "pixmaps/menu_off.png"},
    {&menu_adventure, "pixmaps/menu_adventure.png"},
    {&menu_longest, "pixmaps/menu_longest.png"},
    {&menu_head_to_head, "pixmaps/menu_head_to_head.png"},
    {&menu_instant_head_to_head, "pixmaps/menu_instant_head_to_head.png"},
    {&menu_versus_computer, "pixmaps/menu_versus_computer.png"},
    {&menu_instant_versus_computer, "pixmaps/menu_instant_versus_computer.png"},
    {&demo_mark, "pixmaps/text_demo.png"},
    {&win, "pixmaps/text_congratulations.png"},
    {&menu_music_menu, "pixmaps/menu_music_menu.png"},
    {&menu_music_grass, "pixmaps/menu_music_grass.png"},
    {&menu_music_snow, "pixmaps/menu_music_snow.png"},
    {&menu_music_desert, "pixmaps/menu_music_desert.png"},
};

}  // namespace

// Goes through the same rows as loading, so a picture added to the table is freed without a change
// here.
void GV_Free_Images() {
  for (const Image_Slot& slot : Image_Table) GV_Free(*slot.target);
}

// Replaces the surfaces one slot at a time, so a pointer copied from a global before this call
// must not be used after it; read the global again instead.
void GV_Load_Images() {
  for (const Image_Slot& slot : Image_Table) {
    // Has to come before the assignment, which overwrites the last pointer kept here to the old
    // surface; otherwise each new game would leak a full set. If the file cannot be read, the old
    // picture is gone too and the global becomes null.
    GV_Free(*slot.target);
    *slot.target = GV_Load(slot.path);
  }
}
