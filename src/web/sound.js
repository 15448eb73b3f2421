// The page's sound rests while nothing sounds. The browser's audio keeps running (and
// mixing silence on the processor) from the first key for as long as the page lives,
// music or not; so, as the desktop game rests its device with the music off, the page
// suspends its audio a second after the last effect ended with no music, and wakes it
// as the next sound starts (the sound waits the moment the audio needs to start).
mergeInto(LibraryManager.library, {
  GV_Sound_Rest_When_Silent__deps: ['$SDL'],
  GV_Sound_Rest_When_Silent: function() {
    var Rest_After_Ms = 1000;
    var timer = null;
    var sounding = function() {
      if (SDL.music.audio && !SDL.music.audio.paused) return true;
      for (var i = 0; i < SDL.channels.length; i++) {
        var audio = SDL.channels[i] && SDL.channels[i].audio;
        if (audio && !audio.paused) return true;
      }
      return false;
    };
    var restSoon = function() {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(function() {
        timer = null;
        var context = SDL.audioContext;
        if (context && context.state === 'running' && !sounding()) context.suspend();
      }, Rest_After_Ms);
    };
    var watched = null;
    var watch = function() {
      var context = SDL.audioContext;
      if (!context || context === watched) return;
      // The browser starts it at the player's first key: it rests again if all is silent.
      watched = context;
      context.addEventListener('statechange', function() { if (context.state === 'running') restSoon(); });
      restSoon();
    };
    var open = SDL.openAudioContext;
    SDL.openAudioContext = function() {
      open();
      watch();
    };
    watch();
    var play = SDL.playWebAudio;
    SDL.playWebAudio = function(audio) {
      watch();
      var context = SDL.audioContext;
      if (context && context.state === 'suspended') context.resume();
      play(audio);
      if (audio && audio.webAudioNode) audio.webAudioNode.addEventListener('ended', restSoon);
    };
  },
});
