// The data file a run of the page reads: from the address that ?nfo= names (else the site's own
// VRK.NFO beside the page), or from a file the user drops on the page or chooses. Each read ends
// as { bytes } or, when the file cannot be had, as { cause }: one line for the end screen, under
// the program's own error line.
var VrkDataFile = (() => {
  // Far above any data file (a font and a 400 x 200 logo); a stranger's address or file may be
  // anything, and is not read past this.
  const MaxBytes = 16 * 1024 * 1024;

  // The stream's bytes, read a piece at a time and given up once they pass MaxBytes.
  async function readAtMost(stream, name) {
    const reader = stream.getReader();
    const pieces = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > MaxBytes) {
        reader.cancel().catch(() => {});
        return { cause: `${name} is larger than the 16 MiB the page reads.` };
      }
      pieces.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return { bytes };
  }

  // Only http and https, relative or absolute; fetched without the user's cookies or
  // credentials, and without telling the other site which page asked.
  async function fromAddress(address) {
    let url = null;
    try {
      url = new URL(address, location.href);
    } catch {}
    if (url === null || (url.protocol !== 'http:' && url.protocol !== 'https:')) {
      const only = 'The page reads data files from http and https addresses only';
      return { cause: `${only}, not "${address}".` };
    }
    const name = `The data file ${url.href}`;
    let response;
    try {
      response = await fetch(url, { credentials: 'omit', referrerPolicy: 'no-referrer' });
    } catch {
      return { cause: `${name} could not be fetched: the network or the server refused it.` };
    }
    if (!response.ok) {
      const answer = `${response.status} ${response.statusText}`.trim();
      return { cause: `${name} could not be fetched: the server answered ${answer}.` };
    }
    if (response.body === null) return { bytes: new Uint8Array(0) };
    try {
      return await readAtMost(response.body, name);
    } catch {
      return { cause: `${name} broke off while it was read.` };
    }
  }

  async function fromFile(file) {
    const name = `The file "${file.name}"`;
    try {
      return await readAtMost(file.stream(), name);
    } catch {
      return { cause: `${name} could not be read.` };
    }
  }

  // Fetched at once, while the program itself loads.
  const addressed = fromAddress(new URLSearchParams(location.search).get('nfo') || 'VRK.NFO');

  return { addressed, fromFile };
})();
