// The launch key in a real browser: the window's address gives the cookie
// and lands on the working page; a browser without it sees the page that
// says where the key is; another site cannot frame the page; a page whose
// key no longer holds says so in written Romanian.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { startServer, openBrowser, samplePdf, folderRow, treeDoc, expectMessage } from './harness.mjs';

let srv;
const FARA_CHEIE = 'Deschide OLVI din iconița lui';

before(async () => {
  srv = await startServer('cheie', async (root) => {
    const casa = path.join(root, 'ACTE', '01 Casa');
    fs.mkdirSync(casa, { recursive: true });
    fs.writeFileSync(path.join(casa, '01 - Contract.pdf'), await samplePdf('Contract'));
  });
});

after(async () => {
  await srv?.stop();
});

test("the window's address sets the strict cookie and ends on the working page", async () => {
  const ctx = await openBrowser();
  try {
    const page = await ctx.newPage();
    const answers = [];
    page.on('response', (r) => answers.push([r.url(), r.status()]));
    await page.goto(srv.url);
    assert.equal(page.url(), `${srv.base}/`, 'the key is no longer in the address');
    assert.deepEqual(answers.slice(0, 2), [[srv.url, 303], [`${srv.base}/`, 200]]);
    const cookies = await ctx.cookies(srv.base);
    assert.deepEqual(
      cookies.map((c) => [c.name, c.value, c.httpOnly, c.sameSite, c.path]),
      [['olvi', srv.key, true, 'Strict', '/']],
    );
    assert.equal(await page.evaluate(() => document.cookie), '', 'the page script cannot read it');
    // The page works: the tree, a document's preview frame, a reload.
    await folderRow(page, '01').locator('.sageata').click();
    await treeDoc(page, 'Contract').click();
    const frame = page.locator('iframe[data-t=prev-pdf]');
    await frame.waitFor();
    const src = await frame.getAttribute('src');
    const pdf = await page.evaluate(async (u) => (await fetch(u)).status, src);
    assert.equal(pdf, 200, 'the page’s own request for the file carries the cookie');
    await page.reload();
    await folderRow(page, '01').waitFor();
  } finally {
    await ctx.close();
  }
});

test('without the key, or with a wrong one, the browser gets the page that says where the key is', async () => {
  const ctx = await openBrowser();
  try {
    const page = await ctx.newPage();
    for (const u of [`${srv.base}/`, `${srv.base}/?cheie=${'0'.repeat(64)}`, `${srv.base}/olvi.html`]) {
      const r = await page.goto(u);
      assert.equal(r.status(), 403, u);
      await page.getByRole('heading', { name: FARA_CHEIE }).waitFor();
      assert.match(await page.locator('body').innerText(), /fereastra de consolă a OLVI/);
    }
    assert.deepEqual(await ctx.cookies(srv.base), []);
    const api = await page.evaluate(async () => {
      const r = await fetch('/api/masa');
      return [r.status, await r.json()];
    });
    assert.deepEqual(api, [
      403,
      { ok: false, motiv: 'cheia de pornire lipseste sau nu e buna: deschide OLVI din iconita lui', eroare: 'fara_cheie' },
    ]);
  } finally {
    await ctx.close();
  }
});

test('another site cannot show the page in a frame, with the cookie or without', async () => {
  // A page of another origin (another port) that frames OLVI.
  const other = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(`<!DOCTYPE html><iframe id="f" src="${srv.base}/" width="800" height="600"></iframe>`);
  });
  await new Promise((ok) => other.listen(0, '127.0.0.1', ok));
  const ctx = await openBrowser();
  try {
    const page = await ctx.newPage();
    await page.goto(srv.url);
    await folderRow(page, '01').waitFor();
    await page.goto(`http://localhost:${other.address().port}/`);
    const f = page.frames().find((x) => x !== page.mainFrame());
    await page.waitForTimeout(500);
    assert.ok(f, 'the frame exists');
    const shown = await f.evaluate(() => document.body?.innerText || '').catch(() => '');
    assert.doesNotMatch(shown, /OLVI/);
    assert.equal(await f.locator('[data-t=folder]').count().catch(() => 0), 0);
  } finally {
    await ctx.close();
    other.close();
  }
});

test('a page whose key no longer holds says so in written Romanian', async () => {
  const ctx = await openBrowser();
  try {
    const page = await ctx.newPage();
    await page.goto(srv.url);
    await folderRow(page, '01').waitFor();
    // Another start's cookie replaces this one (cookies do not tell ports
    // apart): the open page's next request is refused.
    await ctx.addCookies([{ name: 'olvi', value: 'alta', url: srv.base }]);
    await page.click('[data-t=nav-parametri]');
    await page.click('[data-t=salveaza-parametri]');
    await expectMessage(page, 'cheia de pornire lipsește sau nu e bună: deschide OLVI din iconița lui');
  } finally {
    await ctx.close();
  }
});
