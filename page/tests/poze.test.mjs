// Phone photos and scans: a JPEG stored sideways with an EXIF orientation
// previews upright, is joined in the tray as an upright page (its own bytes
// kept, the page checked against the preview pixel by pixel) and is read
// upright; a HEIC photo (made from a JPEG with heif-enc) and a three-page
// TIFF are shown, joined (every page) and read; a WebP goes into the PDF as
// JPEG, not as a PNG several times its size.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { startServer, openBrowser, tmpdir, qpdf, waitFor, shot } from './harness.mjs';

let ctx, page, srv;
const f = {};

// Upright: a portrait page with coloured corners (red, green / blue,
// yellow) and dark lines of text between them.
const SUS = ['CONTRACT DE ÎNCHIRIERE', 'Strada Florilor nr. 7'];
const COLTURI = [
  [0.25, 0.1, [220, 30, 30]],
  [0.75, 0.1, [30, 170, 30]],
  [0.25, 0.9, [30, 30, 220]],
  [0.75, 0.9, [230, 210, 20]],
];

// Draws a page in the browser: `lines` of text, optionally the corners,
// turned `rot` quarter turns anticlockwise before encoding as `type`.
async function draw(p, { w, h, lines, colturi = false, rot = 0, type = 'image/jpeg', pixels = false }) {
  return p.evaluate(
    ({ w, h, lines, colturi, COLTURI, rot, type, pixels }) => {
      const up = document.createElement('canvas');
      up.width = w;
      up.height = h;
      const g = up.getContext('2d');
      g.fillStyle = '#fff';
      g.fillRect(0, 0, w, h);
      if (colturi) {
        for (const [x, y, c] of COLTURI) {
          g.fillStyle = `rgb(${c.join(',')})`;
          g.fillRect(x < 0.5 ? 0 : w / 2, y < 0.5 ? 0 : h * 0.8, w / 2, h * 0.2);
        }
      }
      g.fillStyle = '#111';
      g.font = `${Math.round(w / 18)}px "DejaVu Sans", sans-serif`;
      lines.forEach((l, i) => g.fillText(l, w * 0.06, h * 0.35 + i * (w / 10)));
      let c = up;
      if (rot) {
        c = document.createElement('canvas');
        c.width = h;
        c.height = w;
        const k = c.getContext('2d');
        // A quarter turn anticlockwise: orientation 6 turns it back.
        k.translate(0, w);
        k.rotate(-Math.PI / 2);
        k.drawImage(up, 0, 0);
      }
      if (pixels) {
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const rgb = new Uint8Array((d.length / 4) * 3);
        for (let i = 0, j = 0; i < d.length; i += 4, j += 3) rgb.set([d[i], d[i + 1], d[i + 2]], j);
        let s = '';
        for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
        return { w: c.width, h: c.height, b64: btoa(s) };
      }
      return c.toDataURL(type, 0.92).split(',')[1];
    },
    { w, h, lines, colturi, COLTURI, rot, type, pixels },
  );
}

// An APP1 segment with orientation `o`, put after the JPEG's SOI.
function withOrientation(jpeg, o) {
  const tiff = Buffer.alloc(26);
  tiff.write('MM', 0, 'latin1');
  tiff.writeUInt16BE(42, 2);
  tiff.writeUInt32BE(8, 4);
  tiff.writeUInt16BE(1, 8);
  tiff.writeUInt16BE(0x0112, 10);
  tiff.writeUInt16BE(3, 12);
  tiff.writeUInt32BE(1, 14);
  tiff.writeUInt16BE(o, 18);
  tiff.writeUInt32BE(0, 22);
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const head = Buffer.from([0xff, 0xe1, 0, 0]);
  head.writeUInt16BE(body.length + 2, 2);
  return Buffer.concat([jpeg.subarray(0, 2), head, body, jpeg.subarray(2)]);
}

