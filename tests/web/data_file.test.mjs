// The page's data file from an address that stalls and from the user's quick choices, in headless
// Chromium and Firefox: a stalled fetch ends in time, the newest choice wins and cancels what it
// replaces, and no address on the screen shows its user name or password.
// Usage: node --test data_file.test.mjs   (VRK_SITE: the site's folder)
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { assertMissing, launch, openPage, serve, waitForState } from './browser.mjs';

const QuietSeconds = 10;  // the page gives up a fetch that brings no byte for this long
const good = readFileSync(join(process.env.VRK_SITE, 'VRK.NFO'));
const cut = good.subarray(0, good.length - 100);
let site;
let stalling;
let stallingOrigin;

// A stranger's server: it answers each request with headers and the first bytes of the data file,
// then nothing more, until the browser gives the request up.
async function startStalling() {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Access-Control-Allow-Origin': '*' });
    response.write(good.subarray(0, 100));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return server;
}

before(async () => {
  site = await serve({ '/some/where/': process.env.VRK_SITE });
  stalling = await startStalling();
  stallingOrigin = `http://127.0.0.1:${stalling.address().port}`;
});

after(() => {
  site?.close();
  stalling?.closeAllConnections();
  stalling?.close();
});

const pageUrl = nfo => `${site.origin}/some/where/${nfo ? `?nfo=${encodeURIComponent(nfo)}` : ''}`;

// Drops `files` ({ name, bytes, padding: zero bytes after them }) on the page one right after the
// other, as a quick hand does.
function drop(page, files) {
  const sent = files.map(({ name, bytes, padding = 0 }) =>
    ({ name, base64: Buffer.from(bytes).toString('base64'), padding }));
  return page.evaluate(files => {
    for (const { name, base64, padding } of files) {
      const bytes = Uint8Array.from(atob(base64), character => character.charCodeAt(0));
      const dropped = new DataTransfer();
      dropped.items.add(new File([bytes, new Uint8Array(padding)], name));
      dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, cancelable: true }));
    }
  }, sent);
}

const exitStatus = page => page.evaluate(() => document.body.dataset.exitStatus);

for (const name of ['chrome', 'firefox']) {
  describe(name, () => {
    let browser;
    const errors = [];
    before(async () => {
      browser = await launch(name);
    });
    after(() => browser?.close());

    test('a fetch that stalls ends with status 6 and says it timed out', async () => {
      const start = performance.now();
      const page = await openPage(browser, pageUrl(`${stallingOrigin}/stalls.nfo`), errors);
      const timedOut = `timed out: no byte came for ${QuietSeconds} s.`;
      await assertMissing(page, `The data file ${stallingOrigin}/stalls.nfo ${timedOut}`);
      const seconds = (performance.now() - start) / 1000;
      assert.ok(seconds >= QuietSeconds && seconds < 2 * QuietSeconds, `ended after ${seconds} s`);
      await page.close();
    });

    test('a file dropped while the fetch is pending runs, and the fetch is given up', async () => {
      const arrived = once(stalling, 'request');
      const page = await openPage(browser, pageUrl(`${stallingOrigin}/stalls.nfo`), errors);
      const [, response] = await arrived;
      const givenUp = once(response, 'close');
      await drop(page, [{ name: 'VRK.NFO', bytes: good }]);
      await waitForState(page, 'waiting');
      await givenUp;
      await page.close();
    });

    test('of two files dropped at once the second runs, and stays', async () => {
      const page = await openPage(browser, pageUrl(), errors);
      await waitForState(page, 'waiting');
      // The first, a good file made slow to read, would show the page once read.
      await drop(page, [
        { name: 'VRK.NFO', bytes: good, padding: 15 * 1024 * 1024 },
        { name: 'cut.nfo', bytes: cut },
      ]);
      await waitForState(page, 'ended');
      assert.equal(await exitStatus(page), '7');
      await new Promise(resolve => setTimeout(resolve, 1000));  // far longer than the first's read
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
      assert.equal(await exitStatus(page), '7');
      await page.close();
    });

    // Browsers refuse to fetch such an address; the page says so, with the address shown bare.
    test('an address with a user name or password is neither fetched nor shown', async () => {
      const refused =
        'was not fetched: its address holds a user name or password, which browsers do not send.';
      const cases = [
        { nfo: 'http://alice:hunter2@127.0.0.1:1/some/VRK.NFO',
          cause: `The data file http://127.0.0.1:1/some/VRK.NFO ${refused}` },
        { nfo: 'https://:hunter2@example.com/VRK.NFO',
          cause: `The data file https://example.com/VRK.NFO ${refused}` },
        { nfo: 'ftp://alice:hunter2@example.com/VRK.NFO',
          cause: 'The page reads data files from http and https addresses only, not ' +
                 '"ftp://example.com/VRK.NFO".' },
      ];
      for (const { nfo, cause } of cases) {
        const page = await openPage(browser, pageUrl(nfo), errors);
        await assertMissing(page, cause);
        assert.doesNotMatch(await page.$eval('#text', text => text.textContent), /alice|hunter2/);
        await page.close();
      }
    });

    test('no errors on the page', () => {
      assert.deepEqual(errors.filter(error => error.startsWith('page:')), []);
    });
  });
}
