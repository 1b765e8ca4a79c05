// The info page in a real browser: headless Chromium, and Firefox ESR for the views, with real key
// and touch events, against the site that scripts/web.sh builds and the native viewer's headless
// screenshots and texts; axe-core checks each screen for what keeps people out.
// Usage: node --test page.test.mjs   (VRK_SITE: the site's folder, VRK_INFO: the native viewer,
// VRK_VIEW_TEXTS: vrk-view-texts)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { PNG } from 'pngjs';
import { assertMissing, launch, openPage, serve, waitForState } from './browser.mjs';
import { Help, Title, programTexts } from './program_texts.mjs';

const site = process.env.VRK_SITE;
const viewer = process.env.VRK_INFO;
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const work = mkdtempSync(join(tmpdir(), 'vrk-web-'));
const errors = [];
const MaxDataFile = 16 * 1024 * 1024;  // the most of a data file the page reads
let server;
let browser;
let firefox;

before(async () => {
  copyFileSync(join(site, 'VRK.NFO'), join(work, 'VRK.NFO'));
  const whole = readFileSync(join(site, 'VRK.NFO'));
  writeFileSync(join(work, 'cut.nfo'), whole.subarray(0, whole.length - 100));
  writeFileSync(join(work, 'huge.nfo'), '');
  truncateSync(join(work, 'huge.nfo'), MaxDataFile + 1);
  // From a sub-path, as a site usually is.
  server = await serve({ '/some/where/': site, '/files/': work });
  browser = await launch();
  firefox = await launch('firefox');
});

after(async () => {
  await browser?.close();
  await firefox?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

const pageUrl = (query = '') => `${server?.origin}/some/where/${query}`;

// The screen's text as the native viewer's --text writes it after `keys`.
const nativeText = keys => execFileSync(viewer, ['--host=headless', `--keys=${keys}`, '--text=-'],
  { cwd: work, encoding: 'utf8' });

// The screen as the native viewer's headless host shows it after `keys`, as RGB bytes.
function nativeScreen(keys) {
  const file = join(work, `native-${keys || 'none'}.png`);
  execFileSync(viewer, ['--host=headless', `--keys=${keys}`, `--screenshot=${file}`], { cwd: work });
  const png = PNG.sync.read(readFileSync(file));
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0; i < png.width * png.height; ++i) png.data.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width: png.width, height: png.height, rgb };
}

// The canvas's backing store, as RGB bytes.
async function pageScreen(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgb.set(rgba.subarray(i, i + 3), j);
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) {
      text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  return { width, height, rgb: Buffer.from(base64, 'base64') };
}

