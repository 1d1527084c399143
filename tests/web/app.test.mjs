// The page as an app a player can rely on, in headless Chromium: a link's parameters never
// reach the player's save, a lost WebGL context comes back where the game was, tilt steering
// cannot strand a player without a motion sensor, and a new build never reloads a page in use.
// Each test has a browser profile of its own; screenshots land in build/web-test/app/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, sleep, waitFor, watchConsole } from './lib/browser.mjs';
import { allObjects, findObject, sceneDump, sceneName, Shots, waitForPicture, waitForScene } from './lib/game.mjs';
import { controlPoint, controlRect } from './lib/layout.mjs';
import { difference, judgeGoButton, RUN, share } from './lib/pixels.mjs';
import { StaticServer } from './lib/server.mjs';
import { Fingers } from './lib/touch.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const WEB = process.env.WEB_DIR || join(ROOT, 'build', 'web');
const OUT = join(process.env.WEB_TEST_OUT || join(ROOT, 'build', 'web-test'), 'app');
const VIEWPORT = { width: 1280, height: 720 };
const STEP = { timeout: 240000 };

const shots = new Shots(OUT);
let server = null;
const open = [];  // browsers still open, closed after each test

async function visit(path, profile, srv = server, { beforeLoad = null } = {}) {
  const { browser, page } = await launch({ profile: join(OUT, profile), ...VIEWPORT, touch: true });
  const seen = watchConsole(page);
  const s = { browser, page, seen, fingers: await Fingers.of(page) };
  open.push(s);
  await page.bringToFront();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(`${srv.origin}${path}`, { waitUntil: 'load', timeout: 60000 });
  return s;
}

async function closeAll() {
  while (open.length) await open.pop().browser.close().catch(() => {});
}

const said = (s, text) => s.seen.lines.filter((l) => l.text.includes(text)).length;
const waitForLine = (s, text, timeoutMs = 30000) =>
  waitFor(`the console line "${text}"`, async () => said(s, text) > 0, { timeoutMs });
const goButton = (name) => (img) => judgeGoButton(img, controlRect(name, VIEWPORT), VIEWPORT);
const tap = (s, name) => s.fingers.tap(controlPoint(name, VIEWPORT));

// Sky above and asphalt below: the 3D world is on the screen, whichever car drives.
function roadShown(img) {
  const f = { sky: share(img, 'sky', RUN.skyBand), asphalt: share(img, 'asphalt', RUN.roadBand) };
  f.ok = f.sky >= 0.6 && f.asphalt >= 0.15;
  return f;
}

// A text the player can see: a live label anywhere in the scenes (the notice band's rows too).
async function shows(page, text) {
  return allObjects(await sceneDump(page)).some((o) => o.activeInHierarchy &&
    (o.components || []).some((c) => c.type === 'Text' && c.fields.text === text));
}

const TILT_NOTICE = 'No tilt sensor heard: steer with the buttons';
const UPDATE_NOTICE = 'New version — tap to update';

const active = async (page, name) => {
  const o = findObject(await sceneDump(page), name);
  return !!(o && o.activeInHierarchy);
};

// The files the page keeps in the browser's storage for the player (the game's store).
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.open('/persistent');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const db = r.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve([]);
        return;
      }
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        resolve(keys.result.map(String));
      };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

// A test visit's input script, one line at a time as the player would act, each line run
// at once (time 0: due in the next frame).
async function act(page, line) {
  assert.ok(await page.evaluate((l) => window.overtakeTest.script(`0 ${l}\n`), line), `the hook takes "${line}"`);
  await sleep(300);
}

// From a test visit's garage into a run, on its game screen.
async function garageToRun(s, { accepted = false } = {}) {
  await waitForScene(s.page, 'MainMenu');
  if (!accepted) await act(s.page, 'press MainMenuGarage.BtnAcceptPrivacy(2)');
  await act(s.page, 'press MainMenuGarage.Btn_Start');
  await waitFor('a run scene', async () => /^Level/.test((await sceneName(s.page)) || ''), { timeoutMs: 60000 });
  // The first tracks open on their mission target, time standing still, which goes by itself.
  await waitFor('the run on its game screen', async () => (await active(s.page, 'GamePlayPanel')) &&
    !(await active(s.page, 'TargetPanel')), { timeoutMs: 60000, everyMs: 250 });
  await waitForPicture(s.page, shots, `${s.tag}-run`, roadShown, 60000);
}

