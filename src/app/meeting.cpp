#include "app/meeting.h"

#include <cstdio>
#include <string>

#include "app/main.h"
#include "app/menu.h"
#include "gfx/bitmap.h"
#include "net/find_host.h"
#include "net/net_game.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/input.h"
#include "session/settings.h"

namespace {

// What the command line asked for; the role falls back to Net_None after a fault.
// Written by GV_Net_Install and the meeting, main thread only.
struct Net_Choice {
  int role = GV_Options::Net_None;
  std::string address;
  uint16_t port = Net_Default_Port;
} Choice;

// How long a joiner waits for the host to answer at all.
const uint32_t Connect_Timeout_Ms = 5000;
// A joiner turned away by a busy host asks again this long after (its last joiner may
// be on its way out).
const Uint32 Ask_Again_Ms = 1000;
// How long a joiner without an address waits for a host on the local network to answer.
const uint32_t Find_Timeout_Ms = 2000;
// Once the joiner is there, START still waits this long before the game begins: an
// Escape pressed right after START (or while the joiner came) goes back to the menu
// before the joiner has heard of any game.
const Uint32 Change_Of_Mind_Ms = 250;

// From here on this computer plays alone.
int Play_Alone(const std::string& why) {
  if (!why.empty()) fprintf(stderr, "gv: %s; playing on this computer only\n", why.c_str());
  Choice.role = GV_Options::Net_None;
  GV_Network.link.Close();
  return GV_Menu();
}

// Shows one of the meeting's pictures over what is on screen (the menu, or black).
void Show_Picture(const char* file, bool black) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  if (black) SDL_FillRect(screen, nullptr, 0);
  GV_Draw(std::string(file) == "waiting" ? waiting : connecting, 180, 150);
  GV_Screen_Push_Whole();
}

// The answer of one event in a meeting's wait: Escape cancels, a closed window quits.
// Begin_Game is the host's wait's end: the joiner is ready.
enum Meeting_Answer { Keep_Waiting, Cancel, Quit_Program, Begin_Game };
Meeting_Answer Meeting_Event(Uint32 timeout_ms = GV_Wait_Forever) {
  SDL_Event meeting_event;
  // The link wakes this wait when the other computer says something.
  if (!GV_Wait_Event_Or_Wake(&meeting_event, timeout_ms)) return Keep_Waiting;
  if (meeting_event.type == SDL_QUIT) return Quit_Program;
  if (meeting_event.type != SDL_KEYDOWN) return Keep_Waiting;
  if (meeting_event.key.keysym.sym == SDLK_ESCAPE) return Cancel;
  // A screenshot of the waiting or connecting picture, as in the menu.
  if (meeting_event.key.keysym.sym == SDLK_F12) GV_Screenshot();
  return Keep_Waiting;
}

// The events of the last moment before a game begins, Escape and a closed window among
// them (pressed before, or during it).
Meeting_Answer Change_Of_Mind() {
  const Uint32 from = SDL_GetTicks();
  for (;;) {
    const Uint32 waited = SDL_GetTicks() - from;
    if (waited >= Change_Of_Mind_Ms) return Keep_Waiting;
    const Meeting_Answer answer = Meeting_Event(Change_Of_Mind_Ms - waited);
    if (answer != Keep_Waiting) return answer;
  }
}

// The host's START in a head-to-head mode: Begin_Game once a joiner is there whose
// player asked for a game. A joiner still on the game before's last picture is given
// up after the silence limit; a new one is let in at once.
Meeting_Answer Await_Joiner() {
  Show_Picture("waiting", false);
  // Only a host that waits tells a joiner without an address where it is.
  struct Answering {
    Answering() { GV_Network.link.Answer_Questions(true); }
    ~Answering() { GV_Network.link.Answer_Questions(false); }
  } answering;
  const Uint32 asked_at = SDL_GetTicks();
  for (;;) {
    GV_Network.Hear_Between_Games();
    if (GV_Network.Joiner_Ready()) {
      const Meeting_Answer answer = Change_Of_Mind();
      if (answer != Keep_Waiting) return answer;
      GV_Network.Hear_Between_Games();
      if (GV_Network.Joiner_Ready()) return Begin_Game;
    }
    Uint32 wait = GV_Wait_Forever;
    if (GV_Network.link.Has_Peer() && !GV_Network.Joiner_Ready()) {
      const Uint32 waited = SDL_GetTicks() - asked_at;
      if (waited >= GV_Net_Game::Silence_Limit_Ms) {
        fprintf(stderr, "gv: the other player did not ask for another game; waiting for another\n");
        GV_Network.link.Drop_Peer();
      } else {
        wait = GV_Net_Game::Silence_Limit_Ms - waited;
      }
    }
    const Meeting_Answer answer = Meeting_Event(wait);
    if (answer != Keep_Waiting) return answer;
  }
}

