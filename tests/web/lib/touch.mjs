// Fingers on the touch screen through the DevTools protocol: each event carries every finger
// still down, so two fingers can steer and brake at once as on a phone.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }

  static async of(page) {
    return new Fingers(await page.createCDPSession());
  }

  points() {
    return [...this.down.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 }));
  }

  async press(id, { x, y }) {
    if (this.down.has(id)) throw new Error(`finger ${id} is down already`);
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }

  async move(id, { x, y }) {
    if (!this.down.has(id)) throw new Error(`finger ${id} is not down`);
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }

  async lift(id) {
    if (!this.down.delete(id)) throw new Error(`finger ${id} is not down`);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }

  async liftAll() {
    for (const id of [...this.down.keys()]) await this.lift(id);
  }

  // A tap held for a few frames, so a game sampling input once a frame sees the finger down.
  async tap(point, holdMs = 80) {
    await this.press(99, point);
    await new Promise((r) => setTimeout(r, holdMs));
    await this.lift(99);
  }
}
