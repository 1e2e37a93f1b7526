// The page at every width a household uses, from half a 1366 screen (683
// px, beside Explorer) up to 1920: nothing off-screen, no sideways scroll,
// the document panel reachable; ticking moves nothing; codes line up; a
// view change closes a panel that covers the centre; names in the tree
// get the width first, and the tree's width can be dragged and is kept.
// Screenshots at 683, 1366 and 1920 px.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, shot, samplePdf } from './harness.mjs';

let srv, ctx, page;

before(async () => {
  srv = await startServer('latime', async (root) => {
    const an = path.join(root, 'ACTE', '01 Casa', '01 Facturi', '2024');
    fs.mkdirSync(an, { recursive: true });
    fs.writeFileSync(path.join(an, '01 - Factură gaz ianuarie.pdf'), await samplePdf('Gaz'));
    fs.writeFileSync(path.join(an, '02 - Factură curent ianuarie.pdf'), await samplePdf('Curent'));
    const masina = path.join(root, 'ACTE', '02 Mașina');
    fs.mkdirSync(masina, { recursive: true });
    fs.writeFileSync(path.join(masina, '01 - Talon.pdf'), await samplePdf('Talon'));
    fs.writeFileSync(path.join(root, 'masa', 'Contract de închiriere apartament Str. Lungă nr. 10.pdf'), await samplePdf('Contract'));
    // A family's cabinet: long names four levels down, year folders.
    const adanc = path.join(root, 'ACTE', '03 Documente personale și de familie', '01 Acte de identitate și stare civilă', '02 Certificate ale copiilor');
    for (const an of ['2023', '2024']) {
      fs.mkdirSync(path.join(adanc, an), { recursive: true });
      fs.writeFileSync(path.join(adanc, an, '01 - Certificat de naștere Maria Ioana Popescu.pdf'), await samplePdf(`Certificat ${an}`));
    }
  });
  ({ ctx, page } = await H.openPage(srv));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

// Every box of `sel` lies within the window across and is not covered.
async function allInView(sel, width) {
  const boxes = await page.locator(sel).evaluateAll((els) =>
    els.filter((e) => e.offsetParent !== null).map((e) => {
      const r = e.getBoundingClientRect();
      const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { text: e.textContent.trim(), left: r.left, right: r.right, free: !!top && (top === e || e.contains(top)) };
    }),
  );
  assert.ok(boxes.length, `nothing matches ${sel}`);
  for (const b of boxes) {
    assert.ok(b.left >= 0 && b.right <= width + 0.5, `${b.text} at ${b.left}..${b.right} is outside ${width} px`);
    assert.ok(b.free, `${b.text} is covered`);
  }
}

test('at 600 to 1920 px the top bar and the open document fit the window', async () => {
  for (const width of [600, 683, 800, 1366, 1920]) {
    await page.setViewportSize({ width, height: width === 1920 ? 1080 : 768 });
    await page.getByRole('button', { name: 'Masa' }).click();
    const row = page.locator('[data-t=masa-completare]', { hasText: 'Contract de închiriere' });
    await row.click();
    await page.locator('[data-t=titlu-act]', { hasText: 'Contract de închiriere' }).waitFor();
    await page.waitForSelector('[data-t=fisa] #camp-den');
    const over = await page.evaluate(() => [document.documentElement.scrollWidth, document.body.scrollWidth, innerWidth]);
    assert.ok(over[0] <= over[2] && over[1] <= over[2], `${width} px: the page scrolls sideways (${over})`);
    await allInView('header button', width);
    await allInView('.panou .sus button', width);
    // The tree stays usable beside the panel, to choose a target.
    await allInView('[data-t=folder] .nume', width);
    await H.folderRow(page, '02').click();
    await page.locator('[data-t=pune-in-fiset]', { hasText: '02 Mașina' }).waitFor();
    const [panel, field] = [await page.locator('.panou').boundingBox(), await page.locator('#camp-den').boundingBox()];
    assert.ok(panel.x >= 0 && panel.x + panel.width <= width + 0.5, `${width} px: the panel is off-screen`);
    assert.ok(field.x + field.width <= width + 0.5, `${width} px: the card's first field is cut`);
    if ([683, 1366, 1920].includes(width)) await shot(page, `act-${width}`);
    await page.click('[data-t=inchide-act]');
    await page.locator('.panou').waitFor({ state: 'hidden' });
    if ([683, 1366, 1920].includes(width)) await shot(page, `masa-${width}`);
  }
  await page.setViewportSize({ width: 1500, height: 900 });
});

test('ticking a document moves no row; the codes form one column', async () => {
  await page.click('text=Deschide tot');
  const gaz = H.treeDoc(page, 'Factură gaz');
  await gaz.waitFor();
  const rows = page.locator('[data-t=folder], [data-t=act-arbore]');
  const tops = () => rows.evaluateAll((els) => els.map((e) => Math.round(e.getBoundingClientRect().top)));
  const before = await tops();
  await gaz.locator('input[type=checkbox]').check();
  await page.locator('[data-t=bara-bifate]', { hasText: '1 act bifat' }).waitFor();
  assert.deepEqual(await tops(), before, 'the bar took room from the tree');
  await H.treeDoc(page, 'Factură curent').locator('input[type=checkbox]').check();
  await page.locator('[data-t=bara-bifate]', { hasText: '2 acte bifate' }).waitFor();
  assert.deepEqual(await tops(), before);
  await page.click('[data-t=debifeaza]');
  assert.deepEqual(await tops(), before);

  // "01", "01.01.2024" and "01.01.2024.01" start and end at the same x.
  const cods = await page.locator('.arbore .cod').evaluateAll((els) => els.map((e) => [e.textContent, Math.round(e.getBoundingClientRect().left), Math.round(e.getBoundingClientRect().width)]));
  assert.ok(cods.some(([c]) => c === '01.01.2024.01'), JSON.stringify(cods));
  assert.equal(new Set(cods.map(([, x, w]) => `${x}/${w}`)).size, 1, JSON.stringify(cods));
  await shot(page, 'arbore-deschis');
});

test('at 683 px a view change closes the panel that covers the centre; beside it, the panel stays', async () => {
  for (const [width, closes] of [[683, true], [1366, false]]) {
    await page.setViewportSize({ width, height: 768 });
    for (const view of ['Coș', 'Termene', 'Masa']) {
      await page.getByRole('button', { name: 'Masa' }).click();
      await page.locator('[data-t=masa-completare]', { hasText: 'Contract de închiriere' }).click();
      await page.locator('[data-t=titlu-act]', { hasText: 'Contract de închiriere' }).waitFor();
      await page.getByRole('button', { name: view, exact: true }).click();
      await page.locator(`header button.activ`, { hasText: view }).waitFor();
      await page.locator('.panou').waitFor({ state: closes ? 'hidden' : 'visible' });
      if (closes) {
        // What lights up in the menu is what the centre shows, uncovered.
        const box = await page.locator('.centru').boundingBox();
        const top = await page.evaluate(([x, y]) => !!document.elementFromPoint(x, y)?.closest('.centru'), [box.x + box.width / 2, box.y + 40]);
        assert.ok(top, `${width} px, ${view}: the centre is covered`);
      }
    }
    await page.keyboard.press('Escape');
  }
  await page.setViewportSize({ width: 1500, height: 900 });
});

// The tree's names, codes and rows after "Deschide tot".
async function treeBoxes() {
  await page.getByRole('button', { name: 'Deschide tot' }).click();
  await H.treeDoc(page, 'Certificat de naștere').first().waitFor();
  return page.locator('[data-t=folder], [data-t=act-arbore]').evaluateAll((els) => els.map((e) => {
    const n = e.querySelector('.nume');
    const a = e.querySelector('.arata');
    const r = e.getBoundingClientRect();
    return {
      name: n.textContent, width: n.clientWidth, full: n.scrollWidth,
      arrowInside: !a || a.getBoundingClientRect().right <= r.right + 0.5,
    };
  }));
}

test('after "Deschide tot" names get the width first and the "›" stays in its row, at 683, 1366 and 1920 px', async () => {
  for (const [width, height] of [[683, 768], [1366, 768], [1920, 1080]]) {
    await page.setViewportSize({ width, height });
    await page.evaluate(() => localStorage.removeItem('olvi.latimeArbore'));
    await page.reload();
    await H.folderRow(page, '01').waitFor();
    const rows = await treeBoxes();
    assert.ok(rows.length >= 14, JSON.stringify(rows));
    for (const r of rows) {
      assert.ok(r.arrowInside, `${width} px: the "›" of ${r.name} is past the row's edge`);
      // Half a screen: a name always shows several letters. Wider: a name
      // is whole, or has far more than 145 px.
      if (width === 683) assert.ok(r.width >= 48, `${width} px: ${r.name} has ${r.width} px`);
      else assert.ok(r.full <= r.width || r.width >= 180, `${width} px: ${r.name} is cut at ${r.width} px`);
    }
    await shot(page, `arbore-tot-${width}`);
  }
});

test('the tree column can be dragged wider or narrower, and keeps its width', async () => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.reload();
  await H.folderRow(page, '01').waitFor();
  const width = async () => (await page.locator('.stanga').boundingBox()).width;
  const before = await width();
  const d = await page.locator('[data-t=despartitor]').boundingBox();
  await page.mouse.move(d.x + d.width / 2, d.y + 200);
  await page.mouse.down();
  await page.mouse.move(d.x + d.width / 2 + 150, d.y + 200, { steps: 5 });
  await page.mouse.up();
  const wider = await width();
  assert.ok(Math.abs(wider - (before + 150)) <= 2, `${before} -> ${wider}`);
  await page.reload();
  await H.folderRow(page, '01').waitFor();
  assert.ok(Math.abs((await width()) - wider) <= 2, 'the width was not kept');
  // The panel that lies over the centre begins where the tree ends.
  await page.setViewportSize({ width: 1000, height: 768 });
  await page.locator('[data-t=masa-completare]', { hasText: 'Contract de închiriere' }).click();
  const [tree, panel] = [await page.locator('.stanga').boundingBox(), await page.locator('.panou').boundingBox()];
  assert.ok(Math.abs(panel.x - (tree.x + tree.width)) <= 2, `${tree.x + tree.width} / ${panel.x}`);
  await page.keyboard.press('Escape');
  await page.evaluate(() => localStorage.removeItem('olvi.latimeArbore'));
  await page.setViewportSize({ width: 1500, height: 900 });
  await page.reload();
  await H.folderRow(page, '01').waitFor();
});
