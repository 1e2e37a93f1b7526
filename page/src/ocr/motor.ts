// The text-reading engine: bundled on its own into ocr/motor.mjs, the
// folder that ships beside the program, and loaded by the page only when
// that folder is there. A PDF gives the text of its text layer (pdf.js);
// a page without one, and a scan or photo, goes through Tesseract in
// Romanian, in a Web Worker. Every file it needs comes from its own folder.

import { GlobalWorkerOptions, PasswordResponses, getDocument } from 'pdfjs-dist';
import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import type * as Imagini from './imagini';
import { createWorker, OEM, PSM } from 'tesseract.js';
import type { Worker as Tesseract } from 'tesseract.js';
import { relaxedSimd, simd } from 'wasm-feature-detect';

export type Fel = 'strat' | 'ocr' | 'mixt' | 'txt' | 'gol' | 'eroare' | 'parola';
export interface Citit {
  fel: Fel;
  text: string;
  pagini: number; // pages recognised by OCR
}

// The folder this module was loaded from, with its final "/".
const BAZA = new URL('./', import.meta.url).href;
GlobalWorkerOptions.workerSrc = `${BAZA}pdf.worker.min.mjs`;

// A PDF page with fewer letters than this in its text layer is taken for a
// scan and recognised (a stamp or a page number is not the page's text).
const MIN_LITERE_PAGINA = 16;
// Pages recognised per document at most: a 300-page scanned book would
// hold the reading of every other document back for an hour.
export const MAX_PAGINI_OCR = 40;
// Longest side of the image that Tesseract gets, in pixels: an A4 page at
// about 300 dpi, where its recognition is at its best; larger photos are
// scaled down, which also bounds the time and memory of one page.
const MAX_LATURA = 3400;
// One page that takes longer than this is given up (the worker is stopped).
const MAX_MS_PAGINA = 180_000;

export const IMAGINI = ['jpg', 'jpeg', 'png', 'gif', 'bmp', 'webp'];
// Decoded by imagini.mjs of this folder.
export const DECODATE = ['heic', 'heif', 'tif', 'tiff'];
export function seCiteste(ext: string): boolean {
  return ext === 'pdf' || ext === 'txt' || IMAGINI.includes(ext) || DECODATE.includes(ext);
}

// ---------------------------------------------------------------- Tesseract

let tesseract: Promise<Tesseract> | null = null;

async function nucleu(): Promise<string> {
  if (await relaxedSimd()) return 'tesseract-core-relaxedsimd-lstm.js';
  if (await simd()) return 'tesseract-core-simd-lstm.js';
  return 'tesseract-core-lstm.js';
}

function ocr(): Promise<Tesseract> {
  tesseract ??= (async () => {
    const w = await createWorker('ron', OEM.LSTM_ONLY, {
      workerPath: `${BAZA}worker.min.js`,
      corePath: BAZA + (await nucleu()),
      langPath: BAZA.slice(0, -1),
      gzip: false,
      cacheMethod: 'none',
      // The worker's own address locates the core's .wasm beside it.
      workerBlobURL: false,
    });
    await w.setParameters({ tessedit_pageseg_mode: PSM.AUTO });
    return w;
  })().catch((e) => {
    tesseract = null;
    throw e;
  });
  return tesseract;
}

// Frees the worker and its memory (about 100 MB while it lives).
export async function opreste(): Promise<void> {
  const t = tesseract;
  tesseract = null;
  if (t) await t.then((w) => w.terminate()).catch(() => {});
}

async function recunoaste(canvas: HTMLCanvasElement): Promise<string> {
  const w = await ocr();
  let ceas: ReturnType<typeof setTimeout> | undefined;
  const limita = new Promise<never>((_, nu) => {
    ceas = setTimeout(() => nu(new Error('pagina a durat prea mult')), MAX_MS_PAGINA);
  });
  try {
    const r = await Promise.race([w.recognize(canvas), limita]);
    return r.data.text;
  } catch (e) {
    await opreste();
    throw e;
  } finally {
    clearTimeout(ceas);
  }
}

function panza(latime: number, inaltime: number): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.round(latime));
  c.height = Math.max(1, Math.round(inaltime));
  return c;
}

function elibereaza(c: HTMLCanvasElement): void {
  c.width = c.height = 0;
}

// ---------------------------------------------------------------- images

