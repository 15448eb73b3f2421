// The page played with the fingers. A tap or a swipe on the picture, or a press of a
// button under it, is handed to the game (GV_Page_Touch), which turns it into the key a
// keyboard player would press. The buttons show on a touch screen and hide once a key
// is pressed; the game tells which of them its stage wants (Module.controls, in
// index.html).
(function () {
  // The numbers GV_Page_Touch knows the gestures and buttons by.
  var Touch = { tap: 0, up: 1, down: 2, left: 3, right: 4, pause: 5, resume: 6, quit: 7, yes: 8, no: 9, back: 10 };
  // How far a finger moves, in CSS pixels, before it steers rather than taps.
  var Swipe_Px = 18;
  var canvas = document.getElementById('canvas');
  var body = document.body;

  function give(touch, x, y) {
    if (typeof Module === 'object' && Module.calledRun && Module._GV_Page_Touch) Module._GV_Page_Touch(touch, x | 0, y | 0);
  }

  // A point of the window in the 800 x 600 picture, however large it is shown.
  function picture(point) {
    var box = canvas.getBoundingClientRect();
    return [(point.clientX - box.left) * 800 / box.width, (point.clientY - box.top) * 600 / box.height];
  }

  function showTouch(on) { body.classList.toggle('touch', on); }
  showTouch(navigator.maxTouchPoints > 0 || 'ontouchstart' in window);
  window.addEventListener('keydown', function (event) { if (event.isTrusted) showTouch(false); }, true);

  // The finger on the picture: where it started (or last steered from), and whether it
  // steered at all, and which way it last did (then lifting it is no tap).
  var finger = null;
  function heading(dx, dy) {
    if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? Touch.right : Touch.left;
    return dy > 0 ? Touch.down : Touch.up;
  }
  canvas.addEventListener('touchstart', function (event) {
    event.preventDefault();
    showTouch(true);
    canvas.focus();
    var point = event.changedTouches[0];
    finger = { id: point.identifier, x: point.clientX, y: point.clientY, at: picture(point), swiped: false };
  }, { passive: false });
  // A swipe steers as soon as the finger has gone far enough, and the same finger
  // going on in another direction steers again: a quick second turn.
  canvas.addEventListener('touchmove', function (event) {
    event.preventDefault();
    if (!finger) return;
    var point = Array.prototype.find.call(event.changedTouches, function (t) { return t.identifier === finger.id; });
    if (!point) return;
    var dx = point.clientX - finger.x, dy = point.clientY - finger.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < Swipe_Px) return;
    var toward = heading(dx, dy);
    // A long swipe is one turn (one change of a menu's value), not one per stretch.
    if (toward !== finger.swiped) give(toward, finger.at[0], finger.at[1]);
    finger.x = point.clientX;
    finger.y = point.clientY;
    finger.swiped = toward;
  }, { passive: false });
  canvas.addEventListener('touchend', function (event) {
    event.preventDefault();
    if (finger && !finger.swiped) give(Touch.tap, finger.at[0], finger.at[1]);
    finger = null;
  }, { passive: false });
  canvas.addEventListener('touchcancel', function () { finger = null; });

  // The buttons answer as the finger comes down, not when it lifts: a turn on the pad is
  // as quick as a key.
  Array.prototype.forEach.call(document.querySelectorAll('[data-touch]'), function (button) {
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      give(Touch[button.dataset.touch], 0, 0);
    });
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  });
})();
