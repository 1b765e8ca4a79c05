// The data file a run of the page reads: from the address that ?nfo= names (else the site's own
// VRK.NFO beside the page), or from a file the user drops on the page or chooses. Each read ends
// as { bytes } or, when the file cannot be had, as { cause }: one line for the end screen, under
// the program's own error line. Each read stops as soon as the signal given to it aborts.
var VrkDataFile = (() => {
  // Far above any data file (a font and a 400 x 200 logo); a stranger's address or file may be
  // anything, and is not read past this.
  const MaxBytes = 16 * 1024 * 1024;
  // A stranger's server may send nothing, or a byte now and then: a fetch that brings no byte for
  // QuietSeconds, or is not done in WholeSeconds, is given up.
  const QuietSeconds = 10;
  const WholeSeconds = 60;

  // The stream's bytes, read a piece at a time and given up once they pass MaxBytes; `heard` is
  // told of each piece. Throws when `signal` aborts.
  async function readAtMost(stream, name, signal, heard = () => {}) {
    const reader = stream.getReader();
    const cancel = () => reader.cancel().catch(() => {});
    signal.addEventListener('abort', cancel);
    try {
      const pieces = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        signal.throwIfAborted();
        if (done) return { bytes: joined(pieces, size) };
        heard();
        size += value.length;
        if (size > MaxBytes) {
          cancel();
          return { cause: `${name} is larger than the 16 MiB the page reads.` };
        }
        pieces.push(value);
      }
    } finally {
      signal.removeEventListener('abort', cancel);
    }
  }

  function joined(pieces, size) {
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  // The time limits of a fetch: `signal` aborts once QuietSeconds pass with no byte (`heard()`
  // says that one came) or WholeSeconds after the fetch began, and `lapse` then says which.
  function fetchClock() {
    const controller = new AbortController();
    const end = performance.now() + WholeSeconds * 1000;
    const clock = { signal: controller.signal, lapse: '' };
    let timer = 0;
    clock.heard = () => {
      clearTimeout(timer);
      const quietEnd = performance.now() + QuietSeconds * 1000;
      const lapse = quietEnd < end ? `no byte came for ${QuietSeconds} s`
                                   : `it was not done within ${WholeSeconds} s`;
      timer = setTimeout(() => {
        clock.lapse = `timed out: ${lapse}`;
        controller.abort();
      }, Math.min(quietEnd, end) - performance.now());
    };
    clock.stop = () => clearTimeout(timer);
    clock.heard();
    return clock;
  }

  // An address as the page shows it: without a user name or password, which are nobody's to see.
  function shown(url) {
    const copy = new URL(url);
    copy.username = '';
    copy.password = '';
    return copy.href;
  }

  // The address, relative or absolute, as a URL the page fetches: http or https only, and with no
  // user name or password (which browsers refuse to fetch); else { cause }.
  function checkedAddress(address) {
    let url = null;
    try {
      url = new URL(address, location.href);
    } catch {
      return { cause: 'The address of the data file (?nfo=) is not a valid address.' };
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') {
      const only = 'The page reads data files from http and https addresses only';
      return { cause: `${only}, not "${shown(url)}".` };
    }
    if (url.username !== '' || url.password !== '') {
      return {
        cause: `The data file ${shown(url)} was not fetched: its address holds a user name or ` +
               'password, which browsers do not send.',
      };
    }
    return { url };
  }

  // Fetched without the user's cookies or credentials, and without telling the other site which
  // page asked.
  async function fromAddress(address, signal) {
    const { url, cause } = checkedAddress(address);
    if (cause) return { cause };
    const name = `The data file ${url.href}`;
    const clock = fetchClock();
    const failed = why => ({ cause: `${name} ${clock.lapse || why}.` });
    const both = AbortSignal.any([signal, clock.signal]);
    try {
      let response;
      try {
        const options = { credentials: 'omit', referrerPolicy: 'no-referrer', signal: both };
        response = await fetch(url, options);
      } catch {
        return failed('could not be fetched: the network or the server refused it');
      }
      if (!response.ok) {
        const answer = `${response.status} ${response.statusText}`.trim();
        return { cause: `${name} could not be fetched: the server answered ${answer}.` };
      }
      if (response.body === null) return { bytes: new Uint8Array(0) };
      clock.heard();
      try {
        return await readAtMost(response.body, name, both, clock.heard);
      } catch {
        return failed('broke off while it was read');
      }
    } finally {
      clock.stop();
    }
  }

  async function fromFile(file, signal) {
    const name = `The file "${file.name}"`;
    try {
      return await readAtMost(file.stream(), name, signal);
    } catch {
      return { cause: `${name} could not be read.` };
    }
  }

  // The data file the page's own address names.
  const addressed = signal =>
    fromAddress(new URLSearchParams(location.search).get('nfo') || VrkFacts.dataFileName, signal);

  return { addressed, fromFile };
})();
