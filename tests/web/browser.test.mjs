// The web build in a real browser: headless Chromium with software WebGL2 loads build/web/ from a
// static server on 127.0.0.1 and a player's fingers go through the privacy gate, the garage and
// a run. Screens are judged by their pixels, the game's state through the page's test hook.
// The steps build on each other, as one player's session does; screenshots land in
// build/web-test/ for a person to look at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, sleep, waitFor, watchConsole } from './lib/browser.mjs';
import { component, findObject, profile, sceneDump, sceneName, Shots, waitForPicture, waitForScene } from './lib/game.mjs';
import { controlPoint, controlRect } from './lib/layout.mjs';
import { centreX, difference, judgeChosenTab, judgeGoButton, judgeRun, RUN } from './lib/pixels.mjs';
import { StaticServer } from './lib/server.mjs';
import { Fingers } from './lib/touch.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const WEB = process.env.WEB_DIR || join(ROOT, 'build', 'web');
const OUT = process.env.WEB_TEST_OUT || join(ROOT, 'build', 'web-test');
const VIEWPORT = { width: 1280, height: 720 };
const STEP = { timeout: 240000 };

const shots = new Shots(OUT);
const profileDir = join(OUT, 'profile');
let server = null;
let session = null;  // { browser, page, seen, fingers }
const consoleLog = [];

