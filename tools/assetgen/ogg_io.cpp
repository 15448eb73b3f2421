/*
 * Encodes a stereo buffer into an Ogg Vorbis file. WriteOgg sets up the encoder, writes the three
 * header packets and feeds the samples in chunks; after each chunk Drain moves finished blocks
 * through packets into pages, which WritePage stores. A failed write only clears a flag, so the
 * encoder is still taken down and the file closed.
 */
#include "ogg_io.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace ag {

namespace {

bool WritePage(FILE* f, const ogg_page& page) {
  return fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
         fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

// Sends every block that the encoder has ready into the stream and the finished pages to the file.
bool Drain(FILE* f, vorbis_dsp_state& vd, vorbis_block& vb, ogg_stream_state& os) {
  bool ok = true;
  // Samples that do not yet fill a block stay in vd until a later call.
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      ogg_page page;
      while (ogg_stream_pageout(&os, &page)) ok &= WritePage(f, page);
    }
  }
  return ok;
}

}  // namespace

bool WriteOgg(const std::string& path, const Stereo& s, float quality, int serial) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) {
    fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ARTIST", "Grimsy Vypra");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  bool ok = true;
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) ok &= WritePage(f, page);  // audio starts on a fresh page

  const size_t chunk = 1024;
  for (size_t at = 0; at < s.Frames(); at += chunk) {
    size_t n = std::min(chunk, s.Frames() - at);
    // The buffer belongs to libvorbis, so it is requested anew for each chunk. 2500 frames go in
    // as 1024, 1024 and 452.
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    for (size_t i = 0; i < n; ++i) {
      buffer[0][i] = s.l[at + i];
      buffer[1][i] = s.r[at + i];
    }
    vorbis_analysis_wrote(&vd, int(n));
    ok &= Drain(f, vd, vb, os);
  }
  // Without this zero count the encoder would keep its last samples and never mark the final
  // packet.
  vorbis_analysis_wrote(&vd, 0);  // end of stream
  ok &= Drain(f, vd, vb, os);
  while (ogg_stream_flush(&os, &page)) ok &= WritePage(f, page);

  // The block and the encoder state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose comes first so that it runs even after a failure; it also reports errors from the final
  // flush.
  return fclose(f) == 0 && ok;
}

}  // namespace ag
