// PDF work done in the page: joining the tray's documents into one PDF
// (encrypted ones decrypted: with an empty password when only the owner's
// is set, else with the one the user gives), and printable lists with an
// embedded font that has the Romanian letters. Built as a bundle of its own
// and parsed only when first needed (see pdfcod.ts); every error it throws
// is Romanian and names the file.

import { PDFDocument, PDFFont, PDFPage, degrees, rgb } from '@cantoo/pdf-lib';
import fontkit from '@cantoo/fontkit';
import dejavu from 'dejavu-fonts-ttf/ttf/DejaVuSans.ttf';
import { extensie, orientareJpeg } from './fisiere';

const A4: [number, number] = [595.28, 841.89];

function isJpeg(b: Uint8Array): boolean {
  return b.length > 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff;
}

function isPng(b: Uint8Array): boolean {
  return b.length > 8 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47;
}

// Photos pdf-lib cannot embed as they are (WebP, GIF, BMP, and JPEGs that
// must be mirrored) are drawn upright onto a canvas and embedded as JPEG:
// a photo as PNG would be several times its size. The pixel size stays,
// up to this longest side (a page printed at about 400 dpi).
const MAX_LATURA = 4800;
const CALITATE_JPEG = 0.9;

async function prinCanvas(bytes: Uint8Array, tip: string): Promise<Uint8Array> {
  const bmp = await createImageBitmap(new Blob([bytes as BlobPart], { type: tip }), { imageOrientation: 'from-image' });
  const k = Math.min(1, MAX_LATURA / Math.max(bmp.width, bmp.height));
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.round(bmp.width * k));
  c.height = Math.max(1, Math.round(bmp.height * k));
  const g = c.getContext('2d')!;
  g.fillStyle = '#fff';
  g.fillRect(0, 0, c.width, c.height);
  g.drawImage(bmp, 0, 0, c.width, c.height);
  bmp.close();
  const blob: Blob = await new Promise((ok, fail) =>
    c.toBlob((b) => (b ? ok(b) : fail(new Error('canvas'))), 'image/jpeg', CALITATE_JPEG),
  );
  c.width = c.height = 0;
  return new Uint8Array(await blob.arrayBuffer());
}

// One image per A4 page, turned to landscape when the image, upright, is
// wider than tall. A JPEG goes in as it is; one the camera stored turned
// (EXIF orientation 3, 6, 8) is drawn turned back, so its page shows it
// as the preview does.
async function adaugaImagine(doc: PDFDocument, bytes: Uint8Array, name: string): Promise<void> {
  let o = 1;
  if (isJpeg(bytes)) {
    o = orientareJpeg(bytes);
    // Mirrored orientations: the canvas turns them.
    if (o !== 1 && o !== 3 && o !== 6 && o !== 8) {
      bytes = await prinCanvas(bytes, 'image/jpeg');
      o = 1;
    }
  }
  const img = isJpeg(bytes)
    ? await doc.embedJpg(bytes)
    : isPng(bytes)
      ? await doc.embedPng(bytes)
      : await doc.embedJpg(await prinCanvas(bytes, `image/${extensie(name)}`));
  const culcat = o === 6 || o === 8;
  const [dw, dh] = culcat ? [img.height, img.width] : [img.width, img.height];
  const [w, h] = dw > dh ? [A4[1], A4[0]] : A4;
  const page = doc.addPage([w, h]);
  const m = 18;
  const s = Math.min((w - 2 * m) / dw, (h - 2 * m) / dh);
  const iw = img.width * s;
  const ih = img.height * s;
  // The box the upright picture fills, and where the stored one starts
  // so that turning it about that corner lands it in the box.
  const bx = (w - dw * s) / 2;
  const by = (h - dh * s) / 2;
  const [x, y, unghi] = o === 6 ? [bx, by + iw, -90] : o === 8 ? [bx + ih, by, 90] : o === 3 ? [bx + iw, by + ih, 180] : [bx, by, 0];
  page.drawImage(img, { x, y, width: iw, height: ih, rotate: degrees(unghi) });
}

export interface Bucata {
  nume: string;
  bytes: Uint8Array;
}

// Asks for the password of `nume`; `gresita` when the last one was wrong.
// null: the user gave up.
export type CerereParola = (nume: string, gresita: boolean) => Promise<string | null>;

function numeScurt(cale: string): string {
  return cale.split('/').pop() || cale;
}

const vreaParola = (e: unknown) => e instanceof Error && /password/i.test(e.message);

async function citestePdf(b: Bucata, parola: CerereParola): Promise<PDFDocument> {
  const nume = numeScurt(b.nume);
  let p = '';
  for (let incercari = 0; ; incercari++) {
    try {
      return await PDFDocument.load(b.bytes, { password: p });
    } catch (e) {
      if (!vreaParola(e)) throw new Error(`„${nume}” e deteriorat sau nu e un PDF: nu se poate citi`);
      const dat = await parola(nume, incercari > 0);
      if (dat === null) throw new Error(`„${nume}” e protejat cu parolă și nu s-a dat parola`);
      p = dat;
    }
  }
}