async function citesteImagine(bytes: Uint8Array): Promise<string> {
  // The browser decodes every format it shows and turns a photo the way
  // its camera says it was held.
  const bmp = await createImageBitmap(new Blob([bytes as BlobPart]), { imageOrientation: 'from-image' });
  const k = Math.min(1, MAX_LATURA / Math.max(bmp.width, bmp.height));
  const c = panza(bmp.width * k, bmp.height * k);
  const g = c.getContext('2d')!;
  g.fillStyle = '#fff';
  g.fillRect(0, 0, c.width, c.height);
  g.drawImage(bmp, 0, 0, c.width, c.height);
  bmp.close();
  try {
    return await recunoaste(c);
  } finally {
    elibereaza(c);
  }
}

let imagini: Promise<typeof Imagini> | null = null;

// A HEIC photo or every page of a TIFF, up to the pages a PDF may have
// recognised.
async function citesteDecodat(bytes: Uint8Array, ext: string): Promise<{ text: string; pagini: number }> {
  imagini ??= import(/* @vite-ignore */ `${BAZA}imagini.mjs`) as Promise<typeof Imagini>;
  const pagini = (await imagini).decodeaza(bytes, ext);
  const parti: string[] = [];
  const toate = await pagini;
  for (const p of toate.slice(0, MAX_PAGINI_OCR)) {
    const k = Math.min(1, MAX_LATURA / Math.max(p.latime, p.inaltime));
    const plin = panza(p.latime, p.inaltime);
    plin.getContext('2d')!.putImageData(new ImageData(p.pixeli, p.latime, p.inaltime), 0, 0);
    const c = panza(p.latime * k, p.inaltime * k);
    const g = c.getContext('2d')!;
    g.fillStyle = '#fff';
    g.fillRect(0, 0, c.width, c.height);
    g.drawImage(plin, 0, 0, c.width, c.height);
    elibereaza(plin);
    try {
      parti.push(await recunoaste(c));
    } finally {
      elibereaza(c);
    }
  }
  return { text: parti.join('\n'), pagini: Math.min(toate.length, MAX_PAGINI_OCR) };
}

// ---------------------------------------------------------------- PDF

interface Bucata {
  str: string;
  hasEOL: boolean;
  transform: number[];
  width: number;
  height: number;
}

// The text layer of one page, with a space or a line break wherever the
// pieces stand apart (pdf.js gives pieces, not always their spacing).
async function stratPagina(p: PDFPageProxy): Promise<string> {
  const tc = await p.getTextContent();
  let out = '';
  let prev: { y: number; x: number; h: number } | null = null;
  for (const it of tc.items as Bucata[]) {
    if (typeof it.str !== 'string') continue;
    const x = it.transform[4];
    const y = it.transform[5];
    const h = Math.abs(it.transform[3]) || it.height || 10;
    if (prev && it.str) {
      if (Math.abs(y - prev.y) > Math.min(h, prev.h) * 0.5) out += '\n';
      else if (x - prev.x > h * 0.15 && !/\s$/.test(out) && !/^\s/.test(it.str)) out += ' ';
    }
    out += it.str;
    if (it.hasEOL) out += '\n';
    if (it.str) prev = { y, x: x + it.width, h };
  }
  return out;
}

async function ocrPagina(p: PDFPageProxy): Promise<string> {
  const v1 = p.getViewport({ scale: 1 });
  const scale = Math.min(300 / 72, MAX_LATURA / Math.max(v1.width, v1.height));
  const v = p.getViewport({ scale });
  const c = panza(v.width, v.height);
  try {
    await p.render({ canvas: c, viewport: v, background: '#ffffff' }).promise;
    return await recunoaste(c);
  } finally {
    elibereaza(c);
    p.cleanup();
  }
}

const litere = (s: string) => (s.match(/\p{L}/gu) || []).length;

function incarcaPdf(bytes: Uint8Array, parola?: string) {
  return getDocument({
    // pdf.js takes the buffer over: the caller keeps its bytes.
    data: bytes.slice(),
    password: parola,
    cMapUrl: `${BAZA}cmaps/`,
    cMapPacked: true,
    standardFontDataUrl: `${BAZA}standard_fonts/`,
    wasmUrl: `${BAZA}wasm/`,
    iccUrl: `${BAZA}iccs/`,
    isEvalSupported: false,
    enableXfa: false,
  });
}

async function citestePdf(bytes: Uint8Array, progres: (pagina: number, din: number) => void, parola?: string): Promise<Citit> {
  return citesteDoc(await incarcaPdf(bytes, parola).promise, progres);
}

