// The window build's own render benchmark (`overtake --bench-render`) under Xvfb, on the same two
// cores the browser gets, read back into figures for the side-by-side table.
import { spawn } from 'node:child_process';

export function runNativeBench({ binary, seconds, cores = '0,1', threads = 2, scene = 3, size = '1280x720' }) {
  const args = ['-c', cores, 'xvfb-run', '-a', '-s', '-screen 0 1920x1080x24',
    'env', `LP_NUM_THREADS=${threads}`, 'SDL_AUDIODRIVER=dummy', `OVERTAKE_BENCH_SIZE=${size}`,
    binary, '--bench-render', '--seconds', String(seconds), '--scene', String(scene)];
  return new Promise((resolve, reject) => {
    const child = spawn('taskset', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', reject);
    child.on('close', (code) => {
      if (code !== 0) {
        reject(new Error(`the native benchmark exited with ${code}: ${err.trim() || out.trim()}`));
        return;
      }
      resolve({ text: out, ...parseNativeBench(out) });
    });
  });
}

// "quality 0   141   46.9   19.87   27.80   7182   61" lines, and the startup line.
export function parseNativeBench(text) {
  const phases = {};
  for (const line of text.split('\n')) {
    const m = line.match(/^(quality \d+|clear and swap)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+(\d+)\s+(\d+)/);
    if (m) {
      phases[m[1]] = { frames: +m[2], fps: +m[3], medianMs: +m[4], p99Ms: +m[5], triangles: +m[6], draws: +m[7] };
    }
  }
  // "3D pass settled at: quality 0 538x302, quality 2 896x504"
  const settled = text.match(/3D pass settled at: quality 0 (\d+x\d+), quality 2 (\d+x\d+)/);
  if (settled) {
    if (phases['quality 0']) phases['quality 0'].scene = settled[1];
    if (phases['quality 2']) phases['quality 2'].scene = settled[2];
  }
  const start = text.match(/first presented frame: (\d+) ms/);
  return { phases, firstFrameMs: start ? +start[1] : null };
}
