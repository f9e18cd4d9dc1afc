// Settings files for comparing the page with kest-render: a seeded stream of random dialog
// values over every field's whole range, with the bounds, 0 dB and gains below 0 among them, and
// stacks of loud points whose sound wraps, where any difference in the arithmetic shows.
'use strict';

// mulberry32: a small generator that is the same on every machine.
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function pick(random, min, max, specials) {
  if (random() < 0.1) return specials[Math.floor(random() * specials.length)];
  return min + random() * (max - min);
}

// The text of settings file i of the stream of seed.
function randomSettingsText(seed, i) {
  const random = generator(seed * 7919 + i);
  const loud = random() < 0.25;
  const peak = pick(random, 50, 5000, [1000]);
  let text = '';
  for (let n = 1; n <= 5; n++) {
    const enable = n === 1 || random() < 0.5 ? 1 : 0;
    const freq = loud ? peak * (1 + (random() - 0.5) * 0.02) : pick(random, 0, 10000, [0, 10000, 1000]);
    const gain = loud ? pick(random, 30, 50, [50]) : pick(random, -50, 50, [-50, 0, 50, 10]);
    text += `[Point${n}]\nEnable=${enable}\nFreq=${freq}\nGain=${gain}\n`;
  }
  const wave = loud ? peak : pick(random, 0, 10000, [0, 10000, 1000]);
  text += `[Wave]\nFreq=${wave}\nDuty=${pick(random, 0, 100, [0, 100])}\n`;
  text += `Rise=${pick(random, 0, 100, [0, 100])}\nFall=${pick(random, 0, 100, [0, 100])}\n`;
  return text;
}

module.exports = { randomSettingsText };
