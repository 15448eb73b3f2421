#include "net/net_game.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/board.h"
#include "model/man.h"
#include "model/model.h"
#include "model/step.h"
#include "platform/screen.h"
#include "platform/wake.h"
#include "session/assets.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/replay.h"
#include "session/show.h"

GV_Net_Game GV_Network;

namespace {

// The hold this side shows now.
uint32_t Local_Hold() {
  if (GV_Program.Get_Pause() != 1) return Hold_None;
  return GV_Held_Banner() == quit ? Hold_Quit : Hold_Pause;
}

// The hold that brings this side to the other's, for the key action the other side's
// hold change stands for (the other side's pause, resume, quit prompt or its No): this
// side's own handling of holds carries it out, in order with its keys.
void Follow_Peer(int action) {
  if (action == GV_Hold_Sync::No_Key) return GV_Ask_Hold(Hold_Ask_No);
  if (action == Action_Pause) return GV_Ask_Hold(Hold_Ask_Pause);
  if (action == Action_Resume) return GV_Ask_Hold(Hold_Ask_Resume);
  if (action == Action_Quit) return GV_Ask_Hold(Hold_Ask_Quit_Prompt);
}

// The men of a network game are put down from its seed: before, each computer had its
// own from the start of the program or the game before.
void Place_Men() {
  GV_Tape draws;
  for (GV_Man& man : HottMen) {
    int x = 0, y = 0;
    GV_Random_Cell(GV_Program_Model.board, draws, x, y);
    man.Set_X(x);
    man.Set_Y(y);
    man.Set_Type(draws.Draw(4));
    man.Set_Ouch(0, 0, 0);
  }
}

}  // namespace

