// What search cannot see, said under the search box and listed; a PDF with
// a user password previewed in the page, asking for it in Romanian, and
// read once it is given, the password kept nowhere. The words and details:
// cedilla letters from the reading stored with the comma below, the demo
// cabinet's PDFs printing their Romanian letters, a disabled "Mută" saying
// why, an empty cabinet saying what to do first, the "Completare rapidă"
// box beside its label; at 683 and 1366 px.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { startServer, openBrowser, openPage, waitFor, shot, tmpdir, textPdf } from './harness.mjs';

const PAROLA = 'Banca-7391';
const DEMO = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'scripts', 'cabinet_demo.py');
let srv, gol;

function everyFile(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? everyFile(p) : e.isFile() ? [p] : [];
  });
}

before(async () => {
  const work = tmpdir('parola');
  fs.writeFileSync(path.join(work, 'a.pdf'), await textPdf(['Extras de cont', 'Sold final 4.512,30 lei']));
  execFileSync('qpdf', ['--encrypt', PAROLA, 'proprietar', '256', '--', path.join(work, 'a.pdf'), path.join(work, 'b.pdf')]);
  const locked = fs.readFileSync(path.join(work, 'b.pdf'));
  fs.rmSync(work, { recursive: true, force: true });
  // Text layers written with the cedilla letters, as OCR gives them.
  const cedila = await textPdf(['Aşezământ Ţinutul Şes', 'ştampila ţării']);
  srv = await startServer('necitite', (root) => {
    execFileSync('python3', [DEMO, root], { stdio: 'pipe' });
    fs.writeFileSync(path.join(root, 'masa', 'Extras cont.pdf'), locked);
    fs.writeFileSync(path.join(root, 'masa', 'Contract.docx'), 'PK\x03\x04 nu e text');
    fs.writeFileSync(path.join(root, 'masa', 'Cedila.pdf'), cedila);
  });
  gol = await startServer('gol');
});

after(async () => {
  await srv?.stop();
  await gol?.stop();
});

// Every row of the text register.
function rows(root) {
  const dir = path.join(root, 'tehnic', 'texte');
  return fs.existsSync(dir) ? fs.readdirSync(dir).flatMap((n) => fs.readFileSync(path.join(dir, n), 'utf8').split('\n').filter(Boolean)) : [];
}

test('search names what it cannot read; a password PDF asks in Romanian, shows and is read, the password kept nowhere', async () => {
  const { ctx, page } = await openPage(srv, '01', { viewport: { width: 1366, height: 900 } });
  try {
    await waitFor(() => rows(srv.root).some((r) => r.includes('\tparola\t')), 'the locked PDF marked', 60000);
    await page.locator('[data-t=cauta]').fill('sold');
    const line = page.locator('[data-t=necitite]');
    await waitFor(async () => /2 acte nu pot fi citite: (1 cu parolă, 1 DOCX|1 DOCX, 1 cu parolă)/.test((await line.textContent()) || ''), 'the line under the search box', 30000);
    for (const w of [1366, 683]) {
      await page.setViewportSize({ width: w, height: 768 });
      await waitFor(async () => {
        const [box, l] = [await page.locator('[data-t=cauta]').boundingBox(), await line.boundingBox()];
        return box && l && l.y > box.y && l.width > 0 && l.x + l.width <= w + 1;
      }, `the line shows below the search box at ${w} px`);
      await shot(page, `necitite-${w}`);
    }
    await page.setViewportSize({ width: 1366, height: 900 });
    await page.locator('[data-t=arata-necitite]').click();
    const listed = await page.locator('[data-t=necitit]').allTextContents();
    assert.deepEqual(listed.sort(), ['Contract.docx', 'Extras cont.pdf']);
    await page.locator('[data-t=necitit]', { hasText: 'Extras cont' }).click();
    // The page's own prompt, in Romanian; a wrong password is said so.
    const input = page.locator('.dialog [data-t=parola]');
    await input.waitFor({ timeout: 20000 });
    assert.match(await page.locator('.dialog').textContent(), /protejat cu o parolă/);
    await input.fill('gresit');
    await input.press('Enter');
    await page.locator('.dialog [data-t=parola-gresita]').waitFor({ timeout: 20000 });
    await page.locator('.dialog [data-t=parola]').fill(PAROLA);
    await page.locator('.dialog [data-t=parola]').press('Enter');
    await page.locator('.previzualizare [data-t=prev-pagina]').first().waitFor({ timeout: 20000 });
    // Read with it: found by its words, and no longer in the line.
    await waitFor(() => rows(srv.root).some((r) => /\tstrat\t.*Sold final/.test(r)), 'the text saved', 30000);
    await page.locator('[data-t=cauta]').fill('');
    await page.locator('[data-t=cauta]').fill('sold final');
    await page.locator('[data-t=rezultat]', { hasText: 'Extras cont' }).waitFor({ timeout: 20000 });
    assert.match(await line.textContent(), /^1 act nu poate fi citit: 1 DOCX/);
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + document.cookie);
    assert.ok(!stored.includes(PAROLA), 'not in the browser storage');
    for (const f of everyFile(srv.work)) assert.ok(!fs.readFileSync(f).includes(PAROLA), `not in ${f}`);
  } finally {
    await ctx.close();
  }
});

