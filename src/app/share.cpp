#include "app/share.h"

#include "session/replay_file.h"
#include "session/replay_link.h"
#include "session/settings.h"

#include <fstream>
#include <iterator>

namespace {

// A path as the part of a file:// address: the letters a browser reads otherwise
// (a space, '#', '%', '?') escaped.
std::string Url_Path(const std::string& path) {
  std::string url;
  for (char letter : path) {
    if (letter == ' ' || letter == '#' || letter == '%' || letter == '?') {
      static const char* const digits = "0123456789ABCDEF";
      url += '%';
      url += digits[(static_cast<unsigned char>(letter) >> 4) & 15];
      url += digits[static_cast<unsigned char>(letter) & 15];
    } else {
      url += letter;
    }
  }
  return url;
}

}  // namespace

std::string GV_Default_Share_Url() { return "file://" + Url_Path(GV_SHARE_PAGE_DIR "/index.html"); }

int GV_Share(const char* path, FILE* out, FILE* err) {
  // The replay is checked as watching it checks it: a link that plays nothing is no link.
  GV_Replay replay;
  const std::string why = GV_Read_Replay_File(path, replay);
  if (!why.empty()) {
    fprintf(err, "gv: the replay %s cannot be shared: %s\n", path, why.c_str());
    return 1;
  }
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  GV_Settings settings;
  settings.Read(GV_Settings_File, err);
  const std::string page = settings.share_url.empty() ? GV_Default_Share_Url() : settings.share_url;
  fprintf(out, "%s\n", GV_Replay_Link(page, bytes).c_str());
  return 0;
}
