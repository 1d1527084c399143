// `make bench-web`: run scene 3 of the web build in headless Chromium at a desktop's 1280x720 and
// a phone's 800x360 CSS pixels at pixel ratio 2 and 844x390 at 3, quality 0 and 2, frames as fast as they come;
// then the window build's own render benchmark at 1280x720 (and at 1600x720, the phone's pixels)
// on the same two cores, and the ratio.
// Also the time from navigation to the first game frame (first visit and warm cache) and what
// the first visit downloads, compressed as a static host sends it.
// Beside each frame rate: the size the 3D pass settled on (dynamic resolution, from the page's
// test hook), and the CPU time the browser's GPU process spent per frame, all its threads: the
// software WebGL's pixel work, which the frame clock rounds to whole periods but this does not.
//
//   WEB_DIR         the page to measure (default build/web)
//   BENCH_ADDRESS   its address's parameters (default ?test&scene=3; a build from before the
//                   test switch takes ?scene=3), to measure an older build the same way
import { mkdtempSync, rmSync, writeFileSync, chmodSync, existsSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';

import { CHROMIUM, launch, sleep, waitFor } from './lib/browser.mjs';
import { runNativeBench } from './lib/native.mjs';
import { StaticServer } from './lib/server.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const WEB = process.env.WEB_DIR || join(ROOT, 'build', 'web');
const NATIVE = process.env.NATIVE_BIN || join(ROOT, 'build', 'release', 'overtake');
const SECONDS = Number(process.env.BENCH_SECONDS || 10);
const WARM_UP_SECONDS = 2;
const CORES = '0,1';
const SCENE = 3;

const GOALS = { ratio: 0.5, firstFrameWarmMs: 1500, firstVisitBytes: 3 * 1024 * 1024 };

// Each size with the window of the same pixel count the window build is measured in.
const SIZES = [
  { name: '1280x720', width: 1280, height: 720, dpr: 1, mobile: false, native: '1280x720' },
  { name: '800x360 x2', width: 800, height: 360, dpr: 2, mobile: true, native: '1600x720' },
  // A tall-density phone: its canvas is held to two device pixels a CSS pixel (1688x780).
  { name: '844x390 x3', width: 844, height: 390, dpr: 3, mobile: true, native: '1688x780' },
];
const QUALITIES = [0, 2];

// Frame times as the page sees them: the interval between animation frames, the browser's own
// pacing (headless Chromium's frame clock runs at 60 Hz; below that a frame costs what the game,
// WebGL and the compositor make it cost, rounded up to the clock). Unlocking the clock
// (--disable-gpu-vsync, --disable-frame-rate-limit) was tried: the compositor then draws frames
// the page never asked for and the game's frames come slower, not faster. Beside it the main thread's
// work per frame (the module's frame and its WebGL calls), timed around the game's own callback.
// The first draw call into WebGL marks the first game frame (the loading bar is plain page).
const PROBE = `(() => {
  const probe = { firstDrawMs: null, intervals: [], work: [], recording: false };
  window.__benchProbe = probe;
  const proto = window.WebGL2RenderingContext && WebGL2RenderingContext.prototype;
  if (proto) {
    const names = ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements'];
    const originals = {};
    for (const n of names) {
      if (!proto[n]) continue;
      originals[n] = proto[n];
      proto[n] = function (...args) {
        if (probe.firstDrawMs === null) {
          probe.firstDrawMs = performance.now();
          for (const k of Object.keys(originals)) proto[k] = originals[k];
        }
        return originals[n].apply(this, args);
      };
    }
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((now) => {
    const t0 = performance.now();
    try { callback(now); } finally { if (probe.recording) probe.work.push(performance.now() - t0); }
  });
  let last = null;
  const tick = (now) => {
    if (probe.recording && last !== null) probe.intervals.push(now - last);
    last = now;
    raf(tick);
  };
  raf(tick);
})();`;

function pinnedBrowser(dir) {
  const wrapper = join(dir, 'chromium-on-cores');
  writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${CORES} ${CHROMIUM} "$@"\n`);
  chmodSync(wrapper, 0o755);
  return wrapper;
}

// CPU seconds so far of the browser's GPU process (every thread), found by its profile folder.
function gpuProcessSeconds(profile) {
  let total = 0;
  const tick = 100;  // clock ticks a second (Linux's USER_HZ)
  for (const line of execFileSync('ps', ['-eo', 'pid=,args=']).toString().split('\n')) {
    if (!line.includes(profile) || !line.includes('--type=gpu-process')) continue;
    const pid = line.trim().split(/\s+/)[0];
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch { /* gone meanwhile */ }
  }
  return total;
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))] : NaN;
}

function figures({ intervals, work }, seconds, gpuSeconds, scene) {
  return {
    frames: intervals.length,
    gpuMs: intervals.length ? (gpuSeconds * 1000) / intervals.length : NaN,
    scene: scene ? `${scene.width}x${scene.height}` : '-',
    fps: intervals.length / seconds,
    medianMs: quantile(intervals, 0.5),
    p99Ms: quantile(intervals, 0.99),
    workMs: quantile(work, 0.5),
  };
}

async function firstGameFrame(page) {
  return waitFor('the first game frame', () => page.evaluate(() => window.__benchProbe && window.__benchProbe.firstDrawMs),
    { timeoutMs: 90000, everyMs: 50 });
}

async function measure(page, profile) {
  await sleep(WARM_UP_SECONDS * 1000);
  const gpu0 = gpuProcessSeconds(profile);
  const t0 = await page.evaluate(() => {
    Object.assign(window.__benchProbe, { intervals: [], work: [], recording: true });
    return performance.now();
  });
  await sleep(SECONDS * 1000);
  const probe = await page.evaluate(() => {
    window.__benchProbe.recording = false;
    const { intervals, work } = window.__benchProbe;
    const hook = window.overtakeTest;
    return { intervals, work, now: performance.now(), scene: hook && hook.sceneSize ? hook.sceneSize() : null };
  });
  const gpu = gpuProcessSeconds(profile) - gpu0;
  return figures(probe, (probe.now - t0) / 1000, gpu, probe.scene);
}

// The address's parameters are the game's command line: straight into the run scene.
const ADDRESS = process.env.BENCH_ADDRESS || `?test&scene=${SCENE}`;
function url(origin) {
  return `${origin}/${ADDRESS}`;
}

// The game sets its quality from the profile as the scene starts; the page's test hook holds
// the benchmark's level from then on, and keeps the run going, as the window build's benchmark
// does.
async function holdQuality(page, quality) {
  await waitFor('the page test hook', () => page.evaluate(() => !!(window.overtakeTest && window.overtakeTest.holdQuality)),
    { timeoutMs: 30000 });
  await page.evaluate((q) => window.overtakeTest.holdQuality(q), quality);
  // The road, not the results screen: the car driven straight loses its armour within seconds.
  // A test visit keeps the run going (a build from before the hook cannot).
  await page.evaluate(() => window.overtakeTest.endlessRun && window.overtakeTest.endlessRun());
}

async function openBrowser(profile, size, executable) {
  const { browser, page } = await launch({
    profile, width: size.width, height: size.height, dpr: size.dpr, mobile: size.mobile, touch: size.mobile, executable,
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.evaluateOnNewDocument(PROBE);
  return { browser, page, errors };
}

async function benchSize(server, size, executable, work) {
  const profile = mkdtempSync(join(work, 'profile-'));
  const rows = [];
  const b = await openBrowser(profile, size, executable);
  try {
    // The first visit has nothing cached: everything it downloads is counted, the service
    // worker's copies included, until the worker is ready. The second visit finds the cache warm.
    server.resetCounts();
    await b.page.goto(url(server.origin), { waitUntil: 'load', timeout: 90000 });
    const coldMs = await firstGameFrame(b.page);
    await b.page.evaluate(() => ('serviceWorker' in navigator ? navigator.serviceWorker.ready.then(() => true) : false));
    await sleep(1000);
    const download = { bytes: server.bytesSent(), files: server.requests.filter((r) => r.status === 200).length,
      list: server.requests.map((r) => ({ ...r })) };
    for (const quality of QUALITIES) {
      await b.page.goto(url(server.origin), { waitUntil: 'load', timeout: 90000 });
      const warmMs = await firstGameFrame(b.page);
      await holdQuality(b.page, quality);
      rows.push({ size: size.name, quality, ...(await measure(b.page, profile)), coldMs: quality === QUALITIES[0] ? coldMs : null, warmMs });
    }
    return { rows, download, errors: b.errors };
  } finally {
    await b.browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const fmt = (v, d = 1) => (v === null || v === undefined || Number.isNaN(v) ? '-' : v.toFixed(d));
const pad = (s, n) => String(s).padEnd(n);
const padl = (s, n) => String(s).padStart(n);

async function main() {
  if (!existsSync(join(WEB, 'index.html'))) throw new Error(`no web build at ${WEB}: make web builds it`);
  if (!existsSync(NATIVE)) throw new Error(`no window build at ${NATIVE}: make build builds it`);
  const work = mkdtempSync(join(tmpdir(), 'bench-web-'));
  const executable = pinnedBrowser(work);
  const server = await new StaticServer(WEB).start();
  const results = [];
  let download = null;
  const errors = [];
  try {
    for (const size of SIZES) {
      const r = await benchSize(server, size, executable, work);
      results.push(...r.rows);
      if (!download) download = r.download;
      errors.push(...r.errors);
    }
  } finally {
    await server.close();
    rmSync(work, { recursive: true, force: true });
  }
  const native = {};
  for (const size of SIZES) {
    native[size.name] = await runNativeBench({ binary: NATIVE, seconds: SECONDS, cores: CORES, scene: SCENE, size: size.native });
  }

  const lines = [];
  lines.push(`web benchmark: run scene ${SCENE}, headless Chromium with SwiftShader WebGL2, cores ${CORES}, ${SECONDS} s per phase`);
  lines.push(`${pad('build', 22)}${padl('quality', 8)}${padl('frames', 8)}${padl('fps', 8)}${padl('median ms', 11)}${padl('p99 ms', 9)}` +
    `${padl('main ms', 9)}${padl('gpu ms', 8)}${padl('3D', 10)}${padl('1st frame', 11)}${padl('warm', 8)}${padl('web/native', 12)}`);
  for (const r of results) {
    const n = native[r.size].phases[`quality ${r.quality}`];
    const ratio = n ? r.fps / n.fps : null;
    lines.push(`${pad(`web ${r.size}`, 22)}${padl(r.quality, 8)}${padl(r.frames, 8)}${padl(fmt(r.fps), 8)}` +
      `${padl(fmt(r.medianMs, 2), 11)}${padl(fmt(r.p99Ms, 2), 9)}${padl(fmt(r.workMs, 2), 9)}` +
      `${padl(fmt(r.gpuMs, 1), 8)}${padl(r.scene, 10)}` +
      `${padl(r.coldMs === null ? '' : `${fmt(r.coldMs, 0)} ms`, 11)}` +
      `${padl(`${fmt(r.warmMs, 0)} ms`, 8)}${padl(ratio === null ? '' : fmt(ratio, 2), 12)}`);
  }
  for (const size of SIZES) {
    const nat = native[size.name];
    for (const q of QUALITIES) {
      const n = nat.phases[`quality ${q}`];
      if (!n) continue;
      lines.push(`${pad(`native ${size.native}`, 22)}${padl(q, 8)}${padl(n.frames, 8)}${padl(fmt(n.fps), 8)}${padl(fmt(n.medianMs, 2), 11)}` +
        `${padl(fmt(n.p99Ms, 2), 9)}${padl('', 9)}${padl('', 8)}${padl(n.scene || '', 10)}${padl(nat.firstFrameMs === null ? '' : `${nat.firstFrameMs} ms`, 11)}`);
    }
  }
  const mb = (b) => (b / 1024 / 1024).toFixed(2);
  lines.push(`first visit downloads ${download.files} files, ${download.bytes} bytes (${mb(download.bytes)} MB) as sent, gzip where the browser asks`);
  const biggest = [...download.list].filter((r) => r.bytes > 0).sort((a, b) => b.bytes - a.bytes).slice(0, 6);
  lines.push(`  largest: ${biggest.map((r) => `${r.path} ${(r.bytes / 1024).toFixed(0)} KB`).join(', ')}`);

  const verdicts = [];
  for (const r of results) {
    const n = native[r.size].phases[`quality ${r.quality}`];
    if (n) verdicts.push([`web fps >= ${GOALS.ratio} x native at ${r.size}, quality ${r.quality}`, r.fps >= GOALS.ratio * n.fps]);
  }
  const warmWorst = Math.max(...results.map((r) => r.warmMs));
  verdicts.push([`first game frame <= ${GOALS.firstFrameWarmMs} ms from a warm cache (worst ${fmt(warmWorst, 0)} ms)`, warmWorst <= GOALS.firstFrameWarmMs]);
  verdicts.push([`first visit <= ${mb(GOALS.firstVisitBytes)} MB compressed`, download.bytes <= GOALS.firstVisitBytes]);
  for (const [what, met] of verdicts) lines.push(`goal ${met ? 'met    ' : 'MISSED '} ${what}`);
  if (errors.length) lines.push(`page errors: ${errors.slice(0, 5).join(' | ')}`);
  console.log(lines.join('\n'));
}

main().catch((e) => {
  console.error(`bench-web: ${e.stack || e}`);
  process.exit(1);
});
