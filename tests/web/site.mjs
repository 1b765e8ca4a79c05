// A site that `vrk-nfo site` made shows the screen `vrk-nfo preview` wrote, pixel for pixel, in
// headless Chromium, with no console error. Usage: node site.mjs URL SCREEN.png
import { readFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import { launch, openPage, waitForState } from './browser.mjs';

const [url, screenPath] = process.argv.slice(2);
const expected = PNG.sync.read(readFileSync(screenPath));
const browser = await launch();
const errors = [];
try {
  const page = await openPage(browser, url, errors);
  await waitForState(page, 'waiting');
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  });
  if (shown.width !== expected.width || shown.height !== expected.height) {
    errors.push(`the page is ${shown.width} x ${shown.height}, the preview ${expected.width} x ${expected.height}`);
  } else {
    let differing = 0;
    for (let i = 0; i < expected.data.length; i += 4) {
      for (let c = 0; c < 3; ++c) {
        if (shown.rgba[i + c] !== expected.data[i + c]) {
          ++differing;
          break;
        }
      }
    }
    if (differing) errors.push(`${differing} pixels differ from the preview`);
  }
} finally {
  await browser.close();
}
if (errors.length) {
  console.error(errors.join('\n'));
  process.exit(1);
}
