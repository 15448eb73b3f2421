#ifndef GV_SESSION_REPLAY_LINK_H
#define GV_SESSION_REPLAY_LINK_H

#include <string>

// A kept game as a link that plays it in the page: the page's address, "#replay=", and
// the replay file's bytes in base64url (A-Z a-z 0-9 - _) without padding. The bytes ride
// in the fragment, so the link works from a file:// page and no server ever sees them.

// What comes between the page's address and the replay's text.
extern const char* const GV_Replay_Link_Mark;

// The text of `bytes` in base64url, unpadded.
std::string GV_Link_Text(const std::string& bytes);
// The bytes of a link's text; "" when they were read, else why not (a letter that is
// no base64url's, or a length no text of bytes has: a link cut short).
std::string GV_Link_Bytes(const std::string& text, std::string& bytes);

// The link that plays the replay of `bytes` in the page at `page_url`.
std::string GV_Replay_Link(const std::string& page_url, const std::string& bytes);
// The replay's bytes from a page's fragment (what follows '#', with or without it);
// "" when read, else why the link plays nothing.
std::string GV_Replay_From_Fragment(const std::string& fragment, std::string& bytes);

#endif