before(async () => {
  assert.ok(existsSync(join(WEB, 'index.html')), `no web build at ${WEB}: make web builds it`);
  rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  server = await new StaticServer(WEB).start();
});

after(async () => {
  await closeAll();
  if (server) await server.close();
});

test('the address is not a command line for the player\'s save', STEP, async (t) => {
  t.after(closeAll);
  // With the test switch the options hold, on a store that is thrown away: the garage gives a
  // new player's daily bonus in the year 2999 and saves, yet nothing reaches the browser's storage.
  const tester = await visit('/?test&scene=1&now=2999-01-01T00:00:00Z', 'address');
  await waitForScene(tester.page, 'MainMenu');
  await waitForLine(tester, 'A test visit: the game runs on a throw-away store');
  await act(tester.page, 'press MainMenuGarage.BtnAcceptPrivacy(2)');
  await sleep(1500);
  assert.deepEqual(await storedFiles(tester.page), [], 'a test visit leaves nothing in the player\'s storage');
  await tester.browser.close();
  open.pop();

  // A link that would move the clock and open a run: ignored, said once, and the boot screen
  // opens on the player's own store, which keeps what the player does as it always did.
  // The page asks the browser to keep its storage once there is progress to keep: counted here.
  const countPersist = () => {
    window.persistAsked = 0;
    if (navigator.storage) {
      navigator.storage.persist = () => {
        window.persistAsked++;
        return Promise.resolve(true);
      };
    }
  };
  const link = await visit('/?now=2999-01-01T00:00:00Z&seed=7&scene=3', 'address', server, { beforeLoad: countPersist });
  await waitForScene(link.page, 'Boot');
  await waitForLine(link, 'ignored --now --seed --scene');
  assert.equal(await link.page.evaluate(() => window.persistAsked), 0, 'nothing saved yet, nothing to keep');
  assert.equal(said(link, 'is not a command line'), 1, 'one console line says what was ignored');
  assert.equal(said(link, 'A test visit'), 0);
  await waitForPicture(link.page, shots, 'address-gate', goButton('bootAccept'));
  await tap(link, 'bootAccept');
  await waitForScene(link.page, 'MainMenu');
  await waitFor('the player\'s store in the browser\'s storage',
    async () => (await storedFiles(link.page)).some((f) => f.endsWith('/prefs.sqlite3')), { timeoutMs: 15000 });
  await waitFor('storage asked to persist', async () => (await link.page.evaluate(() => window.persistAsked)) === 1,
    { timeoutMs: 10000 });
  assert.equal(await link.page.evaluate(() => typeof window.overtakeTest.script), 'undefined',
    'no scripted input outside a test visit');
  assert.deepEqual(link.seen.errors, []);
});

test('the canvas draws at most two device pixels to a CSS pixel, within a full-HD budget', STEP, async (t) => {
  t.after(closeAll);
  const s = await visit('/?test&scene=1', 'canvas');
  await waitForScene(s.page, 'MainMenu');
  const sizes = [
    // [css width, css height, device pixel ratio, backing width, backing height]
    [844, 390, 3, 1688, 780],   // a phone at 3: capped at 2
    [640, 360, 2, 1280, 720],   // at 2: as the device draws
    [1024, 768, 2, 1662, 1246], // a tablet at 2: the full-HD budget holds
    [1280, 720, 1, 1280, 720],  // a desktop: every pixel
  ];
  for (const [width, height, dpr, w, h] of sizes) {
    await s.page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: dpr > 1, hasTouch: true });
    const size = await waitFor(`the canvas resized to ${width}x${height}`, async () => {
      const c = await s.page.evaluate(() => {
        const e = document.getElementById('canvas');
        return { w: e.width, h: e.height, cssW: e.clientWidth };
      });
      return c.cssW === width ? c : null;
    }, { timeoutMs: 10000 });
    await sleep(300);
    const now = await s.page.evaluate(() => ({ w: document.getElementById('canvas').width, h: document.getElementById('canvas').height }));
    assert.ok(Math.abs(now.w - w) <= 2 && Math.abs(now.h - h) <= 2,
      `${width}x${height} at ${dpr}: backing store ${now.w}x${now.h}, expected about ${w}x${h} (first seen ${size.w}x${size.h})`);
    assert.ok(now.w * now.h <= 1920 * 1080, `${now.w}x${now.h} is within the full-HD budget`);
  }
});