// An uncompressed RGB TIFF of several pages.
function tiffFile(pages) {
  const parts = [];
  let off = 8;
  const head = Buffer.alloc(8);
  head.write('II', 0, 'latin1');
  head.writeUInt16LE(42, 2);
  head.writeUInt32LE(8, 4);
  parts.push(head);
  pages.forEach((pg, i) => {
    const n = 10;
    const ifdLen = 2 + n * 12 + 4;
    const bpsOff = off + ifdLen;
    const dataOff = bpsOff + 6;
    const ifd = Buffer.alloc(ifdLen + 6);
    ifd.writeUInt16LE(n, 0);
    const tags = [
      [256, 4, 1, pg.w], [257, 4, 1, pg.h], [258, 3, 3, bpsOff], [259, 3, 1, 1], [262, 3, 1, 2],
      [273, 4, 1, dataOff], [277, 3, 1, 3], [278, 4, 1, pg.h], [279, 4, 1, pg.rgb.length], [284, 3, 1, 1],
    ];
    tags.forEach(([t, type, count, v], k) => {
      const e = 2 + k * 12;
      ifd.writeUInt16LE(t, e);
      ifd.writeUInt16LE(type, e + 2);
      ifd.writeUInt32LE(count, e + 4);
      if (type === 3 && count === 1) ifd.writeUInt16LE(v, e + 8);
      else ifd.writeUInt32LE(v, e + 8);
    });
    const next = i + 1 < pages.length ? dataOff + pg.rgb.length + (pg.rgb.length % 2) : 0;
    ifd.writeUInt32LE(next, 2 + n * 12);
    for (let k = 0; k < 3; k++) ifd.writeUInt16LE(8, ifdLen + k * 2);
    parts.push(ifd, pg.rgb);
    if (pg.rgb.length % 2) parts.push(Buffer.alloc(1));
    off = next;
  });
  return Buffer.concat(parts);
}

const TIFF_PAGINI = [['PRIMA PAGINĂ', 'Factură apă'], ['A DOUA PAGINĂ', 'Consum lunar'], ['ULTIMA PAGINĂ', 'Ștampila băncii']];
const HEIC = ['REȚETĂ MEDICALĂ', 'Farmacia Centrală'];