async function open({ offline = false } = {}) {
  const { browser, page } = await launch({ profile: profileDir, ...VIEWPORT, touch: true });
  const seen = watchConsole(page);
  session = { browser, page, seen, fingers: await Fingers.of(page) };
  await page.bringToFront();
  await page.goto(`${server.origin}/`, { waitUntil: 'load', timeout: 60000 });
  if (offline) {
    // The browser's offline switch holds from the page's own origin on, so the visit that
    // counts is the reload after it.
    await page.setOfflineMode(true);
    // Each DevTools session on the page holds network conditions of its own, the fingers' too.
    await session.fingers.cdp.send('Network.enable');
    await session.fingers.cdp.send('Network.emulateNetworkConditions',
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.reload({ waitUntil: 'load', timeout: 60000 });
  }
  return session;
}

async function close() {
  if (!session) return;
  consoleLog.push(...session.seen.lines.map((l) => `${l.type}: ${l.text}`), '---- browser closed ----');
  const { browser } = session;
  session = null;
  await browser.close();
}

// Faults of the page: console errors, uncaught exceptions, failed requests and the game's own
// error lines, wherever its log reaches the console.
function faults(seen) {
  const game = seen.lines.filter((l) => /^ERROR: /m.test(l.text)).map((l) => `game: ${l.text}`);
  return [...seen.errors, ...game];
}

const tap = (name) => session.fingers.tap(controlPoint(name, VIEWPORT));
const goButton = (name) => (img) => judgeGoButton(img, controlRect(name, VIEWPORT), VIEWPORT);
const muscleChosen = (img) => judgeChosenTab(img, controlRect('muscleTab', VIEWPORT), controlRect('classicTab', VIEWPORT), VIEWPORT);
const both = (...judges) => (img) => {
  const all = judges.map((j) => j(img));
  return { ok: all.every((f) => f.ok), figures: all };
};

// Every start asks for the age; the garage's own privacy popup comes only until it is accepted.
// The boot scene moves on by itself after its splash time, so the tap is known to have landed
// by the gate's own log line, which it writes once as it shows and again on accepting.
async function throughGate(page, shot) {
  await waitForScene(page, 'Boot');
  await waitForPicture(page, shots, shot, goButton('bootAccept'));
  const ageLines = () => session.seen.lines.filter((l) => l.text.includes('AgeValueCheck')).length;
  const before = ageLines();
  await tap('bootAccept');
  await waitFor('the gate to take the tap', async () => ageLines() > before, { timeoutMs: 5000 });
  await waitForScene(page, 'MainMenu');
}

async function carX() {
  const car = component(await sceneDump(session.page), 'CarController');
  assert.ok(car, 'a run has a car controller');
  return car.x;
}

// Where the car sits across the road on the screen: the car's paint against the asphalt's middle.
function carAcrossRoad(img) {
  const car = centreX(img, 'car', RUN.carBox);
  const road = centreX(img, 'asphalt', [0, 0.55, 1, 0.7]);
  return car === null || road === null ? null : car - road;
}

// Where the car sits across the road, from the next picture that shows both: a hit's flash
// tints the whole screen for a moment, and the car stands still while no finger steers.
async function carOnScreen(name) {
  let across = null;
  for (let i = 0; i < 10 && across === null; i++) {
    if (i) await sleep(150);
    across = carAcrossRoad(await shots.take(session.page, name));
  }
  return across;
}

async function holdFingers(points, ms) {
  let id = 1;
  for (const p of points) await session.fingers.press(id++, controlPoint(p, VIEWPORT));
  await sleep(ms);
  await session.fingers.liftAll();
}

before(async () => {
  assert.ok(existsSync(join(WEB, 'index.html')), `no web build at ${WEB}: make web builds it`);
  rmSync(profileDir, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  // Only this run's pictures, so none left from an earlier run is taken for a fresh one.
  for (const f of readdirSync(OUT)) if (f.endsWith('.png')) rmSync(join(OUT, f));
  server = await new StaticServer(WEB).start();
});

after(async () => {
  await close().catch(() => {});
  if (server) await server.close();
  writeFileSync(join(OUT, 'console.txt'), `${consoleLog.join('\n')}\n`);
});

let saved = null;  // the profile as the game held it before the browser went away

test('the first visit opens on the privacy gate, which a tap accepts', STEP, async () => {
  const { page } = await open();
  await throughGate(page, '1-privacy-gate');
});

test('the garage shows START, takes a car choice by touch and starts a run', STEP, async () => {
  const { page } = session;
  await waitForPicture(page, shots, '2-garage-privacy', goButton('garageAccept'));
  await tap('garageAccept');
  await waitForPicture(page, shots, '3-garage', goButton('start'));
  const before = await profile(page);
  await tap('muscleTab');
  await waitFor('the muscle car chosen', async () => (await profile(page)).catID === 1);
  await waitForPicture(page, shots, '3-garage-muscle', muscleChosen, 10000);
  await tap('start');
  await waitFor('a run scene', async () => /^Level/.test((await sceneName(page)) || ''), { timeoutMs: 60000 });
  const now = await profile(page);
  assert.equal(now.totalFuelCount, before.totalFuelCount - 1, 'a run spends one unit of fuel');
});

test('a run shows sky, road and car; a hidden page pauses it until the player resumes', STEP, async (t) => {
  const { page, browser } = session;
  // Early in the run: its mission can be won within seconds.
  await waitForPicture(page, shots, '4-run', judgeRun, 90000);
  if (!component(await sceneDump(page), 'PauseOnLeave')) {
    // Said out loud in the test report, so the gap cannot pass for a pass.
    t.skip('this build has no pause on leaving in its run scene yet');
    return;
  }
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor('the page hidden', async () => (await page.evaluate(() => document.visibilityState)) === 'hidden');
  await sleep(1500);
  await page.bringToFront();
  await waitFor('the page shown', async () => (await page.evaluate(() => document.visibilityState)) === 'visible');
  await other.close();
  await waitForPicture(page, shots, '5-paused-after-hidden', goButton('resume'), 20000);
  const panel = findObject(await sceneDump(page), 'PausePanel');
  assert.ok(panel && panel.activeInHierarchy, 'the pause panel is up');

  // Paused: the road behind the panel stands still.
  const a = await shots.take(page);
  const xa = await carX();
  await sleep(1000);
  const b = await shots.take(page);
  assert.ok(difference(a, b) < 1.5, `the paused screen does not move (difference ${difference(a, b)})`);
  assert.equal(await carX(), xa);

  await tap('resume');
  await waitFor('the pause panel gone', async () => {
    const p = findObject(await sceneDump(page), 'PausePanel');
    return p && !p.activeInHierarchy;
  });
  await waitForPicture(page, shots, '6-run-resumed', judgeRun, 20000);
  const c = await shots.take(page);
  await sleep(700);
  const d = await shots.take(page);
  assert.ok(difference(c, d, [0, 0.3, 1, 1]) > 1.5, 'the resumed run moves again');
});

test('the run steers by touch, with two fingers at once', STEP, async () => {
  const { page } = session;
  let shot;
  const x0 = await carX(), across0 = await carOnScreen();

  await holdFingers(['steerRight'], 900);
  const x1 = await carX(), across1 = await carOnScreen('7-run-steered-right');
  assert.ok(x1 > x0 + 0.5, `holding the right button moves the car right (x ${x0} -> ${x1})`);
  assert.ok(across0 !== null && across1 !== null && across1 > across0 + 0.02,
    `the screen shows the car further right on the road (${across0} -> ${across1})`);

  // Two fingers at once, as on a phone: steer left while braking.
  await holdFingers(['steerLeft', 'brake'], 900);
  shot = await shots.take(page, '8-run-steered-left-braking');
  const x2 = await carX();
  assert.ok(x2 < x1 - 0.5, `the left button steers while the brake is held (x ${x1} -> ${x2})`);
  assert.deepEqual(faults(session.seen), [], 'no errors on the way');
});

test('the console shows no errors', async () => {
  assert.deepEqual(faults(session.seen), []);
});

function savedPart(p) {
  return { gems: p.totalGemCount, level: p.playerLevel, category: p.catID, car: p.carID, fuel: p.totalFuelCount };
}

test('the save survives a reload and closing the browser', STEP, async () => {
  saved = savedPart(await profile(session.page));
  assert.equal(saved.category, 1, 'the muscle car is the chosen one');

  // A reload: past the age question the garage comes without its privacy popup, showing the
  // same player with the muscle car chosen.
  await session.page.reload({ waitUntil: 'load' });
  await throughGate(session.page, '9-gate-after-reload');
  await waitForPicture(session.page, shots, '9-garage-after-reload', both(goButton('start'), muscleChosen));
  assert.deepEqual(savedPart(await profile(session.page)), saved);
  assert.deepEqual(faults(session.seen), []);

  // The browser closed and opened again on the same profile.
  await close();
  const { page, seen } = await open();
  await throughGate(page, '10-gate-after-restart');
  await waitForPicture(page, shots, '10-garage-after-restart', both(goButton('start'), muscleChosen));
  assert.deepEqual(savedPart(await profile(page)), saved);
  assert.deepEqual(faults(seen), []);
});

test('a second visit with the network off plays', STEP, async () => {
  await close();
  await server.close();  // nothing answers on the address any more
  const { page, seen } = await open({ offline: true });
  assert.equal(await page.evaluate(() => navigator.onLine), false, 'the browser knows it is offline');
  await throughGate(page, '11-offline-gate');
  await waitForPicture(page, shots, '11-offline-garage', both(goButton('start'), muscleChosen));
  assert.deepEqual(savedPart(await profile(page)), saved);
  await tap('start');
  await waitFor('a run scene', async () => /^Level/.test((await sceneName(page)) || ''), { timeoutMs: 60000 });
  // Past level 1 a run may be on any of the road's looks (dusk, night ...), so this run is judged
  // by its road being built and its picture moving, not by the daylight colours the first run has.
  await waitFor('the road of the run', async () => (component(await sceneDump(page), 'Level_Generator') || {}).patches > 0,
                { timeoutMs: 60000, everyMs: 250 });
  await waitFor('the run moving', async () => {
    const a = await shots.take(page);
    await new Promise((r) => setTimeout(r, 400));
    const b = await shots.take(page, '12-offline-run');
    return difference(a, b, RUN.roadBand) > 1;
  }, { timeoutMs: 30000, everyMs: 100 });
  assert.deepEqual(faults(seen), []);
});

// The page's files as IndexedDB holds them: path -> { stamp, bytes } (bytes as one text).
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persistent');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const out = {};
      const cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          db.close();
          resolve(out);
          return;
        }
        if (c.value && c.value.contents)
          out[c.key] = { stamp: String(c.value.timestamp), bytes: Array.from(c.value.contents).join(',') };
        c.continue();
      };
    };
  }));
}