void GV_Net_Game::Trace(char what, uint32_t value) {
  if (!trace) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(trace, "%.3f %c %u\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, what, value);
}

void GV_Net_Game::Begin(uint32_t seed, int local_player) {
  if (!trace && getenv("GV_NET_TRACE")) trace = fopen(getenv("GV_NET_TRACE"), "a");
  if (trace) setvbuf(trace, nullptr, _IOLBF, 0);  // a line a move survives a kill
  srand(seed);
  Place_Men();
  ledger.Reset(local_player, seed);
  rolling = false;
  move_wait = Move_Wait();
  pace.Reset();
  hold.Reset();
  figures = Figures();
  local_keys = 0;
  kept_keys = 0;
  local_heading = Dir_Right;
  next_stamp = 0;
  game_number = seed & Turn_Game_Mask;
  bye_sent = bye_heard = peer_left = peer_out_of_step = waiting_shown = false;
  opening = Counting;
  back_heard = false;
  alive_at = GV_Ticks();
  link.Set_In_Play(true);
  local_player_is_host = local_player == 0;
  GV_Drive_Play(this);
}

void GV_Net_Game::Start_As_Host() {
  const uint32_t seed = static_cast<uint32_t>(time(nullptr)) ^ (GV_Ticks() << 16);
  GV_Packet start;
  start.kind = Packet_Start;
  start.value = seed;
  start.extra = static_cast<uint32_t>(GrimsyVypra.Get_Mode() * 16 + GrimsyVypra.Get_Difficulty());
  link.Send(start);
  joiner_ready = false;
  Begin(seed, 0);
}

bool GV_Net_Game::Start_As_Joiner(const GV_Packet& start) {
  const int mode = static_cast<int>(start.extra / 16);
  if (mode != Mode_Head_To_Head && mode != Mode_Instant_Head_To_Head) return false;
  GrimsyVypra.Set_Mode(mode);
  GrimsyVypra.Set_Difficulty(static_cast<int>(start.extra % 16));
  Begin(start.value, 1);
  return true;
}

GV_Net_Game::~GV_Net_Game() {
  if (GV_Play_Driven() == this) GV_Drive_Play(nullptr);
}

void GV_Net_Game::End() {
  // The menus and the meeting hear the link at once.
  link.Wake_Main_On_Arrival(true);
  link.Set_In_Play(false);
  if (GV_Play_Driven() == this) GV_Drive_Play(nullptr);
}

void GV_Net_Game::Hear_Between_Games() {
  GV_Packet packet;
  for (;;) {
    const GV_Net_Link::Event event = link.Poll(packet, 0);
    if (event == GV_Net_Link::None) return;
    if (event == GV_Net_Link::Peer_Joined) joiner_ready = true;
    if (event == GV_Net_Link::Peer_Left) joiner_ready = false;
    if (event == GV_Net_Link::Peer_Left && link.Gave_Up_Silent_Peer())
      fprintf(stderr, "gv: the other player stopped answering after the game; a new one may join\n");
    // What else the joiner says belongs to the game before.
    if (event == GV_Net_Link::Got_Packet && packet.kind == Packet_Ready) joiner_ready = true;
  }
}

void GV_Net_Game::Say_Ready() {
  GV_Packet ready;
  ready.kind = Packet_Ready;
  link.Send(ready);
}

bool GV_Net_Game::Take_Early_Start(GV_Packet& start) {
  if (!early_start) return false;
  early_start = false;
  start = early_start_packet;
  return true;
}

void GV_Net_Game::On_Packet(const GV_Packet& packet, uint32_t arrived_at) {
  switch (packet.kind) {
    case Packet_Turns: {
      const uint32_t owed = ledger.Remote_Next();
      const Packet_Verdict verdict = ledger.Receive(packet);
      if (verdict != Packet_Taken) {
        link.Count_Drop(verdict);
        break;
      }
      // When the keys came, not when this side looked: it sleeps through arrivals until
      // its next move, which would make every lead look like a whole move or none.
      for (uint32_t move = owed; move < ledger.Remote_Next(); move++) pace.Arrived(move, arrived_at);
      int offset = 0;
      if (GV_Net_Pace::Decode(packet.value, offset)) pace.Peer_Offset(offset);
      break;
    }
    case Packet_Hold:
      // An honest peer's stop is never beyond the keys it can have had from this side.
      if (packet.tick > ledger.Stamped() + GV_Net_Keys::Future_Window) {
        link.Count_Drop(Packet_Bad_Tick);
        break;
      }
      hold.Remote(packet.value, packet.tick);
      break;
    case Packet_Bye:
      if (packet.value == Bye_Back_To_Menu) {
        back_heard = true;
        break;
      }
      bye_heard = true;
      if (packet.value == Bye_Out_Of_Step) peer_out_of_step = true;
      // The game ends here as after a quit, but the player did not ask for it here.
      if (packet.value == Bye_Closed) fprintf(stderr, "gv: the other player closed the game\n");
      break;
    case Packet_Early:
      // A word of the other side's keys for a move to come, of this game and within reach.
      if ((packet.extra & Turn_Game_Mask) != game_number ||
          packet.tick > ledger.Stamped() + GV_Net_Keys::Future_Window) {
        link.Count_Drop(Packet_Bad_Tick);
        break;
      }
      if (rolling) rollback.Hint_Remote(packet.tick, packet.value);
      break;
    case Packet_Alive:
      break;
    case Packet_Ready:
      link.Count_Drop(Packet_Bad_Kind);  // the next game is asked for between games only
      break;
    case Packet_Start:
      if (ledger.Local_Player() == 0) {
        link.Count_Drop(Packet_Bad_Kind);  // only a host starts games
        break;
      }
      // The host is a step ahead: it begins the next game while this one ends here.
      early_start = true;
      early_start_packet = packet;
      break;
    default:
      link.Count_Drop(Packet_Bad_Kind);  // a hello or a refusal has no place in play
  }
}

void GV_Net_Game::Hear_Link() {
  GV_Packet packet;
  // What follows a host's next Start, or the other side's going back to its menu (the
  // joiner's Ready then), belongs to the time after this game: it stays in the link.
  while (!early_start && !back_heard) {
    uint32_t arrived_at = 0;
    const GV_Net_Link::Event event = link.Poll(packet, 0, arrived_at);
    if (event == GV_Net_Link::None) break;
    if (event == GV_Net_Link::Got_Packet) On_Packet(packet, arrived_at);
    if (event == GV_Net_Link::Peer_Left) peer_left = true;
  }
  if (rolling && !showing) Feed_Rollback();
}

void GV_Net_Game::Feed_Rollback() {
  for (; fed < ledger.Remote_Next(); fed++) rollback.Receive_Remote(fed, ledger.Remote_Keys(fed));
}

void GV_Net_Game::Local_Keys(unsigned pressed) {
  if (GV_Turn_Queue) {
    // A second turn within one move goes to the next move's keys, on both computers.
    const unsigned second = GV_Second_Turn_Keys(local_heading, local_keys, pressed);
    if (second != 0) {
      kept_keys = second;
      return;
    }
  }
  const unsigned before = local_keys.fetch_or(pressed);
  if ((before | pressed) == before) return;
  GV_Packet early;
  early.kind = Packet_Early;
  early.tick = next_stamp;
  early.value = before | pressed;
  early.extra = game_number;
  link.Send_Quick(early);
}

bool GV_Net_Game::Take_Quit_Key() {
  int counting = Counting;
  if (!opening.compare_exchange_strong(counting, Going_Back)) return false;
  GV_Wake_Main();  // the countdown, or the wait for the first move, ends at once
  return true;
}

bool GV_Net_Game::Holds_Go_On() {
  Hear_Link();
  // The other player confirmed the quit prompt: no more of the countdown here either.
  if (bye_heard && !peer_out_of_step) Game = false;
  // A pause or quit prompt on either computer holds both countdowns, as it holds play.
  Follow_Hold();
  Keep_Alive();
  // What the other side says wakes the countdown's waits at once.
  link.Wake_Main_On_Arrival(true);
  return !Went_Back() && !Play_Ends();
}

bool GV_Net_Game::Play_Ends() const {
  return bye_heard || peer_left || ledger.Out_Of_Step() || Silence() >= Silence_Limit_Ms;
}

bool GV_Net_Game::Into_Play() {
  int counting = Counting;
  opening.compare_exchange_strong(counting, Playing);
  return opening == Playing;
}

std::string GV_Net_Game::Keep_Agreed_Replay() {
  const GV_Model& agreed = rolling ? rollback.Confirmed() : GV_Program_Model;
  return GV_Record_End(agreed, Stores_Best_Score());
}

bool GV_Net_Game::Back_To_Menu() {
  Keep_Agreed_Replay();
  if (opening == Going_Back) {
    Say_Bye(Bye_Back_To_Menu);
  } else {
    fprintf(stderr, "gv: the other player went back to the menu\n");
  }
  figures.went_back = true;
  End();
  return false;
}

bool GV_Net_Game::Service() {
  Hear_Link();
  if (Went_Back()) return Back_To_Menu();
  if (ledger.Out_Of_Step() || peer_out_of_step) {
    return Break_Off("the two computers no longer agree on the game; the last ticks are in out-of-step.txt");
  }
  if (bye_heard && !Game) return true;
  if (bye_heard) {
    // The other player confirmed the quit prompt: the game ends here too.
    Game = false;
    return true;
  }
  if (peer_left) return Break_Off("the other player left the game");
  if (Silence() >= Silence_Limit_Ms) return Break_Off("the other player stopped answering");
  return true;
}

void GV_Net_Game::Follow_Hold() {
  const uint32_t local = Local_Hold();
  uint32_t send = 0, stop = 0;
  if (hold.Local(local, ledger.Stamped(), send, stop) || hold.Reach(local, ledger.Stamped(), send, stop)) {
    GV_Packet told;
    told.kind = Packet_Hold;
    told.value = send;
    told.tick = stop;
    link.Send(told);
  }
  const int action = hold.Key_To_Follow(local);
  // The other side's quit prompt: its game has begun, so this side's has too, and the
  // prompt opens here as well.
  if (action == Action_Quit && !Into_Play()) return;
  Follow_Peer(action);
}

void GV_Net_Game::Keep_Alive() {
  if (GV_Ticks() - alive_at < Alive_Every_Ms) return;
  alive_at = GV_Ticks();
  GV_Packet alive;
  alive.kind = Packet_Alive;
  link.Send(alive);
}

void GV_Net_Game::Show_Waiting(bool show) {
  if (show == waiting_shown) return;
  waiting_shown = show;
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  if (show) {
    GV_Draw(waiting, 180, 150);
    GV_Screen_Push_Whole();
  } else {
    GV_Program.Set_Update(1);  // the next frame repaints the whole field over it
  }
}

void GV_Net_Game::Say_Bye(uint32_t reason) {
  if (bye_sent) return;
  bye_sent = true;
  GV_Packet bye;
  bye.kind = Packet_Bye;
  bye.value = reason;
  link.Send(bye);
}

bool GV_Net_Game::Break_Off(const char* why) {
  figures.out_of_step = ledger.Out_Of_Step() || peer_out_of_step;
  figures.lost_peer = !figures.out_of_step;
  // This side's replay of the game so far is kept now, however play broke off; out of
  // step it is named in the report: the other side keeps its own, and the two watched
  // side by side show where they parted.
  const std::string replay = Keep_Agreed_Replay();
  if (figures.out_of_step) {
    Say_Bye(Bye_Out_Of_Step);
    FILE* report = fopen(Report_File, "w");
    if (report) {
      ledger.Write_Report(report);
      fprintf(report, "this side's replay of the game: %s\n", replay.empty() ? "none kept" : replay.c_str());
      fclose(report);
    }
  }
  fprintf(stderr, "gv: %s; back to the menu\n", why);
  // The other side is given up for good: START then waits for a joiner (a new one is
  // let in at once), and a side that still waits hears the goodbye.
  link.Drop_Peer();
  joiner_ready = false;
  End();
  return false;
}

Uint32 GV_Net_Game::Silence() const {
  // The link's thread may hear the peer between the two readings: a hearing after `now`
  // is no silence (and must not wrap round into a very long one).
  const Uint32 heard_at = link.Heard_At();
  const Uint32 now = SDL_GetTicks();
  return static_cast<int32_t>(now - heard_at) > 0 ? now - heard_at : 0;
}

Uint32 GV_Net_Game::Due_In(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32 hold_back) const {
  switch (hold.At(ledger.Stamped(), Local_Hold())) {
    case GV_Hold_Sync::Hold:
      return GV_Wait_Forever;
    case GV_Hold_Sync::Catch_Up:
      return 0;  // under this side's banner, up to the tick both stop before
    default:
      return GV_Move_Due_In(shown, tick_start, carry_over, hold_back);
  }
}

Uint32 GV_Net_Game::Stall() const {
  if (!stalled) return 0;
  const Uint32 now = SDL_GetTicks();
  return static_cast<int32_t>(now - stalled_since) > 0 ? now - stalled_since : 0;
}

Uint32 GV_Net_Game::Next_Look_In(Uint32 due_in, Uint32 due_at) const {
  // The link wakes the main thread when the peer says something; else it looks again
  // when the move falls due, the waiting picture is to show, this side is to say it is
  // still there, or the peer's silence runs out.
  Uint32 look_in = due_in;
  if (due_in == 0) look_in = waiting_shown ? GV_Wait_Forever : Waiting_Picture_Ms - (GV_Ticks() - due_at);
  const Uint32 alive_in = Alive_Every_Ms - (GV_Ticks() - alive_at);
  const Uint32 silence = Silence() > Stall() ? Silence() : Stall();
  const Uint32 silence_in = silence < Silence_Limit_Ms ? Silence_Limit_Ms - silence : 0;
  if (alive_in < look_in) look_in = alive_in;
  if (silence_in < look_in) look_in = silence_in;
  return look_in;
}

void GV_Net_Game::Send_Local_Keys(unsigned keys) {
  GV_Packet turns;
  const uint32_t confirmed = rollback.Confirmed_Moves();
  const uint32_t hash = rollback.Confirmed_Hash();
  ledger.Record_Hash(confirmed, hash);
  ledger.Stamp_Local(keys, confirmed, hash, turns);
  pace.Stamped(turns.tick, GV_Ticks());
  int offset = 0;
  const bool known = pace.Own_Offset(offset);
  turns.value |= GV_Net_Pace::Encode(known, offset);
  link.Send_Twice(turns);
}

void GV_Net_Game::Start_Rolling(const GV_Model& shown) {
  rolling = true;
  rollback.Reset(shown, ledger.Local_Player());
  // The replay of this side keeps the moves both sides agree on.
  rollback.Follow_Confirmed(GV_Part_Keys, GV_Record_Move);
  fed = 0;
  Feed_Rollback();
}

bool GV_Net_Game::Can_Move() const {
  return rollback.Can_Play_Ahead() && hold.May_Stamp(ledger.Stamped(), Local_Hold());
}

int GV_Net_Game::Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) {
  for (;;) {
    Uint32 look_in = 0;
    const int waited = Look_For_Move(shown, tick_start, carry_over, look_in);
    if (waited != Wait_Pending) return waited;
    GV_Sleep(look_in);
  }
}