function assertSameScreen(actual, expected) {
  assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`);
  let differing = 0;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (actual.rgb.compare(expected.rgb, i, i + 3, i, i + 3) !== 0) ++differing;
  }
  assert.equal(differing, 0, `${differing} pixels differ from the native screenshot`);
}

// Presses a key and waits until the program waits for the next one.
async function press(page, key) {
  await page.keyboard.press(key);
  await waitForState(page, 'waiting');
}

const Views = [
  { keys: '', presses: [], letter: 'a', chosen: 0 },
  { keys: 'right', presses: ['ArrowRight'], letter: 'b', chosen: 0 },
  { keys: 'right,right', presses: ['ArrowRight', 'ArrowRight'], letter: 'c', chosen: 0 },
  { keys: 'down', presses: ['ArrowDown'], letter: 'd', chosen: 1 },
  { keys: 'down,down', presses: ['ArrowDown', 'ArrowDown'], letter: 'e', chosen: 2 },
  { keys: 'down,down,down', presses: ['ArrowDown', 'ArrowDown', 'ArrowDown'], letter: 'f', chosen: 3 },
];
// The text of each region of the accessibility tree, in order: its lines, a list's entries as
// { text, chosen } where one is aria-current.
async function regionTexts(page) {
  const regions = [];
  const visit = async node => {
    if (node.role === 'region') {
      regions.push(await regionLines(node));
      return;
    }
    for (const child of node.children ?? []) await visit(child);
  };
  await visit(await page.accessibility.snapshot({ interestingOnly: false }));
  return regions;
}

async function regionLines(node) {
  if (node.role === 'StaticText') return [node.name];
  const lines = [];
  for (const child of node.children ?? []) lines.push(...(await regionLines(child)));
  if (node.role !== 'listitem') return lines;
  const entry = await node.elementHandle();
  const chosen = await entry.evaluate(element => element.getAttribute('aria-current') === 'true');
  return [{ text: lines.join(''), chosen }];
}

const selectedLines = page => page.evaluate(() =>
  window.getSelection().toString().split('\n').map(line => line.trim()).filter(line => line));

// What a copy of the selection gives: the text the page hands the clipboard. (A clipboard of its
// own: Firefox lets a page write only to the clipboard of a copy the user made.)
const copied = page => page.evaluate(() => {
  let text = null;
  const copy = new Event('copy', { bubbles: true, cancelable: true });
  copy.clipboardData = { setData: (type, data) => { if (type === 'text/plain') text = data; } };
  document.dispatchEvent(copy);
  return copy.defaultPrevented ? text : null;
});

// axe-core's violations on the page as it is now, as "rule: target" lines.
async function axeViolations(page) {
  await page.evaluate(axeSource);  // an evaluation, which the page's Content-Security-Policy allows
  const violations = await page.evaluate(async () => (await window.axe.run()).violations);
  return violations.flatMap(({ id, nodes }) => nodes.map(node => `${id}: ${node.target.join(' ')}`));
}

const said = page => page.$eval('[aria-live="polite"]', region => region.textContent);

// The accessibility tree, the live region and axe are checked in Chromium, whose tree puppeteer
// reads; the screen, the selection and the copy in both browsers.
for (const name of ['chrome', 'firefox']) {
  describe(name, () => {
    test('each view, reached with keys, is the native screenshot pixel for pixel, with its text ' +
         'there for screen readers, selection, copy and search, and no axe violation', async () => {
      const texts = programTexts();
      const page = await openPage(name === 'chrome' ? browser : firefox, pageUrl(), errors);
      await waitForState(page, 'waiting');
      for (const view of Views) {
        await test(view.keys || 'no key', async () => {
          await page.reload();
          await waitForState(page, 'waiting');
          assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
          for (const key of view.presses) await press(page, key);
          assertSameScreen(await pageScreen(page), nativeScreen(view.keys));

          const topics = texts.get('menu');
          const panel = texts.get(view.letter);
          if (name === 'chrome') {
            const snapshot = await page.accessibility.snapshot();
            const [main] = snapshot.children;
            assert.equal(main.role, 'main');
            const [application] = main.children;
            assert.equal(`${application.role} ${application.name}`, "application Vorkel's info page");
            assert.equal(application.focused, true);
            assert.ok(application.children.some(node => node.role === 'image'));
            assert.deepEqual(await regionTexts(page), [
              [Title],
              topics.map((text, topic) => ({ text, chosen: topic === view.chosen })),
              panel,
              [Help],
            ]);
            assert.deepEqual(await axeViolations(page), []);
          }

          await page.keyboard.down('Control');
          await page.keyboard.press('KeyA');
          await page.keyboard.up('Control');
          await waitForState(page, 'waiting');
          assert.deepEqual(await selectedLines(page), [Title, ...topics, ...panel, Help]);
          assert.equal(await copied(page), nativeText(view.keys).trimEnd());
          assert.ok(await page.evaluate(() => {
            window.getSelection().removeAllRanges();
            return window.find('Releases');  // as Ctrl+F finds it
          }));
        });
      }
      await page.close();
    });
  });
}

test('a part of a line selected is copied as it is, with the lines it runs across', async () => {
  const page = await openPage(browser, pageUrl(), errors);
  await waitForState(page, 'waiting');
  await page.evaluate(() => {
    const [from, to] = ['Members', 'Releases'].map(topic =>
      [...document.querySelectorAll('#layer li')].find(line => line.textContent === topic).firstChild);
    window.getSelection().setBaseAndExtent(from, 3, to, 4);
  });
  assert.equal(await copied(page), 'bers\nRele');
  await page.close();
});

test('after a key, the live region says the topic now chosen, its place and the new lines, as ' +
     'one message; a key that changes nothing leaves it', async () => {
  const page = await openPage(browser, pageUrl(), errors);
  await waitForState(page, 'waiting');
  const texts = programTexts();
  assert.equal(await said(page), [Title, 'Info, selected, 1 of 4', 'Members', 'Releases', 'Credits',
                                  ...texts.get('a'), Help].join('\n'));
  await press(page, 'ArrowDown');
  assert.equal(await said(page), ['Members, selected, 2 of 4', ...texts.get('d')].join('\n'));
  const message = await page.evaluateHandle(() => document.getElementById('news').firstChild);
  await press(page, 'ArrowRight');
  assert.ok(await message.evaluate(text => text.isConnected), 'the message was said again');
  await page.close();
});

test('the data-file control is reached with Tab, shows its focus and opens the chooser with Enter',
  async () => {
    const page = await openPage(browser, pageUrl(), errors);
    await waitForState(page, 'waiting');
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const { id } = document.activeElement;
      return { id, outline: getComputedStyle(document.getElementById('open')).outlineStyle };
    });
    assert.deepEqual(focus, { id: 'file', outline: 'solid' });
    // Enter clicks it, which opens the browser's chooser (kept closed here).
    await page.evaluate(() => {
      window.clicked = new Promise(resolve =>
        document.getElementById('file').addEventListener('click', event => {
          event.preventDefault();
          resolve(true);
        }, { once: true }));
    });
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.clicked), true);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'waiting');
    await page.close();
  });

test('on a 360 x 640 phone the picture fills the width, and the text lies over it at a ' +
     'legible size', async () => {
  const page = await openPage(browser, pageUrl(), errors,
    { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitForState(page, 'waiting');
  const picture = await (await page.$('#screen')).boundingBox();
  assert.ok(picture.width > 359 && picture.width <= 360, `the picture is ${picture.width} wide`);
  const pixel = picture.width / 640;
  const line = await page.evaluateHandle(() =>
    [...document.querySelectorAll('#layer li')].find(entry => entry.textContent === 'Releases'));
  const box = await line.boundingBox();
  const fontSize = await line.evaluate(entry => parseFloat(getComputedStyle(entry).fontSize));
  assert.ok(fontSize >= 12, `the text is ${fontSize}px`);
  // Its glyph boxes over the picture's: 8 characters 9 screen pixels wide, 16 high.
  assert.ok(Math.abs(box.width - 8 * 9 * pixel) < 1, `"Releases" is ${box.width} wide`);
  assert.ok(Math.abs(box.height - 16 * pixel) < 1, `"Releases" is ${box.height} high`);
  assert.ok(box.x > picture.x && box.y > picture.y && box.y + box.height < picture.y + picture.height);
  await page.close();
});

test('Esc fades out in 64 frames, ends with status 0, and a key starts the page again', async () => {
  const page = await openPage(browser, pageUrl(), errors);
  await waitForState(page, 'waiting');
  const before = await page.evaluate(() => VrkPage.framesShown);
  await page.keyboard.press('Escape');
  await waitForState(page, 'ended');
  const frames = (await page.evaluate(() => VrkPage.framesShown)) - before;
  assert.ok(Math.abs(frames - 64) <= 2, `the fade showed ${frames} frames`);
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '0');
  assert.match(await page.$eval('#text', text => text.textContent), /start again/);
  assert.equal(await said(page), 'Press a key or tap to start again.');
  assert.equal(await page.$eval('#layer', layer => layer.textContent), '');
  assert.deepEqual(await axeViolations(page), []);

  await page.keyboard.press('Space');
  await waitForState(page, 'waiting');
  assertSameScreen(await pageScreen(page), nativeScreen(''));
  assert.match(await page.$eval('#layer', layer => layer.textContent), /Releases/);
  assert.match(await said(page), /^Vorkel's info page V0\.1ß\nInfo, selected, 1 of 4\n/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
  await page.close();
});

test('a data file cut short ends with its error line and status 7', async () => {
  const page = await openPage(browser, pageUrl('?nfo=../../files/cut.nfo'), errors);
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '7');
  assert.match(await page.$eval('#text', text => text.textContent), /^ERROR: file read error\n/);
  await page.close();
});

test('a data file that cannot be had ends with status 6 and its cause on the screen', async () => {
  const cases = [
    { nfo: 'javascript:alert(1)', cause: /https addresses only, not "javascript:alert\(1\)"\.$/ },
    { nfo: 'data:,AAAA', cause: /https addresses only, not "data:,AAAA"\.$/ },
    { nfo: '../../files/missing.nfo', cause: /missing\.nfo could not be fetched: the server answered 404/ },
    { nfo: '../../files/huge.nfo', cause: /huge\.nfo is larger than the 16 MiB the page reads\.$/ },
    { nfo: 'http://127.0.0.1:1/VRK.NFO', cause: /could not be fetched: the network or the server refused/ },
  ];
  for (const { nfo, cause } of cases) {
    await test(nfo, async () => {
      // The browser reports a failed fetch in the console itself; only the page's own errors count.
      const fetchErrors = [];
      const page = await openPage(browser, pageUrl(`?nfo=${encodeURIComponent(nfo)}`), fetchErrors);
      await assertMissing(page, cause);
      assert.deepEqual(fetchErrors.filter(error => !/Failed to load resource/.test(error)), []);
      await page.close();
    });
  }
});

test('a dropped data file over 16 MiB ends with status 6 and its cause on the screen', async () => {
  const page = await openPage(browser, pageUrl(), errors);
  await waitForState(page, 'waiting');
  await page.evaluate(size => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([new Uint8Array(size)], 'huge.nfo'));
    dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, cancelable: true }));
  }, MaxDataFile + 1);
  await assertMissing(page, /^The file "huge.nfo" is larger than the 16 MiB the page reads\.$/);
  await page.close();
});

test('a data file chosen on the page replaces the one shown, at once', async () => {
  const page = await openPage(browser, pageUrl(), errors);
  await waitForState(page, 'waiting');
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
  await chooser.accept([join(work, 'cut.nfo')]);
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '7');
  await page.close();
});

test('on a touch screen a swipe to the right is the Right key, and the Esc button is Esc', async () => {
  const page = await openPage(browser, pageUrl(), errors, { width: 1280, height: 1024, hasTouch: true });
  await waitForState(page, 'waiting');
  await page.touchscreen.touchStart(500, 500);
  await page.touchscreen.touchMove(600, 510);
  await page.touchscreen.touchEnd();
  await waitForState(page, 'waiting');
  assertSameScreen(await pageScreen(page), nativeScreen('right'));

  await page.tap('#esc');
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '0');
  await page.close();
});

test('over the text, a click and a key, a swipe and a dropped file reach the program', async () => {
  const page = await openPage(browser, pageUrl(), errors, { width: 1280, height: 1024, hasTouch: true });
  await waitForState(page, 'waiting');
  const line = async start => (await page.evaluateHandle(wanted => [...document.querySelectorAll('#layer p')]
    .find(line => line.textContent.startsWith(wanted)), start)).boundingBox();

  const first = await line('* This is');
  await page.mouse.click(first.x + 40, first.y + first.height / 2);
  await press(page, 'ArrowRight');
  assertSameScreen(await pageScreen(page), nativeScreen('right'));

  const second = await line('Vorkel was founded');
  await page.touchscreen.touchStart(second.x + 20, second.y + second.height / 2);
  await page.touchscreen.touchMove(second.x + 120, second.y + second.height / 2);
  await page.touchscreen.touchEnd();
  await waitForState(page, 'waiting');
  assertSameScreen(await pageScreen(page), nativeScreen('right,right'));

  const cut = [...readFileSync(join(work, 'cut.nfo'))];
  await page.evaluate(bytes => {
    const line = document.querySelector('#layer p');
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array(bytes)], 'cut.nfo'));
    line.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  }, cut);
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '7');
  await page.close();
});

// Among them any the page's Content-Security-Policy reports.
test('no console errors', () => {
  assert.deepEqual(errors, []);
});