test('cedilla letters are stored with the comma below; the demo PDFs print their Romanian letters', async () => {
  await waitFor(() => rows(srv.root).some((r) => r.includes('Ţinutul') || r.includes('Ținutul')), 'the cedilla PDF read', 60000);
  const row = rows(srv.root).find((r) => r.includes('inutul'));
  assert.ok(row.includes('Așezământ Ținutul Șes ștampila țării'), row);
  assert.ok(!/[şţŞŢ]/.test(row), row);
  await waitFor(() => rows(srv.root).some((r) => r.includes('Cod 01.01')), 'the demo contract read', 60000);
  const demo = rows(srv.root).find((r) => r.includes('Cod 01.01'));
  assert.ok(demo && demo.includes('vânzare-cumpărare') && demo.includes('probă'), demo);
});

test('a disabled "Mută" says why; the empty cabinet says what to do first; the rapid box stands by its label', async () => {
  for (const w of [1366, 683]) {
    const ctx = await openBrowser({ viewport: { width: w, height: 768 } });
    try {
      const page = await ctx.newPage();
      await page.goto(srv.url);
      // The demo's identity card is out on the desk.
      await page.locator('[data-t=folder][data-cod="02"]').click();
      await page.locator('[data-t=cauta]').fill('carte identitate');
      await page.locator('[data-t=rezultat]', { hasText: 'Carte identitate' }).filter({ hasNotText: 'masă' }).first().click();
      const muta = page.locator('[data-t=muta]');
      await muta.waitFor();
      assert.ok(await muta.isDisabled());
      assert.match(await muta.getAttribute('title'), /scos pe masă/);

      await page.goto(gol.url);
      const salut = page.locator('[data-t=bun-venit]');
      await salut.waitFor();
      assert.match(await salut.textContent(), /Adaugă fișiere/);
      assert.ok(!(await page.locator('main').textContent()).includes('Toate actele au fișa completată'));
      const b = await salut.boundingBox();
      assert.ok(b.x >= 0 && b.x + b.width <= w + 1, `greeting within ${w} px`);
      await shot(page, `bun-venit-${w}`);

      await page.locator('[data-t=nav-parametri]').click();
      const box = await page.locator('[data-t=p-rapid]').boundingBox();
      const label = await page.locator('label[for=p-rapid]').evaluate((l) => {
        const r = document.createRange();
        r.selectNodeContents(l);
        const t = [...r.getClientRects()].pop();
        return { x: t.x, y: t.y, h: t.height };
      });
      assert.ok(box.width < 30, `the box is ${box.width} px wide`);
      assert.ok(label.x - (box.x + box.width) < 60 && Math.abs(box.y + box.height / 2 - (label.y + label.h / 2)) < 10, `box ${JSON.stringify(box)} beside ${JSON.stringify(label)}`);
      await shot(page, `rapid-${w}`);
    } finally {
      await ctx.close();
    }
  }
});