int GV_Net_Game::Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& look_in) {
  if (!move_wait.open) {
    if (!rolling) Start_Rolling(shown);
    // The side that runs ahead of the other holds this move back a little.
    move_wait = Move_Wait();
    move_wait.open = true;
    move_wait.hold_back = pace.Hold_Back();
    stalled = false;
    // The first look collects events at once, however late the move.
    look_in = 0;
    return Wait_Pending;
  }
  if (!Service()) return End_Wait(Wait_Broken);
  if (!Game) {
    // A quit confirmed on either side: the game ends here as in a local game. Its
    // replay ends with the game both sides agreed on, whose moves it kept.
    Say_Bye(GV_Quit_Requested ? Bye_Closed : Bye_Quit);
    Keep_Agreed_Replay();
    link.Set_In_Play(false);  // the game-over picture waits on nobody
    return End_Wait(Wait_Show);
  }
  Follow_Hold();
  Keep_Alive();
  // What came is shown at once, but a move waiting for its confirmation shows nothing
  // until it is confirmed.
  if (rollback.Has_News() && !rollback.Waits_For_Confirmation()) return End_Wait(Wait_Show);
  const Uint32 due_in = Due_In(shown, tick_start, carry_over, move_wait.hold_back);
  if (due_in == 0 && !move_wait.due) {
    move_wait.due = true;
    move_wait.due_at = GV_Ticks();
  }
  if (due_in == 0 && Can_Move()) return End_Wait(Move_Due());
  if (due_in == 0) {
    move_wait.waited = true;
    move_wait.confirming = move_wait.confirming || rollback.Waits_For_Confirmation();
    if (GV_Ticks() - move_wait.due_at >= Waiting_Picture_Ms) Show_Waiting(true);
    // Whatever else the other side still sends, a game that gets no keys for the
    // moves it waits on is given up after the silence limit.
    if (!stalled) stalled_since = SDL_GetTicks();
    stalled = true;
    if (Stall() >= Silence_Limit_Ms) {
      Break_Off("the other player stopped answering");
      return End_Wait(Wait_Broken);
    }
  } else {
    stalled = false;  // a hold is no stall
  }
  look_in = Next_Look_In(due_in, move_wait.due_at);
  // Until the move is due the other side's keys can wait for it; once it is due and
  // cannot be played, or while a hold lasts, what comes is looked at at once.
  link.Wake_Main_On_Arrival(due_in == 0 || due_in == GV_Wait_Forever);
  return Wait_Pending;
}

