// The page around the emulated screen: the canvas and its size, the screen's text laid over it
// for selection, search and screen readers, the text screen the program ends on, keys, touches,
// fullscreen, the data file (read by data_file.js), and the state (document.body.dataset) that
// people and tests can read. The web host reaches it through web_page_library.js.
var VrkPage = (() => {
  const ScreenWidth = VrkFacts.screenWidth;
  const ScreenHeight = VrkFacts.screenHeight;
  const SwipeDistance = 30;  // CSS pixels a finger moves before a touch is a swipe, not a tap
  const LegibleSize = 12;  // CSS pixels: the least font size of the text layer's lines
  // Keys the browser keeps for itself even on a page that uses the keyboard.
  const BrowserKeys = new Set(['F5', 'F12']);
  // Keys that move the focus between the screen and the page's controls, never the program's.
  const FocusKeys = new Set(['Tab']);

  const body = document.body;
  const view = document.getElementById('view');  // the application that has the keys
  const canvas = document.getElementById('screen');
  canvas.width = ScreenWidth;
  canvas.height = ScreenHeight;
  const context = canvas.getContext('2d', { alpha: false });
  const textScreen = document.getElementById('text');
  const layer = document.getElementById('layer');
  const newsRegion = document.getElementById('news');
  const changes = [];  // key changes the program has not taken yet: { code, pressed }
  const swallowed = new Set();  // keys whose release the program must not see
  let wakeOnInput = null;
  let restart = false;
  let missingCause = '';  // why the last run found no data file
  // A character's box on the screen, in screen pixels.
  let glyph = { width: VrkFacts.glyphPitch, height: VrkFacts.glyphHeight };
  let pixel = 1;  // CSS pixels a screen pixel

  // The data file for the next run, read or being read: the one the user chose last, else the one
  // the page's address names. A newer choice cancels the read it replaces.
  const startRead = read => {
    const controller = new AbortController();
    return { result: read(controller.signal), cancel: () => controller.abort() };
  };
  let dataRead = startRead(VrkDataFile.addressed);

  // The advance of a character of the page's monospace font, in ems: the layer's letter spacing
  // makes up the rest of a character's width on the screen.
  const advance = (() => {
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = '100px monospace';
    return measure.measureText('M').width / 100;
  })();

  function markOnce(name, startTime) {
    if (performance.getEntriesByName(name).length === 0) performance.mark(name, { startTime });
  }
  let paintedAt = 0;  // when the browser last drew a frame the program presented

  const ended = () => body.dataset.state === 'ended';

  function input() {
    if (body.dataset.state === 'waiting') body.dataset.state = 'running';
    const wake = wakeOnInput;
    wakeOnInput = null;
    if (wake) wake();
  }

  function keyChange(code, pressed) {
    changes.push({ code, pressed });
    input();
  }

  function press(code) {
    keyChange(code, true);
    keyChange(code, false);
  }

  function toggleFullscreen() {
    const done = document.fullscreenElement
      ? document.exitFullscreen()
      : document.documentElement.requestFullscreen();
    done.catch(() => {});  // refused, as without a user's gesture: the page stays as it is
  }

  // The largest whole multiple of 640 x 480 device pixels that fits a window that holds the
  // screen at its CSS size; in a smaller window (a phone's), the largest exact 4:3.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth * ratio;
    const height = window.innerHeight * ratio;
    const scale = Math.floor(Math.min(width / ScreenWidth, height / ScreenHeight));
    const small = window.innerWidth < ScreenWidth || window.innerHeight < ScreenHeight;
    const unit = scale >= 1 && !small ? scale * ScreenWidth / 4
                                      : Math.floor(Math.min(width / 4, height / 3));
    for (const element of [canvas, layer]) {
      element.style.width = `${(unit * 4) / ratio}px`;
      element.style.height = `${(unit * 3) / ratio}px`;
    }
    pixel = (unit * 4) / ratio / ScreenWidth;
    layer.style.setProperty('--pixel', `${pixel}px`);
    sizeText();
  }

  // The layer's lines at a legible size, each shrunk onto its glyphs on the picture: a character
  // is glyph.width screen pixels wide with the letter spacing, glyph.height high.
  function sizeText() {
    const height = glyph.height * pixel;
    const size = Math.max(LegibleSize, height);
    layer.style.fontSize = `${size}px`;
    layer.style.letterSpacing = `${glyph.width / glyph.height - advance}em`;
    layer.style.setProperty('--shrink', String(height / size));
  }

  function textElement(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  }

  // A line of the screen's text at its place, in screen pixels (--pixel CSS pixels each). Its line
  // break ends it in a selection's text: lines laid out apart run together there.
  function textLine({ x, y, text, plain, chosen }, tag) {
    const line = textElement(tag, text);
    line.append(document.createElement('br'));
    line.style.left = `calc(${x} * var(--pixel))`;
    line.style.top = `calc(${y} * var(--pixel))`;
    line.dataset.plain = plain;
    if (chosen) line.setAttribute('aria-current', 'true');
    return line;
  }

  // A group as a region named by its first line; a column of entries with one chosen is a menu.
  function textGroup({ list, lines }) {
    const group = document.createElement('section');
    group.setAttribute('aria-label', list ? 'Menu' : lines[0].text);
    if (list) {
      const entries = document.createElement('ul');
      entries.append(...lines.map(line => textLine(line, 'li')));
      group.append(entries);
    } else {
      group.append(...lines.map(line => textLine(line, 'p')));
    }
    return group;
  }

  // What a reader hears of a new screen: its new lines in reading order, as one message, the
  // chosen entry of a list with its place in it (screen readers say neither of aria-current).
  function news(groups) {
    const said = ({ list, lines }) => line =>
      (list && line.chosen ? `${line.text}, selected, ${lines.indexOf(line) + 1} of ${lines.length}`
                           : line.text);
    return groups.flatMap(group => group.lines.filter(line => line.news).map(said(group)))
      .join('\n');
  }

  // Says `message` in the live region: one new text, so that it is heard once, whole and in order.
  function say(message) {
    newsRegion.textContent = message;
  }

  // The selected text of the screen as a copy gives it: each line the selection holds whole as
  // --text writes it (the chosen entry marked "> "), the selected part of any other, the groups'
  // lines apart by a blank line. Empty when the selection holds none of the screen's text.
  function copiedText(selection) {
    const groups = [];
    for (const group of layer.children) {
      const lines = [...group.querySelectorAll('p, li')]
        .filter(line => selection.containsNode(line, true))
        .map(line => (selection.containsNode(line, false) ? line.dataset.plain
                                                          : selectedPart(selection, line)));
      if (lines.length > 0) groups.push(lines.join('\n'));
    }
    return groups.join('\n\n');
  }

  function selectedPart(selection, line) {
    const whole = document.createRange();
    whole.selectNodeContents(line);
    let text = '';
    for (let i = 0; i < selection.rangeCount; ++i) {
      const range = selection.getRangeAt(i);
      if (!range.intersectsNode(line)) continue;
      const part = whole.cloneRange();
      if (range.compareBoundaryPoints(Range.START_TO_START, whole) > 0) {
        part.setStart(range.startContainer, range.startOffset);
      }
      if (range.compareBoundaryPoints(Range.END_TO_END, whole) < 0) {
        part.setEnd(range.endContainer, range.endOffset);
      }
      text += part.toString();
    }
    return text;
  }

  function useFile(file) {
    if (!file) return;
    dataRead.cancel();
    dataRead = startRead(signal => VrkDataFile.fromFile(file, signal));
    restart = true;
    view.focus();
    input();
  }

  // Keys typed on the page's controls are theirs, as are the keys that move the focus.
  const programKey = event => !FocusKeys.has(event.code) &&
    !(event.target instanceof Element && event.target.closest('button, input') !== null);

  addEventListener('keydown', event => {
    if (!programKey(event)) return;
    if (event.code === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      swallowed.add(event.code);
      return;
    }
    if (!event.ctrlKey && !event.altKey && !event.metaKey && !BrowserKeys.has(event.code)) {
      event.preventDefault();  // arrows, space and the like would scroll or move the focus
    }
    if (ended()) {
      swallowed.add(event.code);
      if (!event.repeat) input();
      return;
    }
    keyChange(event.code, true);
  });
  addEventListener('keyup', event => {
    if (!programKey(event) || swallowed.delete(event.code) || ended()) return;
    keyChange(event.code, false);
  });
  addEventListener('dblclick', toggleFullscreen);
  addEventListener('copy', event => {
    const text = copiedText(window.getSelection());
    if (text === '') return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  });

  // Touch: a swipe is a cursor key in its direction, the Esc button Esc; on the text screen a tap
  // starts again. (A tap on a page that takes all touches itself brings no click to rely on.)
  let touchStart = null;
  addEventListener('pointerdown', event => {
    if (event.pointerType === 'touch') touchStart = { x: event.clientX, y: event.clientY };
  });
  addEventListener('pointerup', event => {
    if (ended()) {
      if (event.target.closest('#open') === null) input();
      return;
    }
    if (event.target.closest('#esc') !== null) {
      press('Escape');
      return;
    }
    if (event.pointerType !== 'touch' || touchStart === null) return;
    const dx = event.clientX - touchStart.x;
    const dy = event.clientY - touchStart.y;
    touchStart = null;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < SwipeDistance) return;
    if (Math.abs(dx) > Math.abs(dy)) {
      press(dx < 0 ? 'ArrowLeft' : 'ArrowRight');
    } else {
      press(dy < 0 ? 'ArrowUp' : 'ArrowDown');
    }
  });

  document.getElementById('file').addEventListener('change', event => {
    useFile(event.target.files[0]);
    event.target.value = '';
  });
  addEventListener('dragover', event => event.preventDefault());
  addEventListener('drop', event => {
    event.preventDefault();
    useFile(event.dataTransfer.files[0]);
  });

  addEventListener('resize', fit);
  fit();
  view.focus();  // before the page has loaded, so that a screen reader starts in the application

  return {
    wait(milliseconds, untilAnimationFrame, untilInput) {
      return new Promise(resolve => {
        if (untilInput && (changes.length > 0 || restart)) {
          resolve();
          return;
        }
        let timer = 0;
        let request = 0;
        const end = () => {
          clearTimeout(timer);
          cancelAnimationFrame(request);
          wakeOnInput = null;
          resolve();
        };
        // Timers take whole milliseconds: rounding up wakes at or after the moment, never before.
        if (milliseconds >= 0) timer = setTimeout(end, Math.ceil(milliseconds));
        if (untilAnimationFrame) request = requestAnimationFrame(end);
        if (untilInput) wakeOnInput = end;
      });
    },
    takeKey() {
      return changes.shift();
    },
    restartRequested() {
      const requested = restart;
      restart = false;
      if (requested) changes.length = 0;
      return requested;
    },
    // The bytes of the data file for the next run, or null when it cannot be had: the newest
    // choice's, even one made while this waits. The run starts with it, so needs no restart.
    async dataFile() {
      let read = null;
      for (let current = null; current !== dataRead;) {
        current = dataRead;
        read = await current.result;
      }
      restart = false;
      missingCause = read.cause || '';
      return read.bytes || null;
    },
    setGraphics(graphics) {
      body.dataset.mode = graphics ? 'graphics' : 'text';
      layer.replaceChildren();  // a new screen, or the black one the fade leaves
    },
    // The screen's text (ScreenTextJson in the host), which took the host `readMilliseconds` to
    // read: laid over the canvas, and its news said in the live region.
    showText(json, readMilliseconds) {
      const start = performance.now();
      const { characterWidth, characterHeight, groups } = JSON.parse(json);
      glyph = { width: characterWidth, height: characterHeight };
      sizeText();
      layer.replaceChildren(...groups.map(textGroup));
      const message = news(groups);
      if (message !== '') say(message);
      performance.measure('vrk-text-read', { start: start - readMilliseconds, end: start });
      performance.measure('vrk-text-shown', { start });
    },
    present(pixels, border) {
      context.putImageData(new ImageData(pixels, ScreenWidth, ScreenHeight), 0, 0);
      body.style.backgroundColor =
        `rgb(${border & 0xff} ${(border >> 8) & 0xff} ${(border >> 16) & 0xff})`;
      VrkPage.framesShown += 1;
      requestAnimationFrame(() => { paintedAt = performance.now(); });
    },
    setState(state) {
      if (state === 'running' && ended()) {
        delete body.dataset.exitStatus;
        textScreen.textContent = '';
        changes.length = 0;
        view.focus();
      }
      if (state === 'running') markOnce('vrk-program-start', performance.now());
      // The frame the program waits on is on the page since the browser drew it.
      if (state === 'waiting') markOnce('vrk-first-full-frame', paintedAt);
      body.dataset.state = state;
    },
    showEnd(status, text) {
      this.setGraphics(false);
      body.style.backgroundColor = '';
      const output = [text.replace(/\r/g, '').trimEnd(), missingCause].filter(Boolean).join('\n');
      textScreen.textContent = `${output}${output ? '\n\n' : ''}Press a key or tap to start again.`;
      say(textScreen.textContent);
      body.dataset.exitStatus = String(status);
      body.dataset.state = 'ended';
    },
    framesShown: 0,
  };
})();
