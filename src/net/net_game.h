#ifndef GV_NET_NET_GAME_H
#define GV_NET_NET_GAME_H

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/board.h"
#include "model/events.h"
#include "net/hold_sync.h"
#include "net/link.h"
#include "net/net_keys.h"
#include "net/pace.h"
#include "net/rollback.h"
#include "net/tick_shown.h"
#include "session/driver.h"

class GV_Model;
class Map;

// One computer's side of a game played head to head with another computer: the link,
// the keys of both sides, the game played ahead of the other side's keys and corrected
// when they come (net/rollback.h), the shared pause, and what the game loop asks of them
// (the wait before each move, the move and what it shows). The host plays player 1, the
// joiner player 2. It drives the games it plays (session/driver.h), registered from its
// Begin to its End. Main thread only, except Local_Keys (input thread).
class GV_Net_Game : public GV_Play_Driver {
 public:
  // A silent peer is given up after this long, during play or a hold.
  static const Uint32 Silence_Limit_Ms = 5000;
  // A stall longer than this shows the waiting picture.
  static const Uint32 Waiting_Picture_Ms = 200;
  // While a game holds, each side says it is there this often.
  static const Uint32 Alive_Every_Ms = 1000;
  // Where the two last disagreeing ticks are written.
  static constexpr const char* Report_File = "out-of-step.txt";

  GV_Net_Link link;

  // A game gone drives nothing.
  ~GV_Net_Game() override;

  // Figures of the game under way, for the headless runner and the messages.
  struct Figures {
    uint32_t ticks = 0;
    uint32_t stalls = 0;    // moves held because the peer's keys were too far behind
    uint64_t stall_ms = 0;  // their waiting, summed
    uint32_t worst_stall_ms = 0;
    uint32_t confirm_stalls = 0;  // of the stalls, those that waited for a lasting event's confirmation
    bool out_of_step = false;
    bool lost_peer = false;
    bool went_back = false;  // a side went back to its menu before the game had begun
  };
  const Figures& Stats() const { return figures; }

  // Both sides start the game of `seed`; `local_player` 0 on the host, 1 on the joiner.
  // The men are put down afresh from the seed, and this game drives play.
  void Begin(uint32_t seed, int local_player);
  // The host: sends the settings chosen in the menu and a fresh seed, then begins.
  void Start_As_Host();
  // The joiner: takes the host's Start packet; false when its settings are no network
  // game's.
  bool Start_As_Joiner(const GV_Packet& start);
  // Play is driven by this computer alone again: what follows is a local game.
  void End();
  // A host's Start that came while this side was still finishing the game before: the
  // joiner's meeting takes it first. False when none came.
  bool Take_Early_Start(GV_Packet& start);

  // Between games, on the host: hears the link (a joiner says hello, asks for the next
  // game, or leaves).
  void Hear_Between_Games();
  // The joiner is there and its player asked for a game (its hello, or Return after the
  // game before): only then may START begin one.
  bool Joiner_Ready() const { return joiner_ready && link.Has_Peer(); }
  // The joiner: tells the host that its player asked for the next game.
  void Say_Ready();

