// The game as the browser test sees it: its state through the page's test hook (the engine's
// scene dump, the same JSON `--dump-scene` writes), its screen through screenshots.
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng } from './png.mjs';
import { waitFor } from './browser.mjs';

export async function sceneDump(page) {
  const text = await page.evaluate(() => (window.overtakeTest && window.overtakeTest.sceneDump
    ? window.overtakeTest.sceneDump() : null));
  return text ? JSON.parse(text) : null;
}

function* objects(list) {
  for (const o of list || []) {
    yield o;
    yield* objects(o.children);
  }
}

export function allObjects(dump) {
  return dump ? [...objects(dump.scene.roots), ...objects(dump.surviving)] : [];
}

export function findObject(dump, name) {
  return allObjects(dump).find((o) => o.name === name) || null;
}

// The fields of the first live component of a type, anywhere in the dump.
export function component(dump, type) {
  for (const o of allObjects(dump)) {
    for (const c of o.components || []) {
      if (c.type === type && (c.fields.live === undefined || c.fields.live === true)) return c.fields;
    }
  }
  return null;
}

export async function sceneName(page) {
  const d = await sceneDump(page);
  return d ? d.scene.name : null;
}

export async function waitForScene(page, name, timeoutMs = 60000) {
  return waitFor(`scene ${name}`, async () => (await sceneName(page)) === name, { timeoutMs, everyMs: 250 });
}

// What a player has: read from the live profile object the game loaded its save into.
export async function profile(page) {
  const p = component(await sceneDump(page), 'comunication');
  if (!p) throw new Error('no live profile object in the scene dump');
  return p;
}

export class Shots {
  constructor(dir) {
    this.dir = dir;
    mkdirSync(dir, { recursive: true });
  }

  async take(page, name) {
    const png = await page.screenshot({ type: 'png' });
    if (name) writeFileSync(join(this.dir, `${name}.png`), png);
    return decodePng(png);
  }

  save(name, png) {
    writeFileSync(join(this.dir, `${name}.png`), png);
  }
}

// Screenshots until the judge is satisfied; the last picture is kept under `name`.
export async function waitForPicture(page, shots, name, judge, timeoutMs = 60000) {
  let last = null, figures = null;
  const until = Date.now() + timeoutMs;
  for (;;) {
    const png = await page.screenshot({ type: 'png' });
    last = png;
    figures = judge(decodePng(png));
    if (figures.ok) break;
    if (Date.now() > until) {
      shots.save(name, last);
      throw new Error(`the screen never showed ${name} (last figures ${JSON.stringify(figures)}; see ${name}.png)`);
    }
    await new Promise((r) => setTimeout(r, 250));
  }
  shots.save(name, last);
  return figures;
}