export async function unesteInPdf(bucati: Bucata[], parola: CerereParola): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  for (const b of bucati) {
    const nume = numeScurt(b.nume);
    if (extensie(b.nume) === 'pdf' || (b.bytes[0] === 0x25 && b.bytes[1] === 0x50)) {
      const src = await citestePdf(b, parola);
      // A damaged file can load with no catalog, or with no page at all;
      // joining it would drop it without a word.
      let pagini = 0;
      try {
        pagini = src.getPageCount();
      } catch {
        throw new Error(`„${nume}” e deteriorat sau nu e un PDF: nu se poate citi`);
      }
      if (pagini === 0) throw new Error(`„${nume}” e deteriorat: nu are nicio pagină care se poate citi`);
      try {
        const pages = await doc.copyPages(src, src.getPageIndices());
        pages.forEach((p) => doc.addPage(p));
      } catch {
        throw new Error(`„${nume}” e deteriorat: paginile lui nu se pot copia`);
      }
    } else {
      try {
        await adaugaImagine(doc, b.bytes, b.nume);
      } catch {
        throw new Error(`imaginea „${nume}” nu se poate citi`);
      }
    }
  }
  try {
    return await doc.save();
  } catch {
    throw new Error('PDF-ul unit nu s-a putut scrie');
  }
}

// ---- printable lists ----

export interface Coloana {
  titlu: string;
  latime: number; // share of the line
  intreg?: boolean; // never broken across lines (codes, dates): as wide as its widest text
}

export interface Lista {
  titlu: string;
  subtitlu: string;
  coloane: Coloana[];
  randuri: string[][];
}

function taie(font: PDFFont, text: string, size: number, max: number): string[] {
  const words = text.split(/\s+/).filter(Boolean);
  const lines: string[] = [];
  let cur = '';
  for (const w of words) {
    const t = cur ? `${cur} ${w}` : w;
    if (font.widthOfTextAtSize(t, size) <= max) {
      cur = t;
      continue;
    }
    if (cur) lines.push(cur);
    cur = w;
    while (font.widthOfTextAtSize(cur, size) > max && cur.length > 1) {
      let k = cur.length - 1;
      while (k > 1 && font.widthOfTextAtSize(cur.slice(0, k), size) > max) k--;
      lines.push(cur.slice(0, k));
      cur = cur.slice(k);
    }
  }
  if (cur) lines.push(cur);
  return lines.length ? lines : [''];
}

function base64Bytes(b64: string): Uint8Array {
  const bin = atob(b64);
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
  return out;
}

// The list as a PDF; a failure inside the PDF code says so in Romanian.
export async function facListaPdf(l: Lista): Promise<Uint8Array> {
  try {
    return await scrieLista(l);
  } catch {
    throw new Error(`lista „${l.titlu}” nu s-a putut scrie ca PDF`);
  }
}

async function scrieLista(l: Lista): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.registerFontkit(fontkit);
  doc.setTitle(l.titlu);
  doc.setCreator('OLVI');
  const font = await doc.embedFont(base64Bytes(dejavu), { subset: true });
  const m = 40;
  const size = 9.5;
  const lh = size * 1.35;
  const usable = A4[0] - 2 * m;
  // Unbroken columns take their widest text; the others share the rest.
  const pad = 8;
  const fixe = l.coloane.map((c, i) =>
    c.intreg ? Math.max(font.widthOfTextAtSize(c.titlu, size), ...l.randuri.map((r) => font.widthOfTextAtSize(r[i] || '', size))) + pad : 0,
  );
  const rest = Math.max(usable * 0.3, usable - fixe.reduce((a, b) => a + b, 0));
  const total = l.coloane.reduce((a, c) => a + (c.intreg ? 0 : c.latime), 0) || 1;
  const widths = l.coloane.map((c, i) => (c.intreg ? fixe[i] : (c.latime / total) * rest));
  let page: PDFPage = doc.addPage(A4);
  let y = A4[1] - m;
  let nr = 1;
  const footer = (p: PDFPage, n: number) =>
    p.drawText(`OLVI · ${l.titlu} · pagina ${n}`, { x: m, y: 22, size: 7.5, font, color: rgb(0.4, 0.4, 0.4) });
  const header = () => {
    let x = m;
    l.coloane.forEach((c, i) => {
      page.drawText(c.titlu, { x, y, size, font, color: rgb(0.2, 0.2, 0.45) });
      x += widths[i];
    });
    y -= 4;
    page.drawLine({ start: { x: m, y }, end: { x: A4[0] - m, y }, thickness: 0.6, color: rgb(0.5, 0.5, 0.6) });
    y -= lh;
  };
  page.drawText(l.titlu, { x: m, y: y - 6, size: 16, font });
  y -= 28;
  page.drawText(l.subtitlu, { x: m, y, size: 9, font, color: rgb(0.35, 0.35, 0.35) });
  y -= 24;
  header();
  for (const r of l.randuri) {
    const cells = r.map((t, i) => (l.coloane[i].intreg ? [t || ''] : taie(font, t || '', size, widths[i] - 6)));
    const rows = Math.max(...cells.map((c) => c.length));
    if (y - rows * lh < m) {
      footer(page, nr++);
      page = doc.addPage(A4);
      y = A4[1] - m;
      header();
    }
    let x = m;
    cells.forEach((c, i) => {
      c.forEach((line, k) => page.drawText(line, { x, y: y - k * lh, size, font }));
      x += widths[i];
    });
    y -= rows * lh + 3;
  }
  if (!l.randuri.length) page.drawText('Nu e niciun act în listă.', { x: m, y, size, font });
  footer(page, nr);
  return doc.save();
}