  // The wait before a move: Wait_Move once the move
  // is due, not held, and not too far ahead of the other side's keys; Wait_Show as soon as
  // a correction or a confirmed event is to be shown; Wait_Broken when play breaks off (the
  // peer lost or out of step), with one line said. `shown` is the game on screen.
  int Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) override;
  // The same wait looked at once: Wait_Pending with `look_in`, the milliseconds until
  // the next look (the first look of a wait is at once, to collect what came).
  int Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& look_in) override;
  // The tick: plays the move with this side's keys when `play`, and
  // shows on `shown` the game as now predicted, with what came meanwhile: whole, or as
  // a phase (net/tick_shown.h) the session plays frame by frame.
  int Play_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) override;
  GV_Phase* Begin_Phased_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) override;
  int End_Phased_Tick(GV_Model&) override;
  // The figures of the corrections of the game under way.
  const GV_Rollback::Figures& Rollback_Stats() const { return rollback.Stats(); }
  // Input thread: the direction keys held now, for this computer's player whichever
  // player's keys they are.
  // A key new for the move to come is told to the other side at once, so its game
  // predicts that move with it.
  void Local_Keys(unsigned pressed);
  // Input thread: every player's keys at this computer steer its own player, through
  // the network.
  bool Take_Turn_Keys(int, unsigned pressed) override {
    Local_Keys(pressed);
    return true;
  }
  // Input thread: the quit key, pressed before this side's first move (its countdown,
  // or the wait for the other side's first keys), sends both computers back to their
  // menus, and is taken (true); later it is not (the quit prompt opens).
  bool Take_Quit_Key() override;
  // While a countdown or the level-complete picture waits (main thread): hears the
  // link and follows the other side's pause and quit prompt; false once either side went
  // back to its menu, or play is to end, which ends the wait at once (the move wait
  // then says why).
  bool Holds_Go_On() override;
  // Only the host keeps a best score.
  bool Stores_Best_Score() const override { return local_player_is_host; }

 private:
  // Reads everything the link has; false when play is to break off.
  bool Service();
  // Play is to end: the other side said goodbye, left, disagrees or is silent.
  bool Play_Ends() const;
  // Hands what the link has to On_Packet, up to what belongs to the time after this game.
  void Hear_Link();
  void On_Packet(const GV_Packet& packet, uint32_t arrived_at);
  // Hands the other side's keys heard since the last time to the game played ahead.
  void Feed_Rollback();
  void Follow_Hold();
  void Keep_Alive();
  void Show_Waiting(bool show);
  // The game played ahead starts from the game as set up; the other side's keys heard
  // before go in.
  void Start_Rolling(const GV_Model& shown);
  // The next move may be played: not too far ahead, not past a hold's stop.
  bool Can_Move() const;
  // Stamps and sends this side's keys for the move played now, with its pace offset and
  // the confirmed game's hash.
  void Send_Local_Keys(unsigned keys);
  // Plays this side's move: its keys stamped and sent, the move played ahead.
  void Play_Local_Move();
  // How long the move wait may sleep before it has to look again.
  Uint32 Next_Look_In(Uint32 due_in, Uint32 due_at) const;
  // How long the peer has been silent (on the wall clock, which the network runs on
  // whatever the game's clock does).
  Uint32 Silence() const;
  // How long the move now due has waited for the peer's keys (wall clock); 0 when it
  // does not wait.
  Uint32 Stall() const;
  // When the next move is due: as in a local game, at once while this side catches up
  // with a hold, never while both hold.
  Uint32 Due_In(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32 hold_back) const;
  // Ends play for good on this side: one line, the report if out of step.
  bool Break_Off(const char* why);
  // Either side went back to its menu before the game had begun.
  bool Went_Back() const { return opening == Going_Back || back_heard; }
  // Ends this game before it began, the link kept for the next: the side that went
  // back says so, the other says one line.
  bool Back_To_Menu();
  // This side's game has begun: from now on the quit key opens the quit prompt. False
  // when the quit key was pressed first.
  bool Into_Play();
  void Say_Bye(uint32_t reason);
  // This side's replay ends with the game both sides agreed on, whose moves it kept
  // (before the first move, the game as set up); the path it was kept at, or "".
  std::string Keep_Agreed_Replay();

  GV_Net_Keys ledger;
  GV_Rollback rollback;
  bool rolling = false;    // the game played ahead has started from the set-up game
  uint32_t fed = 0;        // the other side's moves handed to the rollback so far
  bool showing = false;    // a tick shows: what the link brings waits for the next look
  // What a tick shows; the game's end, once shown, is a confirmed move's: the replay
  // ends with the game agreed on, which a move played ahead of it never changes, and the
  // game-over picture waits on nobody.
  GV_Net_Tick_Shown tick_shown{rollback, [this] {
                                 Keep_Agreed_Replay();
                                 link.Set_In_Play(false);
                               }};
  GV_Events move_bubbles;  // the bubbles of the move just played
  GV_Net_Pace pace;
  GV_Hold_Sync hold;
  Figures figures;
  std::atomic<unsigned> local_keys{0};
  // With turn_queue: a quick second turn kept for the move after the coming one, as key
  // bits (input thread writes, main thread takes at each move), and this side's snake's
  // direction as the coming move finds it (main thread writes after each move).
  std::atomic<unsigned> kept_keys{0};
  std::atomic<int> local_heading{Dir_Right};
  // The move this side stamps next, and the game's number, for the input thread's early
  // word of its keys (written by the main thread).
  std::atomic<uint32_t> next_stamp{0};
  std::atomic<uint32_t> game_number{0};
  Uint32 alive_at = 0;       // when this side last said it is there
  // The wait before a move, looked at until it ends: under way, this side's hold-back
  // of the move, whether the move came due (since `due_at`), whether it then had to wait
  // and whether for a lasting event's confirmation.
  struct Move_Wait {
    bool open = false;
    Uint32 hold_back = 0;
    bool due = false;
    Uint32 due_at = 0;
    bool waited = false;
    bool confirming = false;
  } move_wait;
  // The wait ends with `answer`; the move due is played (its stall counted), or play
  // goes back to the menu when the other side went there first.
  int End_Wait(int answer);
  int Move_Due();
  bool stalled = false;      // the move due waits for the peer's keys
  Uint32 stalled_since = 0;  // since when (SDL_GetTicks)
  // Before this side's first move an Escape goes back to the menu; the input thread and
  // the main thread settle which came first in one exchange.
  enum Opening { Counting, Playing, Going_Back };
  std::atomic<int> opening{Counting};
  bool back_heard = false;  // the other side went back to its menu before the game began
  bool bye_sent = false;
  bool bye_heard = false;
  bool peer_left = false;
  bool peer_out_of_step = false;
  bool waiting_shown = false;
  bool early_start = false;
  bool local_player_is_host = true;
  bool joiner_ready = false;  // the host heard the joiner ask for a game since the last Start
  GV_Packet early_start_packet;
  // The benches' record of when each move was played and each correction shown (the
  // file GV_NET_TRACE names, if any), on the clock both computers of one machine share.
  FILE* trace = nullptr;
  void Trace(char what, uint32_t value);
};

// The network game of this run: set up by the command line, used by the meeting, the
// game loop's hooks and the input thread's key sink.
extern GV_Net_Game GV_Network;

#endif
