// The canvas of the window: the logical surface of the core's lines and points mapped onto the
// client width in device pixels (and that width * 300 / 640 high, whatever the height), each
// line one device pixel wide without its end pixel, as the window draws it: sharp at every
// device-pixel ratio, pixel for pixel the window's picture at that width.
'use strict';

const kBlue = [0, 0, 255];
const kRed = [255, 0, 0];

// n / d rounded to the nearest integer, halves away from zero; d > 0.
function roundDiv(n, d) {
  return n >= 0 ? Math.floor((2 * n + d) / (2 * d)) : -Math.floor((-2 * n + d) / (2 * d));
}

class PlotCanvas {
  // resources: the module's (canvas size, grids, red lines).
  constructor(canvas, resources) {
    this.canvas = canvas;
    this.r = resources;
    this.picture = { kind: 'response', points: [], afterCommand: false };
    this.width = 0;
  }

  // Sets the client width in device pixels and repaints, as a resize does.
  resize(deviceWidth, devicePixelRatio) {
    this.width = deviceWidth;
    const height = Math.trunc((deviceWidth * 300) / 640);
    this.canvas.width = Math.max(deviceWidth, 1);
    this.canvas.height = Math.max(height, 1);
    this.canvas.style.width = `${deviceWidth / devicePixelRatio}px`;
    this.canvas.style.height = `${height / devicePixelRatio}px`;
    this.picture.afterCommand = false;
    this.draw();
  }

  // A plot command's picture: kind 'response', 'wave' or 'spectrum', the curve's logical
  // points in order. The waveform and the spectrum show their red centre line until the next
  // repaint, as the window does.
  show(kind, points) {
    this.picture = { kind, points, afterCommand: true };
    this.draw();
  }

  draw() {
    const w = this.canvas.width;
    const h = this.canvas.height;
    const image = new ImageData(w, h);
    image.data.fill(255);
    const map = (x, y) => [roundDiv(x * this.width, this.r.canvas.width),
      roundDiv(y * Math.trunc((this.width * 300) / 640), this.r.canvas.height)];
    const line = (x0, y0, x1, y1, rgb) => {
      const [ax, ay] = map(x0, y0);
      const [bx, by] = map(x1, y1);
      drawLine(image, ax, ay, bx, by, rgb);
    };
    const { kind, points, afterCommand } = this.picture;
    for (const l of this.r.grids[kind]) line(...l, kBlue);
    if (kind === 'response') line(...this.r.zeroDbLine, kRed);
    else if (afterCommand) line(...this.r.centreLine, kRed);
    for (let i = 1; i < points.length; i++) line(...points[i - 1], ...points[i], kRed);
    this.canvas.getContext('2d').putImageData(image, 0, 0);
  }
}

// The pixels from a up to, not including, b: along the major axis one pixel a step, the minor
// coordinate k steps on rounded from k * its share, halves away from zero.
function drawLine(image, ax, ay, bx, by, rgb) {
  if (ax === bx && ay === by) return;
  const dx = bx - ax;
  const dy = by - ay;
  const xMajor = Math.abs(dx) >= Math.abs(dy);
  const da = xMajor ? dx : dy;
  const db = xMajor ? dy : dx;
  const step = da > 0 ? 1 : -1;
  const steps = Math.abs(da);
  const share = Math.abs(db);
  const sign = db < 0 ? -1 : 1;
  for (let k = 0; k < steps; k++) {
    const minor = sign * Math.floor((2 * k * share + steps) / (2 * steps));
    const x = xMajor ? ax + step * k : ax + minor;
    const y = xMajor ? ay + minor : ay + step * k;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
    const at = (y * image.width + x) * 4;
    image.data[at] = rgb[0];
    image.data[at + 1] = rgb[1];
    image.data[at + 2] = rgb[2];
  }
}