int GV_Net_Game::End_Wait(int answer) {
  // Once the move is played and shown, what comes waits for the next look here.
  link.Wake_Main_On_Arrival(false);
  move_wait.open = false;
  return answer;
}

int GV_Net_Game::Move_Due() {
  const Uint32 stalled_ms = GV_Ticks() - move_wait.due_at;
  if (move_wait.waited) {
    figures.stalls++;
    if (move_wait.confirming) figures.confirm_stalls++;
    figures.stall_ms += stalled_ms;
    if (stalled_ms > figures.worst_stall_ms) figures.worst_stall_ms = stalled_ms;
  }
  if (!Into_Play()) {
    Back_To_Menu();
    return Wait_Broken;
  }
  Show_Waiting(false);
  Move_Now = true;
  return Wait_Move;
}

void GV_Net_Game::Play_Local_Move() {
  // This side's keys act at this move, as in a local game; the other side's are
  // predicted until they come.
  const uint32_t move = ledger.Stamped();
  next_stamp = move + 1;  // a key pressed from now on is for the next move
  const unsigned keys = local_keys.exchange(kept_keys.exchange(0));
  Trace('M', move);
  Send_Local_Keys(keys);
  for (const GV_Event& event : rollback.Play_Local(move, keys).list) {
    if (event.kind == Event_Bubble) move_bubbles.list.push_back(event);
  }
  local_heading = rollback.Predicted().directions[ledger.Local_Player()];
  figures.ticks++;
}

GV_Phase* GV_Net_Game::Begin_Phased_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) {
  if (play) Play_Local_Move();
  // The countdown and the level-complete picture hear the link while they wait; the keys
  // they hear go into the game at the next look, not under what is being shown.
  showing = true;
  tick_shown.Begin(shown, map, play, move_bubbles, input_thread);
  if (tick_shown.Corrections() > 0) Trace('C', static_cast<uint32_t>(tick_shown.Corrections()));
  return &tick_shown;
}

int GV_Net_Game::End_Phased_Tick(GV_Model&) {
  showing = false;
  return tick_shown.Ticked();
}

int GV_Net_Game::Play_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) {
  GV_Run_Phase(*Begin_Phased_Tick(shown, map, play, input_thread));
  return End_Phased_Tick(shown);
}
