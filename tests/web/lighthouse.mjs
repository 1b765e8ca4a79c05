// Lighthouse's figures for the page on its mobile preset (a phone's screen, touch, a slow network
// and processor simulated) in headless Chromium: the score of each category, and each audit that
// did not pass. Fails (status 1) unless accessibility and best practices score 100 and the text is
// legible (SEO's font-size audit).
// Usage: node lighthouse.mjs SITE
import lighthouse from 'lighthouse';
import { launch, serve } from './browser.mjs';

const Categories = ['performance', 'accessibility', 'best-practices', 'seo'];

const server = await serve({ '/': process.argv[2] });
const browser = await launch();
let passed = false;
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(`${server.origin}/`, { port, onlyCategories: Categories });
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}, ` +
              `${lhr.environment.hostUserAgent}\n`);
  console.log('| category | score |\n|---|---|');
  for (const id of Categories) {
    console.log(`| ${lhr.categories[id].title} | ${Math.round(lhr.categories[id].score * 100)} |`);
  }
  const failed = Object.values(lhr.audits).filter(audit =>
    audit.scoreDisplayMode === 'binary' && audit.score === 0 ||
    audit.scoreDisplayMode === 'numeric' && audit.score < 0.9);
  for (const audit of failed) console.log(`\nnot passed: ${audit.id}: ${audit.title} ${audit.displayValue ?? ''}`);
  const legible = lhr.audits['font-size'];
  console.log(`\nlegible text: ${legible.displayValue ?? legible.score}`);
  passed = lhr.categories.accessibility.score === 1 && lhr.categories['best-practices'].score === 1 &&
           legible.score === 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(passed ? 0 : 1);