// The host's menu, listening all the while.
int Host_Menu() {
  std::string error;
  if (!GV_Network.link.Is_Open() && !GV_Network.link.Listen(Choice.port, error)) return Play_Alone(error);
  keys = SDL_GetKeyState(nullptr);
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  for (;;) {
    GV_Network.Hear_Between_Games();
    SDL_Event menu_event;
    if (!GV_Wait_Event_Or_Wake(&menu_event, GV_Wait_Forever)) continue;
    const int answer = menu_event.type == SDL_QUIT ? Menu_Exit : GV_Menu_Pass(menu_event);
    if (answer == Menu_Stay) continue;
    GV_Current_Settings.Take_Menu_Choices();
    GV_Settings_Store();
    // The one-player modes are played on this computer alone.
    if (answer == Menu_Exit || GrimsyVypra.Get_Players() != 2) return answer;
    const Meeting_Answer joined = Await_Joiner();
    if (joined == Begin_Game) {
      GV_Network.Start_As_Host();
      return Menu_Start;
    }
    if (joined == Quit_Program) return Menu_Exit;
    GV_Draw_Menu(GV_Program.Get_Menu_Location());
  }
}

// Why the host turned this joiner away, in the player's words.
std::string Refusal_Text(uint32_t reason) {
  if (reason == Refusal_Busy) return "the host at " + Choice.address + " already plays with someone else";
  return "the host at " + Choice.address + " runs another version of the game";
}

// A joiner without an address: asks the local network for a host that waits, and takes
// the first of this version that answers as its host. False, with one line in `error`,
// when none did.
bool Find_Host(std::string& error) {
  const GV_Found_Host found = GV_Find_Host(Choice.port, Find_Timeout_Ms);
  Choice.address = found.address;
  if (found.result == GV_Found_Host::Other_Version) error = Refusal_Text(Refusal_Version);
  if (found.result == GV_Found_Host::Nobody) {
    error = "no game waits for a joiner on the local network (no answer on port " +
            std::to_string(Choice.port) + ")";
  }
  if (found.result != GV_Found_Host::Found) return false;
  Choice.port = found.port;
  return true;
}

// The host is busy: the connecting picture stays, and the joiner asks again a moment
// later (Escape and a closed window still answer meanwhile). Keep_Waiting once asked.
Meeting_Answer Ask_Again(std::string& error) {
  GV_Network.link.Close();
  const Uint32 from = SDL_GetTicks();
  for (Uint32 waited = 0; waited < Ask_Again_Ms; waited = SDL_GetTicks() - from) {
    const Meeting_Answer answer = Meeting_Event(Ask_Again_Ms - waited);
    if (answer != Keep_Waiting) return answer;
  }
  return GV_Network.link.Connect(Choice.address.c_str(), Choice.port, Connect_Timeout_Ms, error)
             ? Keep_Waiting
             : Cancel;
}

// The joiner: connects if it has not yet, then waits for the host's START.
int Join_Host() {
  std::string error;
  Show_Picture("connecting", true);
  if (Choice.address.empty() && !Find_Host(error)) return Play_Alone(error);
  if (GV_Network.link.Has_Peer()) {
    // The game before was played with this host: its player asked for the next one.
    GV_Network.Say_Ready();
  } else if (!GV_Network.link.Connect(Choice.address.c_str(), Choice.port, Connect_Timeout_Ms, error)) {
    return Play_Alone(error);
  }
  bool said_busy = false;  // the busy host's line is said once, however often it is asked
  for (;;) {
    GV_Packet packet;
    GV_Net_Link::Event event = GV_Network.link.Poll(packet, 0);
    if (GV_Network.Take_Early_Start(packet)) event = GV_Net_Link::Got_Packet;
    if (event == GV_Net_Link::Refused && packet.value == Refusal_Busy) {
      if (!said_busy) fprintf(stderr, "gv: %s; asking again\n", Refusal_Text(packet.value).c_str());
      said_busy = true;
      const Meeting_Answer answer = Ask_Again(error);
      if (answer == Quit_Program) return Menu_Exit;
      if (answer == Cancel) return Play_Alone(error);
      continue;
    }
    if (event == GV_Net_Link::Refused) return Play_Alone(Refusal_Text(packet.value));
    if (event == GV_Net_Link::Peer_Left)
      return Play_Alone(GV_Network.link.Gave_Up_Silent_Peer() ? "the host stopped answering"
                                                              : "the host closed the game");
    if (event == GV_Net_Link::Got_Packet && packet.kind == Packet_Start) {
      if (GV_Network.Start_As_Joiner(packet)) return Menu_Start;
      return Play_Alone("the host asked for a game that is not head to head");
    }
    const Meeting_Answer answer = Meeting_Event();
    if (answer == Quit_Program) return Menu_Exit;
    if (answer == Cancel) return Play_Alone("");
  }
}

}  // namespace

bool GV_Net_Install(const GV_Options& options) {
  Choice.role = options.Net_Role();
  Choice.address = options.Net_Address();
  Choice.port = static_cast<uint16_t>(options.Net_Port());
  return Choice.role != GV_Options::Net_None;
}

int GV_Net_Choose() {
  // Every game starts local; the meeting makes it a network game.
  GV_Network.End();
  if (Choice.role == GV_Options::Net_Host) return Host_Menu();
  if (Choice.role == GV_Options::Net_Join) return Join_Host();
  return GV_Menu();
}
