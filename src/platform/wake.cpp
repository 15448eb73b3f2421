#include "platform/wake.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The display connection's descriptor, or -1 when the main thread cannot sleep on it.
// Written by GV_Wake_Setup (main thread), read by the main thread's sleeps.
int Wake_Display_Fd = -1;

// The self-pipe that wakes the main thread: its read end is read by the sleep, its
// write end written by GV_Wake_Main from any thread or signal handler. Made once, kept
// for the whole run.
int Wake_Pipe[2] = {-1, -1};
// The ends of a pipe as pipe() gives them.
const int Read_End = 0;
const int Write_End = 1;

// SDL's own handlers of SIGTERM and SIGINT, called first by the game's handler so that
// the quit request stays SDL's; null where SDL set none.
struct Quit_Handlers {
  void (*terminate)(int) = nullptr;
  void (*interrupt)(int) = nullptr;
};
Quit_Handlers Wake_SDL_Handlers;

bool Make_Pipe() {
  if (Wake_Pipe[Read_End] >= 0) return true;
  if (pipe(Wake_Pipe) != 0) return false;
  for (int end : Wake_Pipe) {
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void Drain_Pipe() {
  char drained[64];
  while (read(Wake_Pipe[Read_End], drained, sizeof drained) > 0) {
  }
}

int Display_Fd() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return -1;
  return ConnectionNumber(info.info.x11.display);
}

void On_Quit_Signal(int signal_number);

void Install_Quit_Handlers() {
  if (Wake_SDL_Handlers.terminate) {
    signal(SIGTERM, On_Quit_Signal);
    signal(SIGHUP, On_Quit_Signal);
  }
  if (Wake_SDL_Handlers.interrupt) signal(SIGINT, On_Quit_Signal);
}

// SIGTERM and SIGINT go to SDL's handler for the same signal, SIGHUP to SDL's SIGTERM
// handler: the quit request is SDL's, the wake-up the game's.
void On_Quit_Signal(int signal_number) {
  const int saved_errno = errno;
  void (*sdl_handler)(int) =
      signal_number == SIGINT ? Wake_SDL_Handlers.interrupt : Wake_SDL_Handlers.terminate;
  if (sdl_handler) sdl_handler(signal_number == SIGHUP ? SIGTERM : signal_number);
  // SDL's handler sets itself again; the game's takes the next signal too.
  Install_Quit_Handlers();
  GV_Wake_Main();
  errno = saved_errno;
}

// SDL's plain handler of a signal, or null if it set none (or a handler with extra
// information, which the game does not know how to call).
void (*SDL_Handler_Of(int signal_number))(int) {
  struct sigaction action;
  if (sigaction(signal_number, nullptr, &action) != 0 || (action.sa_flags & SA_SIGINFO)) return nullptr;
  if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) return nullptr;
  return action.sa_handler;
}

}  // namespace

void GV_Wake_Setup(bool pads_open) {
  Wake_Display_Fd = -1;
  if (pads_open || !Make_Pipe()) return;
  Wake_Display_Fd = Display_Fd();
}

bool GV_Wake_Can_Sleep() { return Wake_Display_Fd >= 0; }

void GV_Wake_Sleep(Uint32 ms) {
  pollfd watched[] = {{Wake_Display_Fd, POLLIN, 0}, {Wake_Pipe[Read_End], POLLIN, 0}};
  const int timeout = ms == 0xFFFFFFFFu ? -1 : static_cast<int>(ms);
  // A signal interrupts the poll (EINTR): the caller collects events and sees the quit.
  poll(watched, sizeof watched / sizeof watched[0], timeout);
  if (watched[1].revents & POLLIN) Drain_Pipe();
}

void GV_Wake_Main() {
  if (Wake_Pipe[Write_End] < 0) return;
  const char wake = 1;
  // A full pipe already holds a wake-up; nothing is lost when this write fails.
  ssize_t written = write(Wake_Pipe[Write_End], &wake, 1);
  (void)written;
}

void GV_Wake_On_Quit_Signals() {
  Make_Pipe();
  Wake_SDL_Handlers.terminate = SDL_Handler_Of(SIGTERM);
  Wake_SDL_Handlers.interrupt = SDL_Handler_Of(SIGINT);
  Install_Quit_Handlers();
}
