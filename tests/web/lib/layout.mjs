// Where the game puts the controls the browser test touches, as the scene builders place them:
// canvas units of the 1920 x 1080 reference, y up, from an anchor on the screen (0..1, y up).
// A nested control adds its parent's position. Kept beside the builders' numbers so a moved
// button shows up here as a tap that misses, which the pixel checks then name.
const REFERENCE = { width: 1920, height: 1080 };
const MATCH_WIDTH_OR_HEIGHT = 0.5;

export const CONTROLS = {
  // src/scenes/BootScene.cpp: the privacy panel at (0, -140), 620 tall; its accept 80 above its foot.
  bootAccept: { anchor: [0.5, 0.5], at: [0, -140 - 310 + 80], size: [420, 110] },
  // src/scenes/BootScene.cpp: the notice band's slot 20 below the top; its first row 100 tall.
  bootNotice: { anchor: [0.5, 1], at: [0, -20 - 50], size: [1100, 100] },
  // src/scenes/GaragePanels.cpp: the garage's privacy popup, third of three buttons.
  garageAccept: { anchor: [0.5, 0.5], at: [340, -200], size: [310, 100] },
  // The category tabs down the left; tab 1 is the muscle cars, whose first car is free.
  classicTab: { anchor: [0, 1], at: [150, -210], size: [250, 96] },
  muscleTab: { anchor: [0, 1], at: [150, -210 - 112], size: [250, 96] },
  start: { anchor: [1, 0.5], at: [-230, -30], size: [340, 120] },
  // src/scenes/RunPanels.cpp: the held steering buttons and the brake along the foot of the screen.
  steerLeft: { anchor: [0, 0], at: [180, 180], size: [250, 250] },
  steerRight: { anchor: [0, 0], at: [470, 180], size: [250, 250] },
  brake: { anchor: [1, 0], at: [-200, 180], size: [260, 260] },
  pause: { anchor: [1, 1], at: [-90, -80], size: [120, 120] },
  resume: { anchor: [0.5, 0.5], at: [-200, -220], size: [340, 110] },
};

// The canvas scale the engine uses: a blend in log space of the width and height ratios. (The
// engine never lets a unit fall below half a CSS pixel; on a small phone it then lays out compact,
// which these numbers do not follow: the test's viewport is a 1280 x 720 window.)
export function canvasScale({ width, height }) {
  const lw = Math.log2(width / REFERENCE.width);
  const lh = Math.log2(height / REFERENCE.height);
  return 2 ** (lw + (lh - lw) * MATCH_WIDTH_OR_HEIGHT);
}

// The control's rectangle in CSS pixels of a viewport (y down, as the browser counts).
export function controlRect(name, viewport) {
  const c = CONTROLS[name];
  if (!c) throw new Error(`no control ${name} in the layout`);
  const s = canvasScale(viewport);
  const cx = c.anchor[0] * viewport.width + c.at[0] * s;
  const cyUp = c.anchor[1] * viewport.height + c.at[1] * s;
  const w = c.size[0] * s, h = c.size[1] * s;
  return { x: cx - w / 2, y: viewport.height - cyUp - h / 2, width: w, height: h, cx, cy: viewport.height - cyUp };
}

export function controlPoint(name, viewport) {
  const r = controlRect(name, viewport);
  return { x: Math.round(r.cx), y: Math.round(r.cy) };
}