test('a lost WebGL context comes back in the garage and in a run, which stays paused until resumed', STEP, async (t) => {
  t.after(closeAll);
  const s = await visit('/?test&scene=1', 'context');
  s.tag = 'context';
  const { page } = s;
  await waitForScene(page, 'MainMenu');
  await waitForPicture(page, shots, 'context-garage', goButton('garageAccept'));
  // The controls' canvas, or the world's under it: a phone may drop either.
  const loseAndRestore = async (name, canvas = 'canvas') => {
    const lostBefore = said(s, 'The WebGL context was lost'), backBefore = said(s, 'The WebGL context is back');
    await page.evaluate((id) => {
      const gl = document.getElementById(id).getContext('webgl2');
      window.loseContext = gl.getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    }, canvas);
    await waitFor('the context lost', async () => said(s, 'The WebGL context was lost') > lostBefore);
    await sleep(500);
    if (/^Level/.test(await sceneName(page))) assert.ok(await active(page, 'PausePanel'), 'the run pauses as the screen goes');
    await shots.take(page, `${name}-lost`);
    await page.evaluate(() => window.loseContext.restoreContext());
    await waitFor('the context back', async () => said(s, 'The WebGL context is back') > backBefore);
  };

  await loseAndRestore('context-garage');
  await waitForPicture(page, shots, 'context-garage-restored', goButton('garageAccept'), 20000);

  await garageToRun(s);
  await loseAndRestore('context-run');
  // As on leaving the page: the run pauses, and the screen, rebuilt, shows it with its panel.
  // (The panel dims the world behind it: no daylight sky to look for then.)
  await waitForPicture(page, shots, 'context-run-restored', (img) => {
    const road = roadShown(img), resume = goButton('resume')(img);
    return { ok: road.asphalt >= 0.15 && resume.ok, road, resume };
  }, 20000);
  assert.ok(await active(page, 'PausePanel'), 'the pause panel is up');
  const resumeAndCheck = async (name) => {
    await tap(s, 'resume');
    await waitFor('the pause panel gone', async () => !(await active(page, 'PausePanel')));
    const a = await shots.take(page);
    await sleep(700);
    const b = await shots.take(page, name);
    assert.ok(difference(a, b, [0, 0.3, 1, 1]) > 1.5, `${name}: the resumed run moves`);
    // A resumed run can meet the traffic at once, and a frame caught then may show the world
    // tinted (seen once, with the armour just hit): the daylight road has a few seconds to show.
    await waitForPicture(page, shots, name, roadShown, 5000);
  };
  await resumeAndCheck('context-run-resumed');

  // The world's own canvas lost alone: the run pauses the same way and its road comes back.
  await loseAndRestore('context-scene', 'scene');
  await waitForPicture(page, shots, 'context-scene-restored', (img) => {
    const road = roadShown(img), resume = goButton('resume')(img);
    return { ok: road.asphalt >= 0.15 && resume.ok, road, resume };
  }, 20000);
  assert.ok(await active(page, 'PausePanel'), 'the pause panel is up after the scene canvas came back');
  await resumeAndCheck('context-scene-resumed');
  assert.deepEqual(s.seen.errors, []);
});

