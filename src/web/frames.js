// The page's frame callback sleeps until something is due (Next_Frame_In in page.cpp);
// anything the player does wakes it at once: a key, a touch, a click, the page losing
// the keyboard or being hidden.
mergeInto(LibraryManager.library, {
  GV_Frames_Wake_On_Input__deps: ['$Browser'],
  GV_Frames_Wake_On_Input: function() {
    // True while a wake is asked for and the callback has not run yet.
    var asked = false;
    var wake = function() {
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
  }
});
