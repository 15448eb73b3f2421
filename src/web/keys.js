// The browser's keys as the desktop's SDL tells them apart. The browser's SDL gives the
// keypad's Enter the code of Return; on the desktop they are two keys (a binding to
// "enter", Enter after a game), so in the page too.
mergeInto(LibraryManager.library, {
  GV_Keys_Like_Desktop__deps: ['$SDL'],
  GV_Keys_Like_Desktop: function() {
    var browsers = SDL.lookupKeyCodeForEvent;
    SDL.lookupKeyCodeForEvent = function(event) {
      // SDLK_KP_ENTER: the keypad Enter's scan code (88) marked as a key without a character.
      if (event.keyCode === 13 && event.location === 3) return 88 | 1 << 10;
      return browsers(event);
    };
  },
});
