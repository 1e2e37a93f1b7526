// Finding documents by their words: a scan of Romanian text drawn by the
// test (an image, and a PDF of only images) is read by OCR, a PDF with a
// text layer by its layer; each is found by a word typed without
// diacritics, shows in the panel when opened, and keeps its text through
// a filing, a move and a backup. Reading can be paused and goes on where
// it stopped after the page is opened again. Without the engine's folder
// the page says the text is missing and still searches the cards. A
// document deleted or changed between its reading and its saving is
// skipped, and the documents after it are read. Search runs in a worker;
// without one, or when it cannot start, on the page itself. With
// OLVI_WIN_BIN, the scan is also read and found through olvi.exe under wine.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { startServer, openBrowser, shot, textPdf, serverBinary } from './harness.mjs';
import * as H from './harness.mjs';

let ctx, page, srv;
const docs = {};

const SCAN = [
  'ADEVERINȚĂ MEDICALĂ',
  'Școala Gimnazială nr. 5 din Brașov',
  'Se eliberează pentru înscrierea la grădiniță,',
  'starea de sănătate fiind bună.',
];
const SCAN_PDF = ['Poliță de asigurare RCA', 'Autoturism înmatriculat B 123 ABC', 'Valabilă până în luna mai'];

// Draws lines of text in black on a white page, as a scanner would give
// them, and returns the encoded image.
async function scan(p, lines, type) {
  const b64 = await p.evaluate(
    ({ lines, type }) => {
      const c = document.createElement('canvas');
      c.width = 1700;
      c.height = 900;
      const g = c.getContext('2d');
      g.fillStyle = '#fff';
      g.fillRect(0, 0, c.width, c.height);
      g.fillStyle = '#111';
      g.font = '46px "DejaVu Sans", sans-serif';
      lines.forEach((l, i) => g.fillText(l, 90, 150 + i * 110));
      return c.toDataURL(type, 0.92).split(',')[1];
    },
    { lines, type },
  );
  return Buffer.from(b64, 'base64');
}

async function imagePdf(jpeg) {
  const { PDFDocument } = await import('@cantoo/pdf-lib');
  const doc = await PDFDocument.create();
  const img = await doc.embedJpg(jpeg);
  const p = doc.addPage([595, 842]);
  p.drawImage(img, { x: 20, y: 500, width: 555, height: (555 * img.height) / img.width });
  return Buffer.from(await doc.save());
}

// Rows of the text register, from its parts in tehnic/texte.
function rows(root) {
  const dir = path.join(root, 'tehnic', 'texte');
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir)
    .filter((n) => n.endsWith('.txt'))
    .flatMap((n) => fs.readFileSync(path.join(dir, n), 'utf8').split('\n').filter(Boolean));
}

