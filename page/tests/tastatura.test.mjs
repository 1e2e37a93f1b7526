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
