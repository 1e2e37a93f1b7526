// Dates that never change meaning, in an English browser: the card's date
// fields show ZZ.LL.AAAA, take the forms people type, store YYYY-MM-DD,
// refuse anything else visibly (the card is not saved), keep an old text
// that is no date, and offer a calendar that works with the keyboard.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, openBrowser, samplePdf } from './harness.mjs';

let srv, ctx, page;
const CALE = 'masa/Certificat.pdf';
const card = async () => (await H.api(srv, '/api/fisa', { cale: CALE })).date;

before(async () => {
  srv = await startServer('date', async (root) => {
    fs.writeFileSync(path.join(root, 'masa', 'Certificat.pdf'), await samplePdf('Certificat'));
  });
  await H.saveCard(srv, CALE, { den: 'Certificat energetic', tip: 'act cu termen', data: '2024-03-05', exp: 'martie 2030' });
  ctx = await openBrowser({ locale: 'en-US' });
  page = await ctx.newPage();
  await page.goto(srv.url);
  await page.locator('[data-t=masa-noi]', { hasText: 'Certificat energetic' }).click();
  await page.waitForSelector('[data-t=fisa] #camp-data');
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

async function saveAndWait() {
  await H.clearMessages(page);
  await page.click('[data-t=salveaza-fisa]');
  await page.locator('.mesaj').first().waitFor();
}

test('stored dates show as ZZ.LL.AAAA; an old text that is no date is kept as it is', async () => {
  assert.equal(await page.inputValue('#camp-data'), '05.03.2024');
  assert.equal(await page.inputValue('#camp-exp'), 'martie 2030');
  assert.match(await page.locator('#camp-exp-eroare').innerText(), /nu e o dată; se păstrează/);
  await page.fill('#camp-den', 'Certificat energetic bloc');
  await saveAndWait();
  await H.expectMessage(page, 'Fișa s-a salvat.');
  assert.equal((await card()).exp, 'martie 2030');
});

test('every accepted form is stored as the same day', async () => {
  const cases = [
    ['15.01.2027', '2027-01-15'],
    ['15/01/2027', '2027-01-15'],
    ['15-01-2027', '2027-01-15'],
    ['2027-01-15', '2027-01-15'],
    ['15012027', '2027-01-15'],
    ['10.01.2027', '2027-01-10'],
    ['31122026', '2026-12-31'],
    ['5.3.2024', '2024-03-05'],
  ];
  for (const [typed, stored] of cases) {
    await page.fill('#camp-data', typed);
    await page.locator('#camp-data').blur();
    assert.equal(await page.inputValue('#camp-data'), stored.split('-').reverse().join('.'), typed);
    await saveAndWait();
    await H.expectMessage(page, 'Fișa s-a salvat.');
    assert.equal((await card()).data, stored, typed);
  }
});

test('a text that is no date is refused on the field and the card is not saved', async () => {
  for (const typed of ['31.02.2027', '13/13/2027', '15.01.27', '2027/01/15', '15.01-2027', '1501202', '31.12.22026', 'mâine']) {
    await page.fill('#camp-data', typed);
    await page.locator('#camp-data').blur();
    assert.equal(await page.getAttribute('#camp-data', 'aria-invalid'), 'true', typed);
    assert.match(await page.locator('#camp-data-eroare').innerText(), /nu e o dată: scrie ZZ\.LL\.AAAA/, typed);
    await saveAndWait();
    await H.expectMessage(page, 'Fișa nu s-a salvat.');
    assert.equal((await card()).data, '2024-03-05', typed);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'camp-data', 'the focus goes to the refused field');
  }
  // Mended, the mark goes away as soon as it is a date.
  await page.fill('#camp-data', '01.02.2027');
  assert.equal(await page.getAttribute('#camp-data', 'aria-invalid'), 'false');
  await saveAndWait();
  assert.equal((await card()).data, '2027-02-01');
});

test('the calendar picks a day with the mouse and with the keyboard', async () => {
  const camp = page.locator('.camp[data-camp=data]');
  await camp.getByRole('button', { name: 'Alege din calendar' }).click();
  const cal = page.locator('[data-t=calendar]');
  await cal.waitFor();
  assert.match(await cal.innerText(), /februarie 2027/);
  assert.match(await cal.innerText(), /Lu\s+Ma\s+Mi\s+Jo\s+Vi\s+Sâ\s+Du/);
  // The chosen day has the focus: right, down, Enter.
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await cal.waitFor({ state: 'detached' });
  assert.equal(await page.inputValue('#camp-data'), '09.02.2027');
  await camp.getByRole('button', { name: 'Alege din calendar' }).click();
  await cal.getByRole('button', { name: 'Luna următoare' }).click();
  await cal.getByRole('button', { name: '28 martie 2027' }).click();
  assert.equal(await page.inputValue('#camp-data'), '28.03.2027');
  await camp.getByRole('button', { name: 'Alege din calendar' }).click();
  await page.keyboard.press('Escape');
  await cal.waitFor({ state: 'detached' });
  assert.equal(await page.locator('.panou').isVisible(), true, 'Escape closed the calendar only');
  await saveAndWait();
  assert.equal((await card()).data, '2027-03-28');
});