async function until(cond, what, ms = 120000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await cond();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

async function search(p, q) {
  await p.fill('[data-t=cauta]', q);
  await p.locator('[data-t=numar-gasite]').waitFor();
  return p.locator('[data-t=rezultat]');
}

before(async () => {
  ctx = await openBrowser();
  const blank = await ctx.newPage();
  docs.jpg = await scan(blank, SCAN, 'image/jpeg');
  docs.pdf = await imagePdf(await scan(blank, SCAN_PDF, 'image/jpeg'));
  await blank.close();
  docs.text = await textPdf(['Contract de închiriere', 'Chiria lunară se plătește în lei, până la data de 5.']);
  srv = await startServer('texte', async (root) => {
    fs.writeFileSync(path.join(root, 'masa', 'Scanare 0001.jpg'), docs.jpg);
    fs.writeFileSync(path.join(root, 'masa', 'Scanare 0002.pdf'), docs.pdf);
    fs.writeFileSync(path.join(root, 'masa', 'Contract.pdf'), docs.text);
    fs.mkdirSync(path.join(root, 'ACTE', '01 Casa'), { recursive: true });
    fs.mkdirSync(path.join(root, 'ACTE', '02 Sănătate'), { recursive: true });
  });
  page = await ctx.newPage();
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

test('reading runs in the background with its line, pauses, and goes on after the page is opened again', async () => {
  await page.goto(srv.url);
  const linie = page.locator('[data-t=citire]');
  await linie.filter({ hasText: /Se citește textul: \d din 3/ }).waitFor({ timeout: 60000 });
  await linie.getByRole('button', { name: 'Pauză' }).click();
  await linie.filter({ hasText: /Citirea textului e oprită: \d din 3/ }).waitFor({ timeout: 60000 });
  const citite = rows(srv.root).length;
  assert.ok(citite < 3, 'paused before the end');
  await page.waitForTimeout(1500);
  assert.equal(rows(srv.root).length, citite, 'nothing is read while paused');

  // A new page: what was read stays read, the pause stays, and the count
  // is of what is left.
  await page.reload();
  await linie.filter({ hasText: `Citirea textului e oprită: 0 din ${3 - citite}` }).waitFor({ timeout: 30000 });
  await linie.getByRole('button', { name: 'Continuă' }).click();
  await until(() => rows(srv.root).length === 3, 'all three texts');
  await linie.waitFor({ state: 'hidden', timeout: 30000 });
  const byKind = rows(srv.root).map((r) => r.split('\t')[1]).sort();
  assert.deepEqual(byKind, ['ocr', 'ocr', 'strat']);
});

test('a scan is found by a word typed without diacritics, with the words in context', async () => {
  const r = await search(page, 'sanatate');
  assert.equal(await r.count(), 1);
  assert.equal(await r.getAttribute('data-cale'), 'masa/Scanare 0001.jpg');
  const mark = await r.locator('mark').allInnerTexts();
  assert.ok(mark.some((m) => /^sănătate$/i.test(m)), `marked: ${mark}`);
  assert.match(await r.locator('[data-t=fragment]').innerText(), /starea de sănătate/i);
  // Two words, each somewhere in the text, in any case.
  assert.equal(await (await search(page, 'SCOALA brasov')).count(), 1);
  await shot(page, 'cautare-text');

  // Opening a result shows the document.
  await r.click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Scanare 0001.jpg' }).waitFor();
  const src = await page.locator('[data-t=prev-img]').getAttribute('src');
  assert.match(decodeURIComponent(src), /cale=masa\/Scanare 0001\.jpg/);
});

test('an image-only PDF is read by OCR and a PDF with a text layer by its layer', async () => {
  const rca = await search(page, 'inmatriculat');
  assert.equal(await rca.count(), 1);
  assert.equal(await rca.getAttribute('data-cale'), 'masa/Scanare 0002.pdf');
  // A car's number is found however it is typed.
  assert.equal(await (await search(page, 'B123ABC')).getAttribute('data-cale'), 'masa/Scanare 0002.pdf');
  const c = await search(page, 'inchiriere');
  assert.equal(await c.count(), 1);
  assert.equal(await c.getAttribute('data-cale'), 'masa/Contract.pdf');
  assert.ok((await c.locator('mark').allInnerTexts()).includes('închiriere'));
  assert.equal(await (await search(page, 'plateste lei')).count(), 1);
  assert.equal(await (await search(page, 'nimic asemanator')).count(), 0);
  await page.locator('[data-t=numar-gasite]', { hasText: 'Niciun act nu se potrivește.' }).waitFor();
});

test('the text follows a filing and a move, and a backup holds it', { skip: H.LINUX_STANDINS }, async () => {
  await page.fill('[data-t=cauta]', '');
  await page.click('[data-t=nav-masa]');
  await page.locator('[data-t=masa-completare]', { hasText: 'Scanare 0001.jpg' }).click();
  await page.locator('[data-t=folder][data-cod="02"] .nume').click();
  await page.locator('[data-t=pune-in-fiset]', { hasText: '02 Sănătate' }).click();
  const filed = 'ACTE/02 Sănătate/01 - Scanare 0001.jpg';
  await until(() => fs.existsSync(path.join(srv.root, ...filed.split('/'))), 'the filing');
  await until(async () => (await (await search(page, 'gradinita')).getAttribute('data-cale')) === filed, 'the filed path in the results');

  // The filed document is open in the panel: move it to the other folder.
  await page.fill('[data-t=cauta]', '');
  await page.locator('[data-t=titlu-act]', { hasText: 'Scanare 0001' }).waitFor();
  await page.locator('[data-t=folder][data-cod="01"] .nume').click();
  await page.locator('[data-t=muta]', { hasText: 'Mută în 01' }).click();
  const moved = 'ACTE/01 Casa/01 - Scanare 0001.jpg';
  await until(() => fs.existsSync(path.join(srv.root, ...moved.split('/'))), 'the move');
  await until(async () => (await (await search(page, 'adeverinta medicala')).getAttribute('data-cale')) === moved, 'the moved path in the results');
  assert.equal(rows(srv.root).length, 3, 'no document was read again');

  await page.fill('[data-t=cauta]', '');
  await page.click('[data-t=nav-salvare]');
  const disc = page.locator('[data-t=disc]', { hasText: 'STICK' });
  await disc.locator('input').check();
  await page.click('[data-t=salveaza-copie]');
  await page.locator('.stare.gata').waitFor({ timeout: 60000 });
  const unde = await page.locator('[data-t=unde]').innerText();
  const copied = rows(unde).join('\n');
  assert.match(copied, /starea de sănătate/);
  assert.match(copied, /Contract de închiriere/);
});

test('a document deleted or changed while its text is read is skipped, and reading goes on', async () => {
  const s = await startServer('sarite', (root) => {
    for (const n of ['unu', 'doi', 'trei']) fs.writeFileSync(path.join(root, 'masa', `${n}.txt`), `Textul actului ${n}`);
  });
  const p = await ctx.newPage();
  // Between the page's reading of a document and its saving of the text,
  // the first one read is deleted and the second is changed on disk.
  const salvate = [];
  const raspunsuri = [];
  await p.route('**/api/texte/salveaza?*', async (route) => {
    const cale = new URL(route.request().url()).searchParams.get('cale');
    const disc = path.join(s.root, ...cale.split('/'));
    if (salvate.length === 0) fs.rmSync(disc);
    else if (salvate.length === 1) fs.writeFileSync(disc, 'alt text, scris intre timp');
    salvate.push(cale);
    await route.continue();
  });
  p.on('response', async (r) => {
    if (r.url().includes('/api/texte/salveaza')) raspunsuri.push((await r.json()).eroare ?? 'ok');
  });
  try {
    await p.goto(s.url);
    await until(() => rows(s.root).length === 1, 'the third text');
    await p.locator('[data-t=citire]').waitFor({ state: 'hidden', timeout: 30000 });
    assert.equal(salvate.length, 3, `saved: ${salvate}`);
    await until(() => raspunsuri.length === 3, 'the three answers');
    assert.deepEqual(raspunsuri, ['act_lipsa', 'act_schimbat', 'ok']);
    const [, fel, text] = rows(s.root)[0].split('\t');
    assert.equal(fel, 'txt');
    assert.match(text, new RegExp(`Textul actului ${salvate[2].slice('masa/'.length, -'.txt'.length)}`));
  } finally {
    await p.close();
    await s.stop();
  }
});

test('without the engine folder the page says the text is missing and searches the cards', async () => {
  const s = await startServer(
    'fara-ocr',
    (root) => {
      fs.writeFileSync(path.join(root, 'masa', 'Scanare 0001.jpg'), docs.jpg);
    },
    {},
    { ocr: false },
  );
  const p = await ctx.newPage();
  try {
    await p.goto(s.url);
    await p.locator('[data-t=citire]', { hasText: 'lipsește folderul ocr de lângă olvi.exe' }).waitFor({ timeout: 30000 });
    const r = await search(p, 'scanare');
    assert.equal(await r.count(), 1, 'the desk document is found by its name');
    assert.match(await p.locator('[data-t=stare-text]').innerText(), /folderul ocr nu e lângă olvi\.exe/);
    assert.equal(await (await search(p, 'sanatate')).count(), 0);
    assert.equal(rows(s.root).length, 0);
  } finally {
    await p.close();
    await s.stop();
  }
});

// The page's search in its worker, on a page without workers, with a
// worker that fails as it starts and with one that stops later: cards and
// texts are found alike, and of two queries typed at once only the second
// one's results show.
test('search finds card and text words with its worker, without one, and when it fails to start or stops', async () => {
  const campuri = execFileSync(process.env.OLVI_WINE || serverBinary(), process.env.OLVI_WINE ? [serverBinary(), '--campuri'] : ['--campuri'])
    .toString('utf8').split('\n').filter(Boolean);
  const card = { den: 'Contract închiriere', obs: 'apartament din Brașov' };
  const s = await startServer('cautare-fara-worker', (root) => {
    const casa = path.join(root, 'ACTE', '01 Casa');
    fs.mkdirSync(casa, { recursive: true });
    fs.writeFileSync(path.join(casa, '01 - Contract.txt'), 'Chiria lunară se plătește până la data de cinci.');
    fs.writeFileSync(path.join(root, 'masa', 'nota.txt'), 'Factura gazului din luna ianuarie, de plătit la poștă.');
    // A long text with what a JSON reader must step over, so that the
    // stored texts arrive in many pieces.
    fs.writeFileSync(path.join(root, 'masa', 'lung.txt'), 'Acolada } {, ghilimele "a\\" și bara \\ '.repeat(8000) + 'cuvantfinal');
    fs.mkdirSync(path.join(root, 'tehnic'), { recursive: true });
    fs.writeFileSync(path.join(root, 'tehnic', 'date.txt'), ['C:01.01', ...campuri.map((c) => card[c] || '')].join('\t') + '\n');
  });
  const moduri = {
    worker: null,
    'fara Worker': () => {
      delete window.Worker;
    },
    'Worker care nu porneste': () => {
      const W = window.Worker;
      window.Worker = function () {
        return new W('data:text/javascript,throw new Error("nu pornesc")');
      };
    },
    // Stops at the first query, after it has answered others.
    'Worker care cade': () => {
      const W = window.Worker;
      window.Worker = class extends W {
        postMessage(m, t) {
          if (m?.op !== 'cauta' || window.__cazut) return super.postMessage(m, t);
          window.__cazut = true;
          this.terminate();
          setTimeout(() => this.onerror?.(new ErrorEvent('error', { message: 'oprit' })), 0);
        }
      };
    },
  };
  try {
    for (const [mod, init] of Object.entries(moduri)) {
      const p = await ctx.newPage();
      try {
        if (init) await p.addInitScript(init);
        await p.goto(s.url);
        await until(() => rows(s.root).length === 3, 'the three texts read', 60000);
        await until(async () => (await (await search(p, 'brasov inchiriere')).count()) === 1, `${mod}: a card's words`);
        assert.equal(await p.locator('[data-t=rezultat]').getAttribute('data-cale'), 'ACTE/01 Casa/01 - Contract.txt');
        // Read by this page or an earlier one, the text is found once loaded.
        await until(async () => (await (await search(p, 'chiria')).count()) === 1, `${mod}: a text word`);
        const t = await search(p, 'plat');
        assert.equal(await t.count(), 2, `${mod}: the start of a word of both texts`);
        assert.deepEqual((await t.locator('mark').allInnerTexts()).sort(), ['plătește', 'plătit'], mod);
        assert.equal(await (await search(p, 'cuvantfinal')).getAttribute('data-cale'), 'masa/lung.txt', `${mod}: the end of a long text`);
        const desk = await search(p, 'gazului');
        assert.equal(await desk.getAttribute('data-cale'), 'masa/nota.txt', `${mod}: a desk document's text`);
        assert.match(await desk.locator('[data-t=fragment]').innerText(), /Factura gazului/);
        // Two queries at once: the first one's answer is not drawn.
        await p.fill('[data-t=cauta]', '');
        await p.evaluate(() => {
          // Every result ever drawn from here on.
          const vazute = (window.__vazute = new Set());
          new MutationObserver(() => document.querySelectorAll('[data-t=rezultat]').forEach((r) => vazute.add(r.dataset.cale)))
            .observe(document.body, { childList: true, subtree: true });
          const el = document.querySelector('[data-t=cauta]');
          for (const q of ['chiria', 'ianuarie']) {
            el.value = q;
            el.dispatchEvent(new Event('input'));
          }
        });
        await p.locator('[data-t=numar-gasite]').waitFor();
        await p.waitForTimeout(300);
        assert.deepEqual(await p.locator('[data-t=rezultat]').evaluateAll((r) => r.map((x) => x.dataset.cale)), ['masa/nota.txt'], mod);
        assert.deepEqual(await p.evaluate(() => [...window.__vazute]), ['masa/nota.txt'], `${mod}: the first query's results never showed`);
      } finally {
        await p.close();
      }
    }
  } finally {
    await s.stop();
  }
});

test('olvi.exe under wine: a scan is read and found by a word', { skip: !process.env.OLVI_WIN_BIN && 'OLVI_WIN_BIN not set' }, async () => {
  const s = await startServer(
    'wine',
    (root) => {
      fs.writeFileSync(path.join(root, 'masa', 'Scanare 0001.jpg'), docs.jpg);
    },
    {},
    { wine: process.env.OLVI_WIN_BIN },
  );
  const p = await ctx.newPage();
  try {
    await p.goto(s.url);
    await until(() => rows(s.root).length === 1, 'the scan read through olvi.exe');
    const r = await search(p, 'gradinita');
    await until(async () => (await r.count()) === 1, 'the result');
    assert.equal(await r.getAttribute('data-cale'), 'masa/Scanare 0001.jpg');
    // Opened again, the page has the text from olvi.exe's stored texts.
    await p.reload();
    await until(async () => (await (await search(p, 'gradinita')).count()) === 1, 'the stored text after a reload');
  } finally {
    await p.close();
    await s.stop();
  }
});
