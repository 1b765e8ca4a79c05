// The README's picture of the page: the info page in an 800 x 560 browser window, where the
// screen is shown at its own size with the border colour around it. Usage: node picture.mjs SITE OUT
import { launch, openPage, serve, waitForState } from './browser.mjs';

const [site, out] = process.argv.slice(2);
const server = await serve({ '/': site });
const browser = await launch();
const errors = [];
const page = await openPage(browser, `${server.origin}/`, errors, { width: 800, height: 560 });
await waitForState(page, 'waiting');
await page.screenshot({ path: out });
await browser.close();
server.close();
if (errors.length) throw new Error(errors.join('\n'));
