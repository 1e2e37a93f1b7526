// The keyboard: arrows in the tree and the lists, Enter opens, Space
// chooses or ticks, Escape closes the panel and every dialog, dialogs keep
// the focus inside and give it back, and after a card is saved or a
// document filed the focus goes where the work goes on.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, samplePdf } from './harness.mjs';

let srv, ctx, page;

before(async () => {
  srv = await startServer('tastatura', async (root) => {
    fs.mkdirSync(path.join(root, 'ACTE', '01 Casa'), { recursive: true });
    fs.mkdirSync(path.join(root, 'ACTE', '02 Sănătate'), { recursive: true });
    fs.writeFileSync(path.join(root, 'ACTE', '02 Sănătate', '01 - Analize.pdf'), await samplePdf('Analize'));
    fs.writeFileSync(path.join(root, 'ACTE', '02 Sănătate', '02 - Rețetă.pdf'), await samplePdf('Reteta'));
    for (const n of ['A scan.pdf', 'B scan.pdf', 'C scan.pdf']) fs.writeFileSync(path.join(root, 'masa', n), await samplePdf(n));
  });
  ({ ctx, page } = await H.openPage(srv, '02'));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

const focused = () => page.evaluate(() => {
  const a = document.activeElement;
  return a ? a.dataset.cod || a.dataset.cale || a.dataset.t || a.id || a.textContent.trim().slice(0, 30) : '';
});

test('arrows move in the tree, Right and Left fold, Enter opens, Space chooses', async () => {
  await H.folderRow(page, '01').focus();
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), '02');
  await page.keyboard.press('ArrowRight');
  await page.locator('[data-t=folder][data-cod="02"][aria-expanded=true]').waitFor();
  assert.equal(await focused(), '02', 'unfolding keeps the focus on the folder');
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'ACTE/02 Sănătate/01 - Analize.pdf');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-act]', { hasText: 'Rețetă' }).waitFor();
  assert.equal(await focused(), 'ACTE/02 Sănătate/02 - Rețetă.pdf', 'the focus stays in the tree');
  await page.keyboard.press(' ');
  assert.equal(await H.treeDoc(page, 'Rețetă').locator('input').isChecked(), true, 'Space ticks');
  await page.keyboard.press(' ');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focused(), '02');
  await page.keyboard.press('ArrowLeft');
  await page.locator('[data-t=folder][data-cod="02"][aria-expanded=false]').waitFor();
  await page.keyboard.press(' ');
  assert.equal(await page.locator('[data-t=folder-ales]').innerText(), '02 Sănătate');
  assert.equal(await page.locator('.centru').getAttribute('data-vedere'), 'masa', 'choosing is not browsing');
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-folder]', { hasText: '02 Sănătate' }).waitFor();

  // Escape closes the panel; the focus goes to the centre.
  await page.keyboard.press('Escape');
  await page.locator('.panou').waitFor({ state: 'hidden' });
});

test('a dialog keeps the focus inside, closes with Escape and gives the focus back', async () => {
  await H.unfold(page, '02');
  await H.treeDoc(page, 'Analize').click();
  const sterge = page.locator('[data-t=sterge]');
  await sterge.focus();
  await page.keyboard.press('Enter');
  const dlg = page.getByRole('dialog', { name: 'Ștergere' });
  await dlg.waitFor();
  const inside = () => page.evaluate(() => !!document.activeElement.closest('.dialog'));
  assert.equal(await inside(), true);
  for (let i = 0; i < 6; i++) {
    await page.keyboard.press('Tab');
    assert.equal(await inside(), true, `Tab ${i + 1} left the dialog`);
  }
  await page.keyboard.press('Shift+Tab');
  assert.equal(await inside(), true);
  await page.keyboard.press('Escape');
  await dlg.waitFor({ state: 'detached' });
  assert.equal(await focused(), 'sterge');
  assert.equal(await page.locator('.panou').isVisible(), true, 'Escape closed the dialog only');
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '02 Sănătate', '01 - Analize.pdf')));
  await page.keyboard.press('Escape');
  await page.locator('.panou').waitFor({ state: 'hidden' });
});

test('quick completion: Enter saves the card and the next document opens on its first field', async () => {
  await H.api(srv, '/api/parametri/salveaza', { curs: '', impozit: '', rapid: '1' });
  await page.reload();
  const row = page.locator('[data-t=masa-completare]', { hasText: 'A scan.pdf' });
  await row.focus();
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'masa/B scan.pdf');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-act]', { hasText: 'A scan.pdf' }).waitFor();
  await page.waitForSelector('[data-t=fisa] #camp-den');
  await page.fill('#camp-den', 'Factură apă');
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-act]', { hasText: 'B scan.pdf' }).waitFor();
  await H.waitFor(async () => (await focused()) === 'camp-den', 'the focus on the next card');
  assert.equal((await H.api(srv, '/api/fisa', { cale: 'masa/A scan.pdf' })).date.den, 'Factură apă');
});

