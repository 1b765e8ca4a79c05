// The info page with a real screen reader: Orca, speaking through speech-dispatcher, with Debian's
// Chromium and Firefox ESR on the X display that DISPLAY names (tests/scripts/web_orca_test.sh
// makes one, with its D-Bus session). Keys go in as a user's do, through the X server (xdotool),
// with no command to Orca first; what Orca says is read from its debug log, as it says it.
// Usage: node --test orca.test.mjs   (VRK_SITE: the site's folder, VRK_VIEW_TEXTS, VRK_WORK: a
// folder for the logs and the browsers' profiles)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve, waitForState } from './browser.mjs';
import { Help, Title, programTexts } from './program_texts.mjs';

const work = process.env.VRK_WORK;
const Deadline = 20_000;  // milliseconds Orca may take to say what is awaited
const Quiet = 2_000;  // milliseconds in which a key that changes nothing must bring no message
let site;

before(async () => {
  site = await serve({ '/': process.env.VRK_SITE });
});

after(() => site?.close());

// What the page should say: the whole first screen, then after each key the topic chosen with its
// place and the panel's new lines, or the end screen's words.
function expectedMessages() {
  const texts = programTexts();
  const topics = texts.get('menu');
  const chosen = topic => `${topics[topic]}, selected, ${topic + 1} of ${topics.length}`;
  const first = [Title, chosen(0), ...topics.slice(1), ...texts.get('a'), Help];
  return {
    first,
    steps: [
      { key: 'Down', said: [chosen(1), ...texts.get('d')] },
      { key: 'Right', said: null },  // "Members" has one view: nothing changes, nothing is said
      { key: 'Up', said: [chosen(0), ...texts.get('a')] },
      { key: 'Right', said: texts.get('b') },
      { key: 'Escape', said: ['Press a key or tap to start again.'], state: 'ended' },
      { key: 'space', said: first },
    ],
  };
}

// A message as speech gives it: the lines run together, blanks folded as in the text a browser
// hands to screen readers.
const spoken = lines => lines.join(' ').replace(/\s+/g, ' ').trim();

// Orca's log: the messages it speaks, in order, without the names of the keys it echoes.
class SpeechLog {
  constructor(file) {
    this.file = file;
    this.seen = 0;  // messages already taken by a test step
  }

