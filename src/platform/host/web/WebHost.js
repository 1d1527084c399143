// The browser's side of the web host (WebHost.cpp), linked into the page's script with
// --js-library. It keeps what the browser reports between frames (lifecycle, back gestures,
// motion, the network) for the C++ side to collect in the input phase, and does for it what
// only script can: storage, a new tab, vibration, the wake lock.
//
// The page may set two hooks on Module: onStorageRefused() when the browser will not keep the
// player's files (the game then plays on with what it has for this visit, and says so in its
// notice band), and
// onLifecycle(name) to hear what the host heard.

var LibraryWebHost = {
  $WebHost__postset: 'addOnPreRun(WebHost.mountStorage); Module["webHostCovered"] = WebHost.covered;',
  $WebHost: {
    dataRoot: '/persistent',
    assetRoot: '/assets',
    lifecycle: [],         // 0 focus lost, 1 focus gained, 2 hidden, 3 shown
    backPresses: 0,
    motion: null,          // [x, y, z], m/s², the screen's frame, gravity included
    online: true,
    storageUsable: true,
    owner: true,           // this tab is the one writer of the player's files
    keepNothing: false,    // a test visit: nothing goes to the browser's storage
    persistAsked: false,
    refusalReported: false,
    refusalShown: false,   // the game has put the refusal in its notice band
    syncing: false,
    syncAgain: false,
    wakeWanted: false,
    wakeLock: null,
    rootPointer: 0,
    assetPointer: 0,

    // Before the program starts: the data directory lives in IndexedDB, and what it held last
    // time is copied in before main() runs.
    mountStorage: function() {
      FS.mkdir(WebHost.dataRoot);
      // Asked here: the file system's own check stops the program when there is none.
      var database = null;
      try {
        database = (typeof indexedDB !== 'undefined' && indexedDB) || window.indexedDB || window.webkitIndexedDB;
      } catch (e) {}
      if (!database) {
        // The folder stays in memory: the game runs, and remembers for this visit only.
        WebHost.refuseStorage(new Error('the browser has no IndexedDB here'));
        return;
      }
      FS.mount(IDBFS, {}, WebHost.dataRoot);
      addRunDependency('web-host-storage');
      WebHost.claim(function() {
        try {
          FS.syncfs(true, function(error) {
            if (error) WebHost.refuseStorage(error);
            removeRunDependency('web-host-storage');
          });
        } catch (error) {
          WebHost.refuseStorage(error);
          removeRunDependency('web-host-storage');
        }
      });
    },

    // One tab of the page writes the player's files: the first to hold the origin's lock, until
    // it closes. Each tab copies the whole folder back into IndexedDB, so a second writer would
    // put back its own older copy over the first one's progress. A later tab still reads the
    // files in, and never copies them back. A browser without the lock API cannot tell: every
    // tab writes, as before.
    claim: function(then) {
      var called = false;
      var once = function() {
        if (called) return;
        called = true;
        then();
      };
      var locks = (typeof navigator !== 'undefined' && navigator.locks) || null;
      if (!locks || typeof locks.request !== 'function') return once();
      try {
        locks.request('web-host-data', {ifAvailable: true}, function(lock) {
          WebHost.owner = !!lock;
          once();
          // Held for as long as the tab lives.
          if (lock) return new Promise(function() {});
        }).catch(function() { once(); });
      } catch (e) {
        once();
      }
    },

    refuseStorage: function(error) {
      WebHost.storageUsable = false;
      if (WebHost.refusalReported) return;
      WebHost.refusalReported = true;
      err('Storage: the browser keeps no files for this page (' + (error && (error.message || error.name) || error) +
          '); saves last only until the page closes');
      if (Module['onStorageRefused']) Module['onStorageRefused']();
    },

    // One copy into IndexedDB at a time; changes made meanwhile go in one more copy after it.
    sync: function() {
      if (!WebHost.storageUsable || !WebHost.owner || WebHost.keepNothing) return;
      if (WebHost.syncing) {
        WebHost.syncAgain = true;
        return;
      }
      WebHost.syncing = true;
      try {
        FS.syncfs(false, function(error) {
          WebHost.syncing = false;
          if (error) return WebHost.refuseStorage(error);
          WebHost.askPersistence();
          if (WebHost.syncAgain) {
            WebHost.syncAgain = false;
            WebHost.sync();
          }
        });
      } catch (error) {
        WebHost.syncing = false;
        WebHost.refuseStorage(error);
      }
    },

    // Once the player has progress to lose, the browser is asked not to evict it under storage
    // pressure (it may say no; the save still lasts as long as the browser keeps it).
    askPersistence: function() {
      if (WebHost.persistAsked) return;
      WebHost.persistAsked = true;
      if (!navigator.storage || !navigator.storage.persist) return;
      navigator.storage.persist().then(function(granted) {
        err(granted ? 'Storage: the browser keeps the player\'s files even when space runs short'
                    : 'Storage: the browser may clear the player\'s files when space runs short');
      }, function() {});
    },

    // The page covers the game (its "turn your phone" card) or uncovers it: as good as the
    // window losing and regaining focus.
    covered: function(on) {
      WebHost.post(on ? 0 : 1, on ? 'focus lost' : 'focus gained');
    },

    post: function(event, name) {
      WebHost.lifecycle.push(event);
      if (Module['onLifecycle']) Module['onLifecycle'](name);
    },

    // The browser stops animation frames in a hidden page: the game gets one frame now, to
    // hear it and pause (and save) while it still can.
    frameNow: function() {
      if (Module['_web_host_run_frame']) Module['_web_host_run_frame']();
    },

    requestWakeLock: function() {
      if (!WebHost.wakeWanted || WebHost.wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function(lock) {
        WebHost.wakeLock = lock;
        lock.addEventListener('release', function() { WebHost.wakeLock = null; });
        if (!WebHost.wakeWanted) WebHost.releaseWakeLock();
      }, function() {});
    },

    releaseWakeLock: function() {
      if (WebHost.wakeLock) WebHost.wakeLock.release().catch(function() {});
      WebHost.wakeLock = null;
    },

    // The sensor reads in the device's own frame; the game wants the screen's, which turns with
    // the screen.
    onMotion: function(e) {
      var a = e.accelerationIncludingGravity;
      if (!a || a.x === null || a.y === null || a.z === null) return;
      var angle = (screen.orientation && typeof screen.orientation.angle === 'number') ? screen.orientation.angle
                : (typeof window.orientation === 'number' ? window.orientation : 0);
      var t = angle * Math.PI / 180, c = Math.cos(t), s = Math.sin(t);
      WebHost.motion = [a.x * c - a.y * s, a.x * s + a.y * c, a.z];
    },

    // Some browsers (iOS) give motion only after the player allowed it, asked from a touch.
    askMotionPermission: function() {
      var D = window.DeviceMotionEvent;
      if (!D || typeof D.requestPermission !== 'function') return;
      D.requestPermission().then(function(state) {
        if (state === 'granted') window.addEventListener('devicemotion', WebHost.onMotion);
      }, function() {});
    },

    // Sound may start only after a gesture; SDL resumes its audio context on some gestures,
    // this covers the ones it misses (touchend, which iOS requires).
    resumeAudio: function() {
      var sdl = Module['SDL2'];
      var ctx = (sdl && sdl.audioContext) || null;
      if (ctx && ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume().catch(function() {});
    },

    // Hidden, the page makes no sound at all (the game pauses its own, too).
    suspendAudio: function() {
      var sdl = Module['SDL2'];
      var ctx = (sdl && sdl.audioContext) || null;
      if (ctx && ctx.state === 'running') ctx.suspend().catch(function() {});
    },

    started: false,
    start: function() {
      if (WebHost.started) return;
      WebHost.started = true;
      WebHost.online = navigator.onLine !== false;
      window.addEventListener('online', function() { WebHost.online = true; });
      window.addEventListener('offline', function() { WebHost.online = false; });
      document.addEventListener('visibilitychange', function() {
        var hidden = document.visibilityState === 'hidden';
        WebHost.post(hidden ? 2 : 3, hidden ? 'hidden' : 'shown');
        if (hidden) {
          WebHost.frameNow();
          WebHost.sync();
          WebHost.suspendAudio();
        } else {
          WebHost.requestWakeLock();
          WebHost.resumeAudio();
        }
      });
      window.addEventListener('blur', function() { WebHost.post(0, 'focus lost'); });
      window.addEventListener('focus', function() { WebHost.post(1, 'focus gained'); });
      window.addEventListener('pagehide', function() { WebHost.sync(); });
      window.addEventListener('devicemotion', WebHost.onMotion);
      var firstGesture = function() {
        window.removeEventListener('touchend', firstGesture, true);
        window.removeEventListener('click', firstGesture, true);
        WebHost.askMotionPermission();
      };
      window.addEventListener('touchend', firstGesture, true);
      window.addEventListener('click', firstGesture, true);
      ['touchend', 'mousedown', 'keydown'].forEach(function(type) {
        window.addEventListener(type, WebHost.resumeAudio, true);
      });
      // The back gesture (or button) walks back through a history entry of our own, which is
      // put back each time: the game hears Escape and the page stays.
      if (window.history && history.pushState) {
        history.pushState({webHostBack: true}, '');
        window.addEventListener('popstate', function() {
          WebHost.backPresses++;
          history.pushState({webHostBack: true}, '');
        });
      }
    }
  },

  web_host_start__deps: ['$WebHost'],
  web_host_start: function() { WebHost.start(); },

  web_host_next_lifecycle__deps: ['$WebHost'],
  web_host_next_lifecycle: function() { return WebHost.lifecycle.length ? WebHost.lifecycle.shift() : -1; },

  web_host_take_back__deps: ['$WebHost'],
  web_host_take_back: function() {
    if (!WebHost.backPresses) return 0;
    WebHost.backPresses--;
    return 1;
  },

  web_host_motion__deps: ['$WebHost'],
  web_host_motion: function(out) {
    var m = WebHost.motion;
    if (!m) return 0;
    HEAPF32[out >> 2] = m[0];
    HEAPF32[(out >> 2) + 1] = m[1];
    HEAPF32[(out >> 2) + 2] = m[2];
    WebHost.motion = null;
    return 1;
  },

  // 0 offline, 1 a mobile network, 2 anything else.
  // 1 once, after the browser refused to keep the player's files.
  web_host_take_storage_refusal__deps: ['$WebHost'],
  web_host_take_storage_refusal: function() {
    if (WebHost.storageUsable || WebHost.refusalShown) return 0;
    WebHost.refusalShown = true;
    return 1;
  },

  // Backing pixels per CSS pixel of the canvas, whatever the page capped its pixel ratio to.
  web_host_density: function() {
    var c = Module['canvas'];
    var css = c ? c.getBoundingClientRect().width : 0;
    if (c && css > 0 && c.width > 0) return c.width / css;
    return window.devicePixelRatio || 1;
  },

  web_host_network__deps: ['$WebHost'],
  web_host_network: function() {
    if (!WebHost.online || navigator.onLine === false) return 0;
    var c = navigator.connection;
    return c && c.type === 'cellular' ? 1 : 2;
  },

  web_host_open: function(urlPointer) {
    var url;
    try {
      url = new URL(UTF8ToString(urlPointer), document.baseURI);
    } catch (e) {
      return 0;
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return 0;
    // The new tab gets no handle back to the game's page.
    window.open(url.href, '_blank', 'noopener,noreferrer');
    return 1;
  },

  // A link to this page with the given query, to the clipboard. The browser answers later; the
  // game asks each frame (web_host_take_link) and tells the player.
  web_host_copy_link__deps: ['$WebHost'],
  web_host_copy_link: function(queryPointer) {
    var link = location.origin + location.pathname + '?' + UTF8ToString(queryPointer);
    var done = function(copied) { WebHost.link = { copied: copied, text: link }; };
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(link).then(function() { done(true); }, function() { done(false); });
      } else {
        done(false);
      }
    } catch (e) {
      done(false);
    }
  },

  // 0 nothing new, 1 copied, 2 refused; the link itself goes to `out` (a buffer of `size` bytes).
  web_host_take_link__deps: ['$WebHost'],
  web_host_take_link: function(out, size) {
    var link = WebHost.link;
    if (!link) return 0;
    WebHost.link = null;
    stringToUTF8(link.text, out, size);
    return link.copied ? 1 : 2;
  },

  web_host_data_root__deps: ['$WebHost'],
  web_host_data_root: function() {
    if (!WebHost.rootPointer) WebHost.rootPointer = allocateUTF8(WebHost.dataRoot);
    return WebHost.rootPointer;
  },

  web_host_asset_root__deps: ['$WebHost'],
  web_host_asset_root: function() {
    if (!WebHost.assetPointer) WebHost.assetPointer = allocateUTF8(WebHost.assetRoot);
    return WebHost.assetPointer;
  },

  web_host_owns_data__deps: ['$WebHost'],
  web_host_owns_data: function() { return WebHost.owner ? 1 : 0; },

  web_host_sync__deps: ['$WebHost'],
  web_host_sync: function() { WebHost.sync(); },

  // The canvas's backing store is a budget a phone's GPU and battery pay for every frame: at
  // most two device pixels to a CSS pixel, and no more pixels in all than a full-HD screen
  // has (a screen already sharper than that still gets one device pixel to a CSS pixel). SDL
  // sizes the canvas by this ratio, so the cap holds through every resize.
  emscripten_get_device_pixel_ratio: function() {
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio > 0) ? devicePixelRatio : 1;
    var ratio = Math.min(device, 2);
    var canvas = Module['canvas'];
    var w = (canvas && canvas.clientWidth) || window.innerWidth || 0;
    var h = (canvas && canvas.clientHeight) || window.innerHeight || 0;
    var budget = 1920 * 1080;
    if (w > 0 && h > 0 && w * h * ratio * ratio > budget)
      ratio = Math.max(Math.sqrt(budget / (w * h)), Math.min(device, 1));
    return ratio;
  },

  web_host_keep_nothing__deps: ['$WebHost'],
  web_host_keep_nothing: function() { WebHost.keepNothing = true; },

  web_host_vibrate: function(on1, off1, on2, off2, on3) {
    if (!navigator.vibrate) return;
    // Before the player's first tap the browser refuses (and reports) every pulse.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    var pattern = [on1, off1, on2, off2, on3];
    while (pattern.length && pattern[pattern.length - 1] === 0) pattern.pop();
    try { navigator.vibrate(pattern); } catch (e) {}
  },

  web_host_keep_awake__deps: ['$WebHost'],
  web_host_keep_awake: function(on) {
    WebHost.wakeWanted = !!on;
    if (on) WebHost.requestWakeLock();
    else WebHost.releaseWakeLock();
  }
};

mergeInto(LibraryManager.library, LibraryWebHost);