test('without it, saving a desk card goes to filing, and filing to the next desk document', async () => {
  await H.api(srv, '/api/parametri/salveaza', { curs: '', impozit: '', rapid: '0' });
  await page.reload();
  await H.folderRow(page, '01').click();
  await page.locator('[data-t=masa-completare]', { hasText: 'B scan.pdf' }).click();
  await page.waitForSelector('[data-t=fisa] #camp-den');
  await page.fill('#camp-den', 'Factură gaz');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'Fișa s-a salvat.');
  await H.waitFor(async () => (await focused()) === 'pune-in-fiset', 'the focus on filing');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'Pus în fișet cu codul 01.01.');
  // The desk's order is ready to file (A, B), then to complete (C).
  await H.waitFor(async () => (await focused()) === 'masa/C scan.pdf', 'the focus on the next desk document');
});

// Whole tasks with the keyboard alone: each list is one Tab stop, the
// arrows move inside it, and after every action the focus is on a row.

const tabTo = async (pred, max, what) => {
  const seen = [];
  for (let i = 1; i <= max; i++) {
    await page.keyboard.press('Tab');
    const f = await page.evaluate(() => {
      const a = document.activeElement;
      return { t: a?.dataset.t || '', cale: a?.dataset.cale || '', cod: a?.dataset.cod || '', text: (a?.textContent || '').trim().slice(0, 24),
        list: a?.closest('.vlist')?.dataset.t || a?.closest('nav, .arb-antet, .bara-bifate, table')?.className || '' };
    });
    seen.push(f.list || f.t || f.text);
    if (pred(f)) return { tabs: i, seen };
  }
  assert.fail(`${what}: not reached in ${max} Tabs: ${seen.join(' | ')}`);
};
const fromTop = async () => {
  await page.reload();
  await H.folderRow(page, '01').waitFor();
  await page.locator('.centru[data-vedere=masa] h2').first().waitFor();
  // The whole tree redraws the tree when it comes: Tabs counted before
  // that could start again on a row it replaced.
  await page.waitForFunction(() => {
    const n = document.querySelector('[data-t=folder][data-cod="01"] .numar-acte');
    return n && n.textContent !== '…';
  });
};
const isRow = (sel) => page.evaluate((s) => !!document.activeElement?.matches(s), sel);

test('one Tab stop per list: a few Tabs reach the first desk document, at 683 and 1366 px', async () => {
  for (const width of [683, 1366]) {
    await page.setViewportSize({ width, height: 768 });
    await fromTop();
    const desk = await tabTo((f) => f.t.startsWith('masa-'), 12, `${width} px: the first desk document`);
    assert.equal(desk.seen.filter((s) => s === 'arbore').length, 1, `${width} px: the tree is one Tab stop: ${desk.seen.join(' | ')}`);
    assert.ok(desk.tabs <= 9, `${width} px: ${desk.tabs} Tabs: ${desk.seen.join(' | ')}`);
    // The other lists of the desk are one stop each.
    const next = await tabTo((f) => f.list !== 'lista-completare', 3, 'past the first list');
    assert.equal(next.tabs, 1, next.seen.join(' | '));
  }
  await page.setViewportSize({ width: 1500, height: 900 });
});

test('keyboard only: choose a target, move, undo, bring out and delete; the focus is always on a row', async () => {
  await fromTop();
  await tabTo((f) => f.list === 'arbore', 10, 'the tree');
  await page.keyboard.press('Home');
  assert.equal(await focused(), '01');
  await page.keyboard.press(' '); // the target
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  await page.locator('[data-t=folder][data-cod="02"][aria-expanded=true]').waitFor();
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'ACTE/02 Sănătate/01 - Analize.pdf');
  await page.keyboard.press(' '); // ticked

  // The bar of what is ticked is one stop; its first button moves.
  await tabTo((f) => f.t === 'muta-bifate', 1, 'the move button');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'Mutate în 01 Casa: 1.');
  await H.waitFor(async () => /^ACTE\/01 Casa\/\d\d - Analize\.pdf$/.test(await focused()), 'the focus on the moved document');

  await tabTo((f) => f.t === 'anuleaza-mutare', 1, 'the undo button');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'Puse înapoi: 1.');
  await H.waitFor(async () => (await focused()) === 'ACTE/02 Sănătate/01 - Analize.pdf', 'the focus on the document put back');

  await page.keyboard.press(' ');
  await tabTo((f) => f.t === 'muta-bifate', 1, 'the bar');
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'adu-bifate');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'Scoase pe masă: 1.');
  await H.waitFor(async () => isRow('[data-t=masa-aduse]'), 'the focus on the copy brought out');
  assert.match(await focused(), /^masa\/aduse\/.*Analize/);

  // Up the desk's lists to the first one, and its first document into the trash.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.ok(await isRow('[data-t=masa-completare]'), await focused());
  await page.keyboard.press('Home');
  const first = await focused();
  const second = await page.locator('[data-t=masa-completare]').nth(1).getAttribute('data-cale');
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-act]').waitFor();
  await tabTo((f) => f.t === 'sterge', 12, 'Șterge in the panel');
  await page.keyboard.press('Enter');
  const dlg = page.getByRole('dialog', { name: 'Ștergere' });
  await dlg.waitFor();
  await tabTo((f) => f.text === 'Șterge', 4, 'the dialog\'s Șterge');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'e în coș.');
  await H.waitFor(async () => (await focused()) === second, `the focus on the next desk document (${first} went)`);
});