  messages() {
    let text = '';
    try {
      text = readFileSync(this.file, 'utf8');
    } catch {
      return [];
    }
    // A message is logged as SPEECH OUTPUT: 'text'{voice}; an echoed key as 'name' {voice}.
    return [...text.matchAll(/SPEECH OUTPUT: '(.*)'\{/g)].map(match => match[1]);
  }

  // Waits until `wanted` is among the messages not taken yet, and takes them up to it.
  async until(wanted, deadline = Deadline) {
    const end = Date.now() + deadline;
    for (;;) {
      const fresh = this.messages().slice(this.seen);
      const at = fresh.indexOf(wanted);
      if (at >= 0) {
        this.seen += at + 1;
        return fresh.slice(0, at + 1);
      }
      if (Date.now() > end) {
        assert.fail(`Orca did not say "${wanted}" within ${deadline} ms; it said ${JSON.stringify(fresh)}`);
      }
      await sleep(100);
    }
  }

  // Takes the messages that came since the last ones taken.
  rest() {
    const fresh = this.messages().slice(this.seen);
    this.seen += fresh.length;
    return fresh;
  }
}

// Starts a process in a group of its own, so that it and what it starts can be ended together.
function start(command, args, options = {}) {
  const child = spawn(command, args, { stdio: 'ignore', detached: true, ...options });
  return { child, stop: () => { try { process.kill(-child.pid, 'SIGTERM'); } catch {} } };
}

// speech-dispatcher with a voice that makes no sound (its output is a null sound device), at a
// socket of its own; Orca finds it through SPEECHD_ADDRESS.
async function startSpeech(folder) {
  mkdirSync(join(folder, 'modules'), { recursive: true });
  writeFileSync(join(folder, 'speechd.conf'), [
    'AddModule "silent" "sd_generic" "silent.conf"',
    'DefaultModule silent',
    'AudioOutputMethod "alsa"',
    'AudioALSADevice "null"',
    '',
  ].join('\n'));
  writeFileSync(join(folder, 'modules', 'silent.conf'), [
    'GenericExecuteSynth "true"',
    'GenericLanguage "en" "en" "utf-8"',
    'AddVoice "en" "MALE1" "en"',
    '',
  ].join('\n'));
  const socket = join(folder, 'speechd.sock');
  process.env.SPEECHD_ADDRESS = `unix_socket:${socket}`;
  const speech = start('speech-dispatcher',
    ['--run-single', '--timeout', '0', '--config-dir', folder, '--communication-method',
     'unix_socket', '--socket-path', socket]);
  for (const end = Date.now() + Deadline; !existsSync(socket); await sleep(100)) {
    assert.ok(Date.now() < end, 'speech-dispatcher did not start');
  }
  return speech;
}

// Orca with its default settings and its debug log in `log`. Python writes a file a block at a
// time, and a terminal a line at a time: `script` gives Orca a terminal to log to.
async function startOrca(folder, log) {
  const orca = start('script', ['-qfec',
    `orca --replace --user-prefs=${join(folder, 'prefs')} --debug-file=/dev/stdout`, log]);
  await new SpeechLog(log).until('Screen reader on.');
  return orca;
}

const Browsers = {
  chrome: {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--force-renderer-accessibility', '--window-size=1280,1024',
           '--window-position=0,0'],
  },
  firefox: { executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr', args: ['--width=1280', '--height=1024'] },
};

// The tab that shows `url`, once there is one.
async function pageAt(browser, url) {
  for (const end = Date.now() + Deadline; Date.now() < end; await sleep(100)) {
    const page = (await browser.pages()).find(tab => tab.url() === url);
    if (page) return page;
  }
  assert.fail(`no tab shows ${url}`);
}

// The browser `name`, opened on the page's address, with a profile of its own for each attempt.
function launchAt(name, folder, attempt) {
  const { executablePath, args } = Browsers[name];
  return puppeteer.launch({
    browser: name, executablePath, args: [...args, `${site.origin}/`], headless: false,
    defaultViewport: null, userDataDir: join(folder, `profile-${attempt}`),
    env: { ...process.env, GNOME_ACCESSIBILITY: '1' },
  });
}

// Types `key` on the X display, to the window with the focus, as a keyboard does.
const type = key => execFileSync('xdotool', ['key', key]);

for (const name of Object.keys(Browsers)) {
  test(`Orca in ${name} says the first screen, each key's news as one message, and the end`,
    async t => {
      const folder = join(work, name);
      mkdirSync(folder, { recursive: true });
      const speech = await startSpeech(join(folder, 'speech'));
      const log = join(folder, 'orca.log');
      const orca = await startOrca(folder, log);
      const speechLog = new SpeechLog(log);
      const { first, steps } = expectedMessages();
      let browser = null;
      try {
        // Opened with the page's address, as a link from elsewhere opens it: the page has the
        // focus. Under Xvfb, with no window manager, Firefox's window now and then becomes the
        // active one only after the page took the focus, and Orca, which follows the active
        // window, then never enters the page (it says neither its landmarks nor "Focus mode",
        // and no key reaches the page). A person's click on the window mends that; here the
        // browser is opened again, at most twice more.
        let page = null;
        let start = [];
        for (let attempt = 1; attempt <= 3 && !start.includes('Focus mode'); ++attempt) {
          if (browser) await browser.close();
          browser = await launchAt(name, folder, attempt);
          page = await pageAt(browser, `${site.origin}/`);
          await waitForState(page, 'waiting');
          execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', 'Vorkel',
                                   'windowfocus', '--sync']);
          start = await speechLog.until(spoken(first));
        }
        assert.ok(start.includes('Focus mode'), `no focus mode at the start: ${JSON.stringify(start)}`);
        assert.ok(!start.includes('Browse mode'), JSON.stringify(start));
        await sleep(Quiet);
        assert.deepEqual(speechLog.rest(), [], 'the first screen is said once');

        for (const { key, said, state = 'waiting' } of steps) {
          type(key);
          if (said === null) {
            await sleep(Quiet);
            assert.deepEqual(speechLog.rest(), [], `${key} changed nothing, and said nothing`);
            continue;
          }
          assert.deepEqual(await speechLog.until(spoken(said)), [spoken(said)], `after ${key}`);
          await waitForState(page, state);
        }
        await sleep(Quiet);
        assert.deepEqual(speechLog.rest(), [], 'the first screen again is said once');
      } finally {
        for (const message of new SpeechLog(log).messages()) t.diagnostic(`Orca said: ${message}`);
        if (browser) await browser.close();
        orca.stop();
        speech.stop();
      }
    });
}
