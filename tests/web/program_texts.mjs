// The program's own texts, as the page's tests expect to find them on the screen: the title and
// the help bar, and from vrk-view-texts (VRK_VIEW_TEXTS) the topics and each view's panel lines.
import { execFileSync } from 'node:child_process';

export const Title = "Vorkel's info page V0.1ß";
export const Help = '↓ - next topic  ↑ - previos topic  ESC - exit  ↔ - scrolling';

// A Map from 'menu' to the topics and from each view's letter ('a' to 'f') to its non-blank panel
// lines, trimmed.
export function programTexts() {
  const texts = new Map();
  const rows = execFileSync(process.env.VRK_VIEW_TEXTS, { encoding: 'utf8' }).split('\n');
  for (const row of rows) {
    const [view, line] = row.split('\t');
    if (!line?.trim()) continue;
    texts.set(view, [...(texts.get(view) ?? []), line.trim()]);
  }
  return texts;
}