test('keyboard only: the trash puts a document back in its folder, then another on the desk', async () => {
  await H.api(srv, '/api/sterge', { cale: 'ACTE/02 Sănătate/02 - Rețetă.pdf', pastrez: '1' });
  await fromTop();
  await tabTo((f) => f.list === '' && f.text === 'Masa', 3, 'the menu');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'nav-cos');
  await page.keyboard.press('Enter');
  const home = page.locator('[data-t=cos-rand]', { hasText: 'Rețetă' });
  await home.waitFor();
  assert.equal(await home.locator('[data-t=cos-loc]').innerText(), '02 Sănătate');
  const rows = await page.locator('[data-t=cos-rand]').count();
  assert.ok(rows >= 2, `${rows} rows`);
  // The table is one stop; the arrows go down to the document's own button.
  const reached = await tabTo((f) => f.list === 'cos', 9, 'the trash');
  assert.ok(reached.tabs <= 8, reached.seen.join(' | '));
  for (let i = 0; i < rows && (await focused()) !== 'pune-inapoi-la-loc'; i++) await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'pune-inapoi-la-loc');
  const at = await page.evaluate(() => [...document.querySelectorAll('[data-t=cos-rand]')].indexOf(document.activeElement.closest('tr')));
  await page.keyboard.press('Enter');
  await H.expectMessage(page, '„02 - Rețetă.pdf” e din nou în fișet, în 02 Sănătate, cu codul 02.02.');
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '02 Sănătate', '02 - Rețetă.pdf')));
  await H.waitFor(async () => page.evaluate((i) => {
    const r = document.activeElement?.closest('tr');
    return !!r && [...document.querySelectorAll('[data-t=cos-rand]')].indexOf(r) === Math.min(i, document.querySelectorAll('[data-t=cos-rand]').length - 1);
  }, at), 'the focus on the row that took its place');
  // A desk document has no folder: it goes back on the desk, the focus on it.
  await page.keyboard.press('Home');
  for (let i = 0; i < rows && (await focused()) !== 'pune-inapoi-pe-masa'; i++) await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'pune-inapoi-pe-masa');
  const name = await page.evaluate(() => document.activeElement.closest('tr').querySelector('.nume').textContent);
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'e din nou pe masă');
  await H.waitFor(async () => (await focused()) === `masa/${name}`, `the focus on ${name} on the desk`);
});

test('arrows lead from the search box into the results and back; Escape closes the panel from inside a preview', async () => {
  fs.writeFileSync(path.join(srv.root, 'masa', 'Notă.txt'), 'o notă de citit');
  await fromTop();
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'cauta');
  await page.keyboard.type('Analize');
  await page.locator('[data-t=rezultat]').first().waitFor();
  await page.keyboard.press('ArrowDown');
  assert.ok(await isRow('[data-t=rezultat]'), await focused());
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-act]', { hasText: 'Analize' }).waitFor();
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(), 'cauta');
  await page.keyboard.press('Escape');
  await page.locator('.panou').waitFor({ state: 'hidden' });

  await page.fill('[data-t=cauta]', '');
  await page.locator('[data-t=masa-completare]', { hasText: 'Notă.txt' }).click();
  const frame = page.locator('.previzualizare iframe');
  await frame.waitFor();
  await H.waitFor(async () => (await frame.contentFrame().locator('body').innerText().catch(() => '')).includes('notă'), 'the text shown');
  // Inside the preview, as after a click in it.
  await frame.contentFrame().locator('body').evaluate((b) => { b.tabIndex = -1; b.focus(); });
  await page.keyboard.press('Escape');
  await page.locator('.panou').waitFor({ state: 'hidden' });
});

test('a row\'s button is reached with Right and left with Left; once used, the focus stays on its row', async () => {
  await fromTop();
  const row = page.locator('[data-t^=masa-]:has([data-t=in-tava]:not([disabled]))').first();
  const cale = await row.getAttribute('data-cale');
  await row.focus();
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'in-tava');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focused(), cale);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  await page.locator(`[data-cale="${cale}"] [data-t=in-tava][disabled]`).waitFor();
  await H.waitFor(async () => (await focused()) === cale, `the focus back on ${cale}`);
});
