// The page around the game: checks that the browser can run it, shows progress while the
// module downloads and compiles, hands the game its canvas and command line, shows the few
// cards the game cannot draw itself (turn your phone, cannot start, closed), and takes a new
// build only where the player loses nothing by it.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };

  function fail(text) {
    $('failure-text').textContent = text;
    $('loading').style.display = 'none';
    $('failure').style.display = 'flex';
  }

  function webgl2() {
    try {
      var c = document.createElement('canvas');
      var gl = c.getContext('webgl2');
      if (!gl) return false;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser does not run WebAssembly. Please open the game in a current version of Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (!webgl2()) {
    fail('This browser or device offers no WebGL 2, which the game needs to draw the road. ' +
         'Please turn on hardware acceleration, or open the game in a current browser.');
    return;
  }

  // The address's parameters are the game's command line: ?test&scene=3&seed=7 runs as
  // --test --scene 3 --seed 7; a parameter with no value is a switch. The game heeds them only
  // on a test visit (the test switch), on a store of its own that is thrown away.
  function commandLine() {
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, key) {
      if (!/^[a-z][a-z0-9-]*$/.test(key)) return;
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  // Progress: the module's bytes and the packed assets' bytes, as they arrive.
  var parts = { wasm: [0, 0], data: [0, 0] };
  function showProgress(label) {
    var done = parts.wasm[0] + parts.data[0], total = parts.wasm[1] + parts.data[1];
    var fraction = total > 0 ? Math.min(1, done / total) : 0;
    $('progress').style.width = (fraction * 95).toFixed(1) + '%';
    if (label) $('status').textContent = label;
  }

  function fetchWithProgress(url, part) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var length = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !length) return response.arrayBuffer();
      parts[part][1] = length;
      var reader = response.body.getReader(), chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(received), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          // A compressed transfer can carry more bytes than its header said.
          parts[part][0] = Math.min(received, length);
          showProgress('Downloading…');
          return pump();
        });
      }
      return pump();
    });
  }

  var canvas = $('canvas');
  var started = false;
  window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    print: function (text) { console.log(text); },
    // The game's log arrives on stderr, one entry a line, with its level in front.
    printErr: function (text) {
      if (/^ERROR:/.test(text)) console.error(text);
      else if (/^WARN:/.test(text)) console.warn(text);
      else console.log(text);
    },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the packed assets come in.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        parts.data = [Number(m[1]), Number(m[2])];
        showProgress('Downloading…');
      }
    },
    instantiateWasm: function (imports, done) {
      // From the service worker's copy the module is on this device already: compiling it as it
      // streams lets the browser keep the compiled code for the next visit. Over the network,
      // the bytes are counted for the progress bar first.
      // (A host that labels .wasm wrongly defeats streaming; the bytes still do.)
      var viaBytes = function () {
        return fetchWithProgress('game.wasm', 'wasm').then(function (bytes) {
          showProgress('Starting…');
          return WebAssembly.instantiate(bytes, imports);
        });
      };
      var local = !!(navigator.serviceWorker && navigator.serviceWorker.controller) &&
                  typeof WebAssembly.instantiateStreaming === 'function';
      var instantiated = local ? WebAssembly.instantiateStreaming(fetch('game.wasm'), imports).catch(viaBytes)
                               : viaBytes();
      instantiated.then(function (result) {
        done(result.instance, result.module);
      }, function (error) {
        fail('The game could not be loaded (' + error.message + '). Please check the connection and reload.');
      });
      return {};
    },
    onAbort: function (what) {
      fail('The game stopped with an error (' + what + '). Reloading the page starts it again.');
    },
    // Called by the game once its first frame is on the screen.
    onFirstFrame: function () {
      started = true;
      window.firstGameFrameMs = performance.now();
      $('progress').style.width = '100%';
      $('loading').style.display = 'none';
      document.body.classList.add('started');
      canvas.focus();
      coverChanged();
    },
    onQuit: function () {
      $('failure').querySelector('.title').textContent = 'Thanks for playing';
      fail('Overtake has closed. Reload the page to play again.');
    },
    // The game says it in its own notice band, where it covers no control.
    onStorageRefused: function () {},
    // A new build is installed and waiting; the game offers it in its notice band where an
    // update costs the player nothing, and calls takeUpdate() when the player taps it.
    updateWaiting: false,
    takeUpdate: function () {
      if (!updateWaiting) return;
      // Another tab may have taken it already: then this page only has to load again.
      if (updateWaiting.state === 'activated') location.reload();
      else takeOver(updateWaiting);
    }
  };

  // While the "turn your phone" card covers the road, the game is as good as out of focus.
  var portrait = window.matchMedia('(orientation: portrait) and (max-width: 900px)');
  var covered = false;
  function coverChanged() {
    if (!started || !Module.webHostCovered) return;
    if (portrait.matches !== covered) {
      covered = portrait.matches;
      Module.webHostCovered(covered);
    }
  }
  if (portrait.addEventListener) portrait.addEventListener('change', coverChanged);
  else if (portrait.addListener) portrait.addListener(coverChanged);

  // Full screen, a phone is asked to hold landscape (most refuse outside full screen).
  function lockLandscape() {
    try {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    } catch (e) {}
  }
  document.addEventListener('fullscreenchange', function () { if (document.fullscreenElement) lockLandscape(); });
  if (window.matchMedia && window.matchMedia('(display-mode: fullscreen)').matches) lockLandscape();

  // Installed and offline: the service worker keeps every file of this build. A new build
  // installs beside the running one and waits: it takes over at the next launch, or at once
  // when the player, on a boot screen or in the garage, taps its notice. Nothing reloads a page
  // the player is using.
  var updateWaiting = null;   // the new build's worker, installed and waiting
  var takingOver = false;     // this page asked the new build to take over, and reloads for it

  function takeOver(worker) {
    takingOver = true;
    worker.postMessage('take-over');
  }

  function watchForUpdate(registration) {
    var noticeWaiting = function () {
      if (registration.waiting && navigator.serviceWorker.controller) {
        updateWaiting = registration.waiting;
        Module.updateWaiting = true;
        console.log('A new version is installed; it starts at the next launch or with a tap on its notice');
      }
    };
    noticeWaiting();
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () { if (worker.state === 'installed') noticeWaiting(); });
    });
    // A page kept open for days still hears of new builds.
    setInterval(function () { registration.update().catch(function () {}); }, 30 * 60 * 1000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') registration.update().catch(function () {});
    });
  }

  function startGame() {
    var script = document.createElement('script');
    script.src = 'game.js';
    script.onerror = function () { fail('The game could not be loaded. Please check the connection and reload.'); };
    document.body.appendChild(script);
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      // Only the page that asked for the new build reloads into it; another tab's run goes on.
      if (takingOver) location.reload();
    });
    var launched = false;
    var launch = function () {
      if (launched) return;
      launched = true;
      startGame();
    };
    // A first visit has no build waiting from before: the game starts at once.
    if (!navigator.serviceWorker.controller) launch();
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      // A build that installed during an earlier visit is this launch's: it takes over before
      // the game starts, and the page loads again from it.
      if (registration.waiting && navigator.serviceWorker.controller && !launched) {
        takeOver(registration.waiting);
        // Should the new build never take over, the one at hand still plays.
        setTimeout(function () {
          takingOver = false;
          watchForUpdate(registration);
          launch();
        }, 5000);
        return;
      }
      watchForUpdate(registration);
      launch();
    }, function (e) {
      console.warn('Offline play is not available: ' + e.message);
      launch();
    });
    // A worker that never answers must not keep the game from starting.
    setTimeout(function () {
      if (!takingOver) launch();
    }, 3000);
  } else {
    startGame();
  }
})();
