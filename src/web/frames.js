// The page's frame callback sleeps until something is due (Next_Frame_In in page.cpp);
// anything the player does wakes it at once: a key, a touch, a click, the page losing
// the keyboard or being hidden. While the callback waits inside for an answer (a hold of
// play) the same inputs end that wait.
mergeInto(LibraryManager.library, {
  GV_Frames_Wake_On_Input__deps: ['$Browser'],
  GV_Frames_Wake_On_Input: function() {
    // True while a wake is asked for and the callback has not run yet.
    var asked = false;
    var wake = function() {
      if (Module['inputWaiter']) Module['inputWaiter']();
      var loop = Browser.mainLoop;
      if (asked || !loop.func || !loop.scheduler) return;
      asked = true;
      // The loop starts again with no time left to wait: the callback runs next.
      loop.pause();
      loop.timingValue = 0;
      loop.resume();
    };
    Module['frameRan'] = function() { asked = false; };
    ['keydown', 'keyup', 'touchstart', 'touchmove', 'touchend', 'pointerdown', 'mousedown', 'blur', 'focus'].forEach(
        function(type) { window.addEventListener(type, wake, true); });
    document.addEventListener('visibilitychange', wake, true);
    Module['wakeFrame'] = wake;
  },
  // A wait inside the frame callback (a hold of play) sleeps until an input or `ms`;
  // a display frame at most while a gamepad is connected, which tells of its buttons
  // only when asked. The input's own event reaches SDL first: the wait ends after it.
  GV_Frames_Sleep_Until_Input__deps: ['$Asyncify'],
  GV_Frames_Sleep_Until_Input: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var pads = navigator.getGamepads ? Array.prototype.some.call(navigator.getGamepads(), Boolean) : false;
      var timer;
      var end = function() {
        Module['inputWaiter'] = null;
        wakeUp();
      };
      timer = setTimeout(end, pads ? Math.min(ms, 16) : ms);
      Module['inputWaiter'] = function() {
        clearTimeout(timer);
        timer = setTimeout(end, 0);
      };
    });
  },
});
