// The page's budget figures: the size of the site without its data file, gzip-compressed, and the
// time from navigation to the first full frame (the screen the program waits on, as the browser
// draws it) in headless Chromium, each navigation in a fresh browser context (no caches); and the
// time the host takes to read the screen's text after a key, and the page to lay it out.
// Usage: node measure.mjs SITE [RUNS]
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve, waitForState } from './browser.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] ?? 20);

let total = 0;
console.log('| file | bytes | gzip -9 |\n|---|---|---|');
for (const name of readdirSync(site).filter(name => name !== 'VRK.NFO').sort()) {
  const bytes = readFileSync(join(site, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`| ${name} | ${bytes.length} | ${gzipped} |`);
}
console.log(`| total | | ${total} (${(total / 1024).toFixed(1)} KiB) |\n`);

const server = await serve({ '/': site });
const browser = await launch();
const times = [];
const errors = [];
for (let run = 0; run < runs; ++run) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('console', message => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(`${server.origin}/`);
  await waitForState(page, 'waiting');
  await page.waitForFunction(() => performance.getEntriesByName('vrk-first-full-frame').length);
  times.push(await page.evaluate(() => ['vrk-program-start', 'vrk-first-full-frame'].map(
    name => performance.getEntriesByName(name)[0].startTime)));
  await context.close();
}

// What the page costs while the program waits for a key: the renderer's busy time over 10 s.
const idle = await browser.newPage();
await idle.goto(`${server.origin}/`);
await waitForState(idle, 'waiting');
const busy = async () => (await idle.metrics()).TaskDuration;
const busyBefore = await busy();
await new Promise(resolve => setTimeout(resolve, 10000));
const idleMs = ((await busy()) - busyBefore) * 1000;

// The fade: the frames it shows and its length, from Esc to the end.
const fade = [];
for (let run = 0; run < 5; ++run) {
  await idle.reload();
  await waitForState(idle, 'waiting');
  const start = await idle.evaluate(() => [VrkPage.framesShown, performance.now()]);
  await idle.keyboard.press('Escape');
  await waitForState(idle, 'ended');
  const end = await idle.evaluate(() => [VrkPage.framesShown, performance.now()]);
  fade.push(`${end[0] - start[0]} frames in ${(end[1] - start[1]).toFixed(0)} ms`);
}
// The screen's text after a key: the host's reading and the page's layer, 40 keys.
await idle.reload();
await waitForState(idle, 'waiting');
await idle.evaluate(() => performance.clearMeasures());
for (let key = 0; key < 40; ++key) {
  await idle.keyboard.press(key % 8 < 4 ? 'ArrowDown' : 'ArrowUp');
  await waitForState(idle, 'waiting');
}
const textTimes = await idle.evaluate(() => Object.fromEntries(['vrk-text-read', 'vrk-text-shown'].map(
  name => [name, performance.getEntriesByName(name).map(entry => entry.duration)])));
await browser.close();
server.close();

function summary(what, values, count = runs) {
  values.sort((a, b) => a - b);
  const median = values[Math.floor(values.length / 2)];
  const ms = value => `${value.toFixed(value < 10 ? 2 : 0)} ms`;
  console.log(`${what}, ${count} runs: median ${ms(median)}, best ${ms(values[0])}, ` +
    `worst ${ms(values[values.length - 1])}`);
}
summary('Navigation to the program\'s start', times.map(([start]) => start));
summary('The program\'s start to its first full frame', times.map(([start, frame]) => frame - start));
summary('Navigation to the first full frame', times.map(([, frame]) => frame));
summary('The screen\'s text read after a key', textTimes['vrk-text-read'], 40);
summary('The text layer and live region built after a key', textTimes['vrk-text-shown'], 40);
console.log(`Waiting for a key, 10 s: ${idleMs.toFixed(1)} ms of the renderer's main thread busy`);
console.log(`The fade, from Esc to the end, 5 runs: ${fade.join(', ')}`);
console.log(`Console errors: ${errors.length ? errors.join('; ') : 'none'}`);