before(async () => {
  ctx = await openBrowser({ viewport: { width: 1366, height: 900 } });
  const p = await ctx.newPage();
  const sideways = Buffer.from(await draw(p, { w: 900, h: 1200, lines: SUS, colturi: true, rot: 1 }), 'base64');
  f.jpeg = withOrientation(sideways, 6);
  const heicSrc = Buffer.from(await draw(p, { w: 1000, h: 700, lines: HEIC }), 'base64');
  const work = tmpdir('heic');
  fs.writeFileSync(path.join(work, 'a.jpg'), heicSrc);
  execFileSync('heif-enc', ['-q', '90', '-o', path.join(work, 'a.heic'), path.join(work, 'a.jpg')], { stdio: 'pipe' });
  f.heic = fs.readFileSync(path.join(work, 'a.heic'));
  fs.rmSync(work, { recursive: true, force: true });
  const pages = [];
  for (const lines of TIFF_PAGINI) {
    const r = await draw(p, { w: 1000, h: 700, lines, pixels: true });
    pages.push({ w: r.w, h: r.h, rgb: Buffer.from(r.b64, 'base64') });
  }
  f.tiff = tiffFile(pages);
  f.webp = Buffer.from(await draw(p, { w: 1200, h: 900, lines: ['Bon fiscal WebP'], colturi: true, type: 'image/webp' }), 'base64');
  await p.close();
  srv = await startServer('poze', (root) => {
    fs.writeFileSync(path.join(root, 'masa', 'Contract telefon.jpg'), f.jpeg);
    fs.writeFileSync(path.join(root, 'masa', 'Reteta.heic'), f.heic);
    fs.writeFileSync(path.join(root, 'masa', 'Factura scan.tif'), f.tiff);
    fs.writeFileSync(path.join(root, 'masa', 'Bon.webp'), f.webp);
  });
  page = await ctx.newPage();
  await page.goto(srv.url);
  await page.locator('[data-t=lista-completare]').waitFor();
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

async function open(name) {
  await page.locator('[data-t=nav-masa]').click();
  await page.locator('[data-t=lista-completare] [data-cale]', { hasText: name }).first().click();
  await page.locator('[data-t=titlu-act]', { hasText: name }).waitFor();
}

// Colours at the corner points of the picture drawn in `sel` (an img or a
// canvas), within the box of its non-white pixels.
async function corners(sel, cu = {}) {
  return page.evaluate(
    async ({ sel, COLTURI, cu }) => {
      let src = cu.b64 ? null : document.querySelector(sel);
      if (cu.b64) {
        const m = await import('/ocr/motor.mjs');
        const bytes = Uint8Array.from(atob(cu.b64), (c) => c.charCodeAt(0));
        const r = await m.previzualizeazaPdf(bytes, async () => null, 600);
        src = r.pagini[0];
        await r.text();
      }
      if (src instanceof HTMLImageElement) await src.decode();
      const w = src.naturalWidth || src.width;
      const h = src.naturalHeight || src.height;
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.drawImage(src, 0, 0);
      const d = g.getImageData(0, 0, w, h).data;
      let [x0, y0, x1, y1] = [w, h, 0, 0];
      for (let y = 0; y < h; y += 2)
        for (let x = 0; x < w; x += 2) {
          const i = (y * w + x) * 4;
          if (d[i] + d[i + 1] + d[i + 2] < 700) {
            x0 = Math.min(x0, x);
            y0 = Math.min(y0, y);
            x1 = Math.max(x1, x);
            y1 = Math.max(y1, y);
          }
        }
      return {
        portrait: y1 - y0 > x1 - x0,
        colours: COLTURI.map(([fx, fy]) => {
          const i = (Math.round(y0 + fy * (y1 - y0)) * w + Math.round(x0 + fx * (x1 - x0))) * 4;
          return [d[i], d[i + 1], d[i + 2]];
        }),
      };
    },
    { sel, COLTURI, cu },
  );
}

function sameColours(a, b, what) {
  a.forEach((c, i) => c.forEach((v, k) => assert.ok(Math.abs(v - b[i][k]) < 40, `${what}: corner ${i} ${a[i]} vs ${b[i]}`)));
}

async function join(names, pdfName) {
  for (const n of names) {
    await open(n);
    await page.getByRole('button', { name: 'Pune în tavă' }).click();
  }
  await page.locator('[data-t=nav-tava]').click();
  await page.locator('[data-t=nume-tava]').fill(pdfName);
  await page.locator('[data-t=uneste]').click();
  await page.locator('[data-t=stare-tava].gata').waitFor({ timeout: 60000 });
  return fs.readFileSync(path.join(srv.root, 'masa', `${pdfName}.pdf`));
}

async function searchFinds(word, name) {
  await page.locator('[data-t=cauta]').fill(word);
  await waitFor(async () => (await page.locator('[data-t=rezultat]', { hasText: name }).count()) > 0, `"${word}" finds ${name}`, 240000);
  await page.locator('[data-t=cauta]').fill('');
}

test('a sideways phone photo previews, joins and reads upright; its page matches the preview and keeps its bytes', async () => {
  await open('Contract telefon');
  const prev = await corners('[data-t=prev-img]');
  assert.ok(prev.portrait, 'the preview is upright');
  sameColours(prev.colours, COLTURI.map((c) => c[2]), 'preview against the drawing');
  const pdf = await join(['Contract telefon'], 'Contract unit');
  assert.equal(qpdf(path.join(srv.root, 'masa', 'Contract unit.pdf')), 1);
  assert.ok(pdf.includes(f.jpeg.subarray(200, 4000)), 'the JPEG goes in as it is');
  const joined = await corners(null, { b64: pdf.toString('base64') });
  assert.ok(joined.portrait, 'the joined page is upright');
  sameColours(joined.colours, prev.colours, 'joined page against the preview');
  await searchFinds('inchiriere', 'Contract unit');
});

test('a HEIC photo and a three-page TIFF show, join with every page, and are read', async () => {
  await open('Factura scan');
  await waitFor(async () => (await page.locator('[data-t=prev-pagina]').count()) === 3, 'three TIFF pages in the preview', 20000);
  await shot(page, 'tiff-1366');
  await page.setViewportSize({ width: 683, height: 768 });
  await shot(page, 'tiff-683');
  await page.setViewportSize({ width: 1366, height: 900 });
  await open('Reteta');
  await page.locator('[data-t=prev-pagina]').first().waitFor({ timeout: 20000 });
  const dims = await page.locator('[data-t=prev-pagina]').evaluate((c) => [c.width, c.height]);
  assert.deepEqual(dims, [1000, 700]);
  // Read before joining: search finds them by the words of the HEIC and of
  // the TIFF's last page.
  await searchFinds('farmacia', 'Reteta');
  await searchFinds('stampila', 'Factura scan');
  const pdf = await join(['Reteta', 'Factura scan', 'Bon'], 'Acte unite');
  assert.equal(qpdf(path.join(srv.root, 'masa', 'Acte unite.pdf')), 5);
  const text = pdf.toString('latin1');
  assert.equal((text.match(/\/DCTDecode/g) || []).length, 5, 'every page a JPEG, the WebP too');
  assert.ok(!/\/FlateDecode[^>]*\/Subtype\s*\/Image|\/Subtype\s*\/Image[^>]*\/FlateDecode/.test(text), 'no image as PNG');
  assert.ok(pdf.length < 6 * (f.heic.length + f.webp.length) + 600000, `joined PDF of ${pdf.length} bytes`);
});
