// The page's screenshot: the browser's SDL cannot write a BMP file, and a file in the
// page's memory would reach no one, so the picture on the canvas is offered as a PNG
// download, encoded by the browser itself.
#include "platform/snap.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>

namespace {

// "snaps/snap7.bmp" is downloaded as "snap7.png".
void Download_Name(const char* name, char* out, size_t size) {
  const char* slash = strrchr(name, '/');
  snprintf(out, size, "%s", slash ? slash + 1 : name);
  char* dot = strrchr(out, '.');
  if (dot && static_cast<size_t>(dot - out) + 5 <= size) strcpy(dot, ".png");
}

}  // namespace

// The canvas shows the screen as it is, so the copy itself is not needed.
void GV_Snap_Save(SDL_Surface*, const char* name) {
  char download[64];
  Download_Name(name, download, sizeof download);
  EM_ASM(
      {
        var name = UTF8ToString($0);
        // The cells drawn since are on the canvas before it is read.
        if (Module['screenCellsFlush']) Module['screenCellsFlush']();
        Module['canvas'].toBlob(
            function(blob) {
              if (!blob) return console.warn('Unable to save the screenshot ' + name);
              var link = document.createElement('a');
              link.href = URL.createObjectURL(blob);
              link.download = name;
              link.click();
              setTimeout(
                  function() { URL.revokeObjectURL(link.href); }, 10000);
            },
            'image/png');
      },
      download);
}