const storeKey = (files) => Object.keys(files).find((k) => k.endsWith('/prefs.sqlite3'));
const dumpSays = async (page, text) => JSON.stringify((await sceneDump(page)) || {}).includes(text);

test('a second tab of the page saves nothing of its own and says so', STEP, async () => {
  // A fresh origin (the offline visit's server is gone): a first visit makes the save.
  await close();
  server = await new StaticServer(WEB).start();
  const { page } = await open();
  await throughGate(page, '13-gate-first-tab');
  await waitFor('the save in the browser', async () => !!storeKey(await storedFiles(page)), { timeoutMs: 20000 });
  await sleep(1500);  // the first tab's start-up copies are done
  const before = await storedFiles(page);

  const second = await session.browser.newPage();
  await second.goto(`${server.origin}/`, { waitUntil: 'load', timeout: 60000 });
  await waitFor('the second tab to say the game is already running',
    async () => dumpSays(second, 'Overtake is already running'), { timeoutMs: 60000 });
  await sleep(3000);  // what it wrote at its start would have been copied out by now
  await second.close();
  const after = await storedFiles(page);
  const key = storeKey(before);
  assert.equal(after[key].bytes, before[key].bytes, 'the second tab wrote over the first one\'s save');
  assert.equal(after[key].stamp, before[key].stamp);
});