test('tilt chosen and no motion sensor: the buttons come back with a notice, until motion arrives', STEP, async (t) => {
  t.after(closeAll);
  // From the boot screen, as a player comes: the notice band is the boot scene's, for the whole app.
  const s = await visit('/?test', 'tilt');
  s.tag = 'tilt';
  const { page } = s;
  await waitForScene(page, 'Boot');
  await waitForPicture(page, shots, 'tilt-gate', goButton('bootAccept'));
  await tap(s, 'bootAccept');
  await waitForScene(page, 'MainMenu');
  await act(page, 'press MainMenuGarage.BtnAcceptPrivacy(2)');
  await act(page, 'press MainMenuGarage.ChangeScreen(setting)');
  await act(page, 'slide MainMenuGarage.Slider_Volume(2) 1');
  await act(page, 'press MainMenuGarage.Btn_SaveSettings');
  await garageToRun(s, { accepted: true });
  await waitFor('the buttons standing in for tilt', async () => (await shows(page, TILT_NOTICE)) &&
    (await active(page, 'LeftButton')) && !(await active(page, 'TiltControl')), { timeoutMs: 10000 });
  await shots.take(page, 'tilt-buttons-stand-in');
  await waitForLine(s, 'No reading from the motion sensor');

  // The sensor speaks (as a phone's browser reports it, m/s² with gravity): tilt steers again.
  await page.evaluate(() => {
    window.motion = setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: 0, y: 0, z: -9.8 }, interval: 16,
    })), 16);
  });
  await waitFor('tilt back', async () => (await active(page, 'TiltControl')) && !(await shows(page, TILT_NOTICE)) &&
    !(await active(page, 'LeftButton')), { timeoutMs: 10000 });
  await shots.take(page, 'tilt-back');
  await page.evaluate(() => clearInterval(window.motion));
  assert.deepEqual(s.seen.errors, []);
});

// Build B (and then C) is build A with a changed page and a new worker version, as a deploy
// of new content gives.
function deploy(dir, name) {
  const html = join(dir, 'index.html');
  writeFileSync(html, readFileSync(html, 'utf8').replace(/<meta name="overtake-build"[^>]*>\n?|<head>\n/,
    (m) => (m.startsWith('<head>') ? m : '') + `<meta name="overtake-build" content="${name}">\n`));
  const sw = join(dir, 'sw.js');
  writeFileSync(sw, readFileSync(sw, 'utf8').replace(/var VERSION = '[^']*'/, `var VERSION = 'build-${name}'`));
}

const build = (page) => page.evaluate(() => {
  const m = document.querySelector('meta[name="overtake-build"]');
  return m ? m.content : 'A';
});

async function newBuildInstalled(s) {
  const before = said(s, 'A new version is installed');
  await s.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await waitFor('the new build installed and waiting', async () => said(s, 'A new version is installed') > before &&
    s.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))), { timeoutMs: 60000 });
}

test('a new build waits: the run goes on, the next launch runs it, and in the garage one tap updates', STEP, async (t) => {
  t.after(closeAll);
  const site = join(tmpdir(), `overtake-update-${process.pid}`);
  rmSync(site, { recursive: true, force: true });
  cpSync(WEB, site, { recursive: true });
  const own = await new StaticServer(site).start();
  t.after(async () => {
    await own.close();
    rmSync(site, { recursive: true, force: true });
  });

  const s = await visit('/?test&scene=1', 'update', own);
  s.tag = 'update';
  const { page } = s;
  await waitFor('the page under its worker', async () => page.evaluate(() => !!navigator.serviceWorker.controller),
    { timeoutMs: 30000 });
  await page.evaluate(() => { window.sameDocument = true; });
  await garageToRun(s);

  deploy(site, 'B');
  await newBuildInstalled(s);
  assert.equal(await page.evaluate(() => window.sameDocument === true), true, 'the page was not reloaded');
  assert.match(await sceneName(page), /^Level/, 'still in the run');
  await sleep(500);
  assert.equal(await shows(page, UPDATE_NOTICE), false, 'no update notice during a run');
  const a = await shots.take(page);
  await sleep(700);
  const b = await shots.take(page, 'update-run-goes-on');
  assert.ok(difference(a, b, [0, 0.3, 1, 1]) > 1.5, 'the run goes on');
  assert.equal(await build(page), 'A');
  await s.browser.close();
  open.pop();

  // The next launch is build B's.
  const next = await visit('/?test', 'update', own);
  await waitForScene(next.page, 'Boot');
  assert.equal(await build(next.page), 'B', 'the next launch runs the new build');

  deploy(site, 'C');
  await newBuildInstalled(next);
  // On a boot screen a new build offers itself in the notice band; one tap takes it.
  await waitFor('the update notice', async () => shows(next.page, UPDATE_NOTICE), { timeoutMs: 10000 });
  await shots.take(next.page, 'update-notice');
  const reloaded = next.page.waitForNavigation({ waitUntil: 'load', timeout: 30000 });
  await tap(next, 'bootNotice');
  await reloaded;
  await waitForScene(next.page, 'Boot');
  assert.equal(await build(next.page), 'C', 'the tap updated the page');
  assert.deepEqual(next.seen.errors, []);
});
