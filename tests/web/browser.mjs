// What the page's tests and measurements share: the site served from a sub-path by a small static
// server, and Debian's Chromium or Firefox, headless, driven by puppeteer-core.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};

// Serves each folder of `folders` (URL prefix to directory) as static files, as any web server
// would; no special headers. Resolves to the server's origin.
export async function serve(folders) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    for (const [prefix, folder] of Object.entries(folders)) {
      if (!path.startsWith(prefix)) continue;
      const name = normalize(path.slice(prefix.length) || 'index.html');
      if (name.startsWith('..')) break;
      try {
        const body = await readFile(join(folder, name));
        response.writeHead(200, { 'Content-Type': Types[extname(name)] ?? 'application/octet-stream' });
        response.end(body);
        return;
      } catch {
        break;
      }
    }
    response.writeHead(404);
    response.end();
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Debian's Chromium (`chrome`, the default) or Firefox ESR (`firefox`), headless.
export function launch(browser = 'chrome') {
  const Browsers = {
    chrome: {
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--window-size=1280,1024'],
    },
    firefox: { executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr' },
  };
  return puppeteer.launch({
    browser,
    ...Browsers[browser],
    headless: true,
    defaultViewport: { width: 1280, height: 1024 },
  });
}

// A new tab that records every console error and uncaught exception in `errors`; `viewport`
// changes the browser's default one.
export async function openPage(browser, url, errors, viewport) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  page.on('console', message => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', error => errors.push(`page: ${error.message}`));
  await page.goto(url);
  return page;
}

export function waitForState(page, state) {
  return page.waitForFunction(wanted => document.body.dataset.state === wanted, {}, state);
}

// A page whose data file could not be had ends as a missing file does, with the cause under it:
// a line that `cause` matches (a RegExp) or is (a string).
export async function assertMissing(page, cause) {
  await waitForState(page, 'ended');
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '6');
  const text = await page.$eval('#text', element => element.textContent);
  assert.match(text, /^ERROR: data file can't be opened\n(.*)\n\nPress a key/);
  const line = text.split('\n')[1];
  if (cause instanceof RegExp) {
    assert.match(line, cause);
  } else {
    assert.equal(line, cause);
  }
}
