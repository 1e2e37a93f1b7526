// The first load draws the top of the tree before the whole tree has come:
// held back here, while the user opens a folder, ticks a document, picks a
// target, opens a card and scrolls. When the whole tree comes, all of that
// stays; until then what needs every document (the search, "Deschide
// tot") says it is loading, never "none"; "Termene" and the desk's warning
// come from the short list of deadlines.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, samplePdf, inDays, folderRow, treeDoc } from './harness.mjs';

let srv, ctx;

before(async () => {
  srv = await startServer('incarcare', async (root) => {
    const casa = path.join(root, 'ACTE', '01 Casa');
    fs.mkdirSync(path.join(casa, '01 Facturi'), { recursive: true });
    fs.writeFileSync(path.join(casa, '01 - Contract.pdf'), await samplePdf('Contract'));
    fs.writeFileSync(path.join(casa, '02 - Cadastru.pdf'), await samplePdf('Cadastru'));
    fs.writeFileSync(path.join(casa, '01 Facturi', '01 - Gaz.pdf'), await samplePdf('Gaz'));
    fs.mkdirSync(path.join(root, 'ACTE', '02 Bani'));
    // Enough folders for the tree to scroll.
    for (let i = 3; i <= 60; i++) fs.mkdirSync(path.join(root, 'ACTE', `${String(i).padStart(2, '0')} Dosar ${i}`));
    fs.writeFileSync(path.join(root, 'ACTE', '03 Dosar 3', '01 - Plecat.pdf'), await samplePdf('Plecat'));
    fs.writeFileSync(path.join(root, 'masa', 'Scan.pdf'), await samplePdf('Scan'));
  });
  await H.saveCard(srv, 'ACTE/01 Casa/01 - Contract.pdf', { den: 'Contract chirie', tip: 'contract', exp: inDays(10) });
  ctx = await H.openBrowser();
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

// A page whose whole-tree answer waits until `lasa()`; every other
// request, the top's and an opened folder's included, goes through.
async function cuArboreOprit() {
  const page = await ctx.newPage();
  let lasa;
  const oprit = new Promise((r) => (lasa = r));
  let cerut = 0;
  await page.route(
    (u) => u.pathname === '/api/structura' && u.searchParams.get('acte') === '2' && !u.searchParams.has('folder'),
    async (route) => {
      cerut++;
      await oprit;
      await route.continue();
    },
  );
  await page.goto(srv.url);
  await folderRow(page, '01').waitFor();
  return { page, lasa, cerut: () => cerut };
}

const numar = (page, cod) => folderRow(page, cod).locator('.numar-acte');

test('before the whole tree: the top, an opened folder and the deadlines are drawn, and what needs everything waits', async () => {
  const { page, lasa, cerut } = await cuArboreOprit();
  try {
    assert.equal(cerut(), 1, 'the whole tree is asked for in the background');
    assert.equal(await numar(page, '01').innerText(), '…', 'the count is not known yet');
    assert.equal(await folderRow(page, '01').getAttribute('aria-expanded'), 'false', 'a folder with content unfolds');
    assert.equal(await folderRow(page, '02').getAttribute('aria-expanded'), null, 'an empty one does not');
    // The desk is drawn, and its warning from the short list of deadlines.
    await page.locator('[data-t=lista-completare]').waitFor();
    await page.locator('[data-t=termene-apropiate] [data-t=termen]', { hasText: 'Contract chirie' }).waitFor();
    assert.equal(await page.locator('[data-t=termene-se-incarca], [data-t=bun-venit]').count(), 0);
    // "Termene" too.
    await page.click('[data-t=nav-termene]');
    await page.locator('.centru [data-t=termen]', { hasText: 'Contract chirie' }).waitFor();
    assert.doesNotMatch(await page.locator('.centru').innerText(), /Nimic în perioada aleasă/);
    // The search says it is loading, not that nothing matches.
    await page.fill('[data-t=cauta]', 'chirie');
    await page.locator('[data-t=cautare-se-incarca]').waitFor();
    assert.equal(await page.locator('[data-t=numar-gasite]').count(), 0);
    await page.fill('[data-t=cauta]', '');

    // A folder opened now is asked for on its own and drawn with its cards.
    await folderRow(page, '01').locator('.sageata').click();
    await treeDoc(page, 'Contract chirie').waitFor();
    await folderRow(page, '01.01').waitFor();
    assert.match(await treeDoc(page, 'Contract chirie').innerText(), /10 zile/, 'its card came with it');
    assert.equal(await treeDoc(page, 'Cadastru').count(), 1);
    // Ticked, a target chosen, the card opened and edited, the tree scrolled.
    await treeDoc(page, 'Cadastru').locator('input[type=checkbox]').check();
    await page.locator('[data-t=bara-bifate]', { hasText: '1 act bifat' }).waitFor();
    await folderRow(page, '02').locator('.nume').click();
    await page.locator('[data-t=folder-ales]', { hasText: '02 Bani' }).waitFor();
    await treeDoc(page, 'Contract chirie').locator('.nume').click();
    const den = page.locator('[data-t=fisa] #camp-den');
    await den.waitFor();
    assert.equal(await den.inputValue(), 'Contract chirie');
    await den.fill('Contract chirie nou');
    const arbore = page.locator('[data-t=arbore]');
    await arbore.evaluate((e) => (e.scrollTop = 300));
    const sus = await arbore.evaluate((e) => e.scrollTop);
    assert.ok(sus > 0, 'the tree scrolls');
    assert.equal(cerut(), 1, 'the whole tree is asked for once');

    // The whole tree comes: the counts are known, and nothing the user did is lost.
    lasa();
    await page.locator(`[data-t=folder][data-cod="01"] .numar-acte:text-is("3")`).waitFor();
    assert.equal(await arbore.evaluate((e) => e.scrollTop), sus, 'the scroll stays');
    assert.equal(await folderRow(page, '01').getAttribute('aria-expanded'), 'true');
    assert.equal(await treeDoc(page, 'Cadastru').locator('input[type=checkbox]').isChecked(), true);
    await page.locator('[data-t=bara-bifate]', { hasText: '1 act bifat' }).waitFor();
    await page.locator('[data-t=folder-ales]', { hasText: '02 Bani' }).waitFor();
    assert.equal(await den.inputValue(), 'Contract chirie nou', 'the card being edited stays');
    assert.equal(await numar(page, '01.01').innerText(), '1');
    // What needs every document now answers.
    await page.locator('.centru [data-t=termen]', { hasText: 'Contract chirie' }).waitFor();
    await page.fill('[data-t=cauta]', 'chirie');
    await page.locator('[data-t=rezultat]', { hasText: 'Contract chirie' }).waitFor();
    await page.fill('[data-t=cauta]', '');
  } finally {
    lasa();
    await page.close();
  }
});

test('"Deschide tot" before the whole tree opens everything when it comes; "Strânge tot" meanwhile cancels it', async () => {
  for (const strange of [false, true]) {
    const { page, lasa } = await cuArboreOprit();
    try {
      await page.getByRole('button', { name: 'Deschide tot' }).click();
      await H.expectMessage(page, 'se deschide tot când a venit');
      if (strange) await page.getByRole('button', { name: 'Strânge tot' }).click();
      lasa();
      await page.locator(`[data-t=folder][data-cod="01"] .numar-acte:text-is("3")`).waitFor();
      if (strange) {
        assert.equal(await folderRow(page, '01').getAttribute('aria-expanded'), 'false');
      } else {
        await treeDoc(page, 'Gaz').waitFor();
        assert.equal(await folderRow(page, '01.01').getAttribute('aria-expanded'), 'true');
      }
    } finally {
      lasa();
      await page.close();
    }
  }
});

test('a folder gone from the disk before it is opened is refused once and folded again', async () => {
  const { page, lasa } = await cuArboreOprit();
  try {
    fs.rmSync(path.join(srv.root, 'ACTE', '03 Dosar 3'), { recursive: true });
    await folderRow(page, '03').locator('.sageata').click();
    await H.expectMessage(page, 'Folderul 03 nu se poate citi');
    await page.locator('[data-t=folder][data-cod="03"][aria-expanded=false]').waitFor();
    assert.equal(await page.locator('[data-t=se-incarca]').count(), 0);
    assert.equal(await page.locator('.mesaj', { hasText: 'Folderul 03' }).count(), 1, 'asked once');
    lasa();
    await page.locator(`[data-t=folder][data-cod="01"] .numar-acte:text-is("3")`).waitFor();
    assert.equal(await folderRow(page, '03').count(), 0);
  } finally {
    lasa();
    await page.close();
  }
});

test('olvi.exe under wine: a folder with Romanian letters opened before the whole tree, then the whole tree', { skip: !process.env.OLVI_WIN_BIN && 'OLVI_WIN_BIN not set' }, async () => {
  const s = await startServer(
    'incarcare-wine',
    async (root) => {
      const d = path.join(root, 'ACTE', '01 Bancă și credite', '01 Țepeș');
      fs.mkdirSync(d, { recursive: true });
      fs.writeFileSync(path.join(root, 'ACTE', '01 Bancă și credite', '01 - Extras.pdf'), await samplePdf('Extras'));
      fs.writeFileSync(path.join(d, '01 - Chitanță.pdf'), await samplePdf('Chitanta'));
    },
    {},
    { wine: process.env.OLVI_WIN_BIN },
  );
  const page = await ctx.newPage();
  let lasa;
  const oprit = new Promise((r) => (lasa = r));
  try {
    await page.route(
      (u) => u.pathname === '/api/structura' && u.searchParams.get('acte') === '2' && !u.searchParams.has('folder'),
      async (route) => {
        await oprit;
        await route.continue();
      },
    );
    await page.goto(s.url);
    await H.unfold(page, '01');
    await treeDoc(page, 'Extras').waitFor();
    await H.unfold(page, '01.01');
    await treeDoc(page, 'Chitanță').locator('input[type=checkbox]').check();
    lasa();
    await page.locator(`[data-t=folder][data-cod="01"] .numar-acte:text-is("2")`).waitFor();
    assert.equal(await treeDoc(page, 'Chitanță').locator('input[type=checkbox]').isChecked(), true);
  } finally {
    lasa();
    await page.close();
    await s.stop();
  }
});