// A recording made by the native game: a run that sits in the traffic until its armour goes.
function recordedRun() {
  const binary = [process.env.OVERTAKE_BINARY, join(ROOT, 'build', 'release', 'overtake'),
    join(ROOT, 'build', 'debug-asan', 'overtake')].find((b) => b && existsSync(b));
  if (!binary) return null;
  const dir = mkdtempSync(join(tmpdir(), 'overtake-watch-'));
  try {
    const log = join(dir, 'run.log');
    const quiet = { stdio: ['ignore', 'pipe', 'ignore'] };
    execFileSync(binary, ['--headless', '--scene', '3', '--seed', '1', '--seconds', '40', '--data-dir', dir, '--log', log], quiet);
    const text = execFileSync(binary, ['--data-dir', dir, 'prefs', 'get', 'lastRunRecording'], quiet).toString().trim();
    const lines = readFileSync(log, 'utf8');
    return { text, frames: lines.match(/Run recorded: (\d+) frames/)[1], score: lines.match(/Run score: (\d+)/)[1] };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('a shared link plays its run in the browser and leaves the player\'s save alone', STEP, async (t) => {
  const run = recordedRun();
  if (!run) {
    t.skip('no native build to record a run with');
    return;
  }
  if (!session) {
    const { page } = await open();
    await throughGate(page, '14-gate-before-link');
  }
  await waitFor('the player\'s save in the browser', async () => !!storeKey(await storedFiles(session.page)),
    { timeoutMs: 20000 });
  await sleep(1500);
  const before = await storedFiles(session.page);
  const key = storeKey(before);

  // The link opens in a tab of its own, as one tapped in a message does.
  const viewer = await session.browser.newPage();
  const seen = watchConsole(viewer);
  await viewer.bringToFront();
  await viewer.goto(`${server.origin}/?test&watch=${run.text}`, { waitUntil: 'load', timeout: 60000 });
  const said = (text) => seen.lines.some((l) => l.text.includes(text));
  await waitFor('the recorded run to play', async () => said(`Watch: playing a run of ${run.frames} frames`),
    { timeoutMs: 90000 });
  await waitFor('the watched run to end where it ended', async () =>
    said(`Watch: the run ended at frame ${run.frames} of ${run.frames}, score ${run.score} (recorded ${run.score})`),
    { timeoutMs: 200000, everyMs: 500 });
  await shots.take(viewer, '14-watched-link');
  assert.ok(await dumpSays(viewer, 'THE RUN ENDED HERE'), 'the watch bar says the run has ended');
  await viewer.close();

  // A link that is no recording lands in the garage and says so (the notice waits for the
  // first visit's privacy popup to close; the log says it at once).
  const bad = await session.browser.newPage();
  const badSeen = watchConsole(bad);
  await bad.bringToFront();
  await bad.goto(`${server.origin}/?test&watch=${run.text.slice(0, 30)}`, { waitUntil: 'load', timeout: 60000 });
  await waitForScene(bad, 'MainMenu');
  assert.ok(badSeen.lines.some((l) => l.text.includes('WARN: The run to watch cannot be played')),
    'the bad link is said');
  await shots.take(bad, '15-bad-link');
  await bad.close();

  const after = await storedFiles(session.page);
  assert.equal(after[key].bytes, before[key].bytes, 'a link wrote over the player\'s save');
  assert.equal(after[key].stamp, before[key].stamp);
});

test('a save damaged in the browser\'s storage is set aside and said on the first screen', STEP, async () => {
  await close();
  // The page's origin without the game running: junk goes over the saved store.
  const { browser, page } = await launch({ profile: profileDir, ...VIEWPORT, touch: true });
  session = { browser, page, seen: watchConsole(page), fingers: await Fingers.of(page) };
  await page.goto(`${server.origin}/manifest.webmanifest`, { waitUntil: 'load', timeout: 60000 });
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persistent');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const cursor = tx.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        if (String(c.key).endsWith('/prefs.sqlite3')) {
          const v = c.value;
          v.contents = new TextEncoder().encode('junk over the saved game '.repeat(200));
          v.timestamp = typeof v.timestamp === 'number' ? Date.now() : new Date();
          c.update(v);
        }
        c.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }));
  await page.goto(`${server.origin}/`, { waitUntil: 'load', timeout: 60000 });
  await waitForScene(page, 'Boot');
  await waitFor('the first screen to say the save was set aside', async () =>
    dumpSays(page, 'Your saved game could not be read. It was kept as prefs.sqlite3.corrupt-'), { timeoutMs: 30000 });
  assert.ok(await dumpSays(page, ', and a new game started.'));
  // The damaged copy is kept in the browser's storage too, as it was.
  await waitFor('the copy kept in IndexedDB', async () => {
    const files = await storedFiles(page);
    return Object.keys(files).some((k) => /prefs\.sqlite3\.corrupt-/.test(k));
  }, { timeoutMs: 20000 });
});
