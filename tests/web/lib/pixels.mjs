// What a screenshot must show, judged by colour: the sky, the asphalt, the player's car, a green
// button. Regions are fractions of the image so one check serves every viewport and pixel ratio.

export const kinds = {
  // The daylight sky: light blue, blue clearly above red.
  sky: (r, g, b) => b >= 170 && b > r + 40 && b >= g && g > r,
  // Asphalt: a grey with no colour to speak of, neither black nor white.
  asphalt: (r, g, b) => Math.max(r, g, b) - Math.min(r, g, b) <= 24 && r + g + b >= 120 && r + g + b <= 420,
  // The chosen muscle car's paint and lights: strong warm colour (grass is green, the sky blue).
  car: (r, g, b) => r >= 150 && r > g + 40 && r > b + 90,
  // The green of a go button.
  go: (r, g, b) => g >= 150 && g > r + 60 && g > b + 40,
  white: (r, g, b) => r >= 220 && g >= 220 && b >= 220,
  light: (r, g, b) => r >= 190 && g >= 190 && b >= 190,
};

// Calls visit(offset, x) for every pixel of a region given in fractions [x0, y0, x1, y1]
// (y down); offset is the pixel's first byte in img.data.
function eachPixel(img, [x0, y0, x1, y1], visit) {
  const ax = Math.floor(x0 * img.width), bx = Math.ceil(x1 * img.width);
  const ay = Math.floor(y0 * img.height), by = Math.ceil(y1 * img.height);
  for (let y = ay; y < by; y++)
    for (let x = ax; x < bx; x++) visit((y * img.width + x) * 4, x);
}

// The share of pixels of a kind inside a region.
export function share(img, kind, region) {
  const test = typeof kind === 'function' ? kind : kinds[kind];
  let hit = 0, all = 0;
  eachPixel(img, region, (o) => {
    if (test(img.data[o], img.data[o + 1], img.data[o + 2])) hit++;
    all++;
  });
  return all ? hit / all : 0;
}

// The mean x (as a fraction of the width) of the pixels of a kind in a region; null if none.
export function centreX(img, kind, region) {
  const test = kinds[kind];
  let sum = 0, n = 0;
  eachPixel(img, region, (o, x) => {
    if (test(img.data[o], img.data[o + 1], img.data[o + 2])) { sum += x; n++; }
  });
  return n ? sum / n / img.width : null;
}

// The mean absolute difference per channel between two images of one size, 0..255, in a region.
export function difference(a, b, region = [0, 0, 1, 1]) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('images of different sizes');
  let sum = 0, n = 0;
  eachPixel(a, region, (o) => {
    for (let c = 0; c < 3; c++) sum += Math.abs(a.data[o + c] - b.data[o + c]);
    n += 3;
  });
  return n ? sum / n : 0;
}

// Regions of a run's screen from the chase camera: a band of sky under the counters, the road
// across the lower part, and the car in the lower middle.
export const RUN = {
  skyBand: [0.02, 0.14, 0.98, 0.2],
  roadBand: [0, 0.55, 1, 0.98],
  carBox: [0.36, 0.5, 0.64, 0.82],
};

// Each judgement returns the figures it used, so a failure message can say what it saw.
export function judgeRun(img) {
  const f = {
    sky: share(img, 'sky', RUN.skyBand),
    asphalt: share(img, 'asphalt', RUN.roadBand),
    car: share(img, 'car', RUN.carBox),
    // Beside the car, clear of the steering and brake buttons (the brake is warm too).
    carElsewhere: Math.max(share(img, 'car', [0.2, 0.5, 0.3, 0.82]), share(img, 'car', [0.7, 0.5, 0.8, 0.82])),
  };
  f.ok = f.sky >= 0.6 && f.asphalt >= 0.15 && f.car >= 0.12 && f.carElsewhere < f.car / 3;
  return f;
}

function innerRegion(img, rect, viewport) {
  const sx = img.width / viewport.width, sy = img.height / viewport.height;
  // The inner part of the rectangle: the button's rounded ends and its shadow stay out.
  return [
    (rect.x + rect.width * 0.15) * sx / img.width, (rect.y + rect.height * 0.15) * sy / img.height,
    (rect.x + rect.width * 0.85) * sx / img.width, (rect.y + rect.height * 0.85) * sy / img.height,
  ];
}

// The garage marks the chosen category's tab by lighting it; the others stay dim.
export function judgeChosenTab(img, chosenRect, otherRect, viewport) {
  const f = {
    chosen: share(img, 'light', innerRegion(img, chosenRect, viewport)),
    other: share(img, 'light', innerRegion(img, otherRect, viewport)),
  };
  f.ok = f.chosen >= 0.5 && f.other < 0.2;
  return f;
}

// A button drawn in go-green with a white label inside a rectangle of CSS pixels.
export function judgeGoButton(img, rect, viewport) {
  const region = innerRegion(img, rect, viewport);
  const f = { green: share(img, 'go', region), label: share(img, 'white', region) };
  f.ok = f.green >= 0.45 && f.label >= 0.04;
  return f;
}