async function citesteDoc(doc: PDFDocumentProxy, progres: (pagina: number, din: number) => void): Promise<Citit> {
  try {
    const parti: string[] = [];
    let strat = 0;
    let recunoscute = 0;
    for (let i = 1; i <= doc.numPages; i++) {
      progres(i, doc.numPages);
      const p = await doc.getPage(i);
      let t = await stratPagina(p);
      if (litere(t) >= MIN_LITERE_PAGINA) {
        strat++;
      } else if (recunoscute < MAX_PAGINI_OCR) {
        t = await ocrPagina(p);
        recunoscute++;
      }
      parti.push(t);
      p.cleanup();
    }
    const text = parti.join('\n');
    const fel: Fel = !litere(text) ? 'gol' : recunoscute && strat ? 'mixt' : recunoscute ? 'ocr' : 'strat';
    return { fel, text, pagini: recunoscute };
  } finally {
    await doc.destroy();
  }
}

// ---------------------------------------------------------------- text files

function citesteTxt(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    // Older Romanian text files.
    return new TextDecoder('windows-1250').decode(bytes);
  }
}

// ---------------------------------------------------------------- reading

// Reads one document. A document that cannot be read as what its name
// says (a damaged or password-locked PDF, a broken image) gives "eroare";
// a failure of the engine itself (its files missing, its worker gone) is
// thrown, so the page stops reading instead of marking every document.
export async function citeste(
  bytes: Uint8Array,
  ext: string,
  progres: (pagina: number, din: number) => void = () => {},
  parola?: string,
): Promise<Citit> {
  if (ext === 'txt') {
    const text = citesteTxt(bytes);
    return { fel: litere(text) ? 'txt' : 'gol', text, pagini: 0 };
  }
  if (ext === 'pdf') {
    try {
      return await citestePdf(bytes, progres, parola);
    } catch (e) {
      // pdf.js names its errors; a locked or unreadable file is the
      // document's fault, not the engine's.
      const nume = (e as { name?: string })?.name;
      if (nume === 'PasswordException') return { fel: 'parola', text: '', pagini: 0 };
      if (nume === 'InvalidPDFException' || nume === 'FormatError') return { fel: 'eroare', text: '', pagini: 0 };
      throw e;
    }
  }
  if (DECODATE.includes(ext)) {
    let r: { text: string; pagini: number };
    try {
      r = await citesteDecodat(bytes, ext);
    } catch (e) {
      // The decoder refuses the file in Romanian; its own files missing
      // is the engine's failure.
      if (e instanceof Error && /^fișier/.test(e.message)) return { fel: 'eroare', text: '', pagini: 0 };
      throw e;
    }
    return { fel: litere(r.text) ? 'ocr' : 'gol', text: r.text, pagini: r.pagini };
  }
  let text: string;
  try {
    text = await citesteImagine(bytes);
  } catch (e) {
    if (e instanceof DOMException && e.name === 'InvalidStateError') return { fel: 'eroare', text: '', pagini: 0 };
    throw e;
  }
  return { fel: litere(text) ? 'ocr' : 'gol', text, pagini: 1 };
}

// ---------------------------------------------------------------- preview

// Pages drawn at most for a preview in the page.
export const MAX_PAGINI_PREVIZUALIZARE = 30;

// A PDF opened in the page, asking for its password through `cere`
// (`gresita` when the last one was wrong; null gives up, which throws).
// Gives its first pages drawn `latime` pixels wide, the password that
// opened it ('' for none), and its text read with that password.
export async function previzualizeazaPdf(
  bytes: Uint8Array,
  cere: (gresita: boolean) => Promise<string | null>,
  latime: number,
): Promise<{ pagini: HTMLCanvasElement[]; parola: string; text: () => Promise<Citit> }> {
  let parola = '';
  const task = incarcaPdf(bytes);
  task.onPassword = (da: (p: string) => void, motiv: number) => {
    void cere(motiv === PasswordResponses.INCORRECT_PASSWORD).then((p) => {
      if (p === null) void task.destroy();
      else da((parola = p));
    });
  };
  const doc = await task.promise;
  const pagini: HTMLCanvasElement[] = [];
  for (let i = 1; i <= Math.min(doc.numPages, MAX_PAGINI_PREVIZUALIZARE); i++) {
    const p = await doc.getPage(i);
    const v1 = p.getViewport({ scale: 1 });
    const v = p.getViewport({ scale: latime / v1.width });
    const c = panza(v.width, v.height);
    await p.render({ canvas: c, viewport: v, background: '#ffffff' }).promise;
    p.cleanup();
    pagini.push(c);
  }
  return { pagini, parola, text: () => citesteDoc(doc, () => {}) };
}
