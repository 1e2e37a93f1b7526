// Decoders for the photo and scan formats the browser cannot show itself:
// HEIC/HEIF (libheif in WebAssembly: libheif.js and libheif.wasm, kept as
// files of their own beside this module so they can be replaced) and
// TIFF, every page of a multi-page one (UTIF). Bundled on its own into
// ocr/imagini.mjs; the page uses it to show and join such files, the
// engine to read them. Each page comes as RGBA pixels, upright.

import UTIF from 'utif2';

export interface Pagina {
  latime: number;
  inaltime: number;
  pixeli: Uint8ClampedArray<ArrayBuffer>; // RGBA, row by row
}

export const DECODATE = ['heic', 'heif', 'tif', 'tiff'];

// Pages decoded at most from one TIFF: a fax of 300 pages would fill the
// memory of the page.
export const MAX_PAGINI = 200;

const BAZA = new URL('./', import.meta.url).href;

// ---------------------------------------------------------------- TIFF

function tiff(bytes: Uint8Array): Pagina[] {
  const buf = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
  // Pages only: the sub-images (thumbnails, masks) hang below them.
  const ifds = UTIF.decode(buf).filter((i) => i.t256 && i.t257).slice(0, MAX_PAGINI);
  const out: Pagina[] = [];
  for (const ifd of ifds) {
    UTIF.decodeImage(buf, ifd);
    const rgba = UTIF.toRGBA8(ifd);
    if (!ifd.width || !ifd.height || rgba.length < ifd.width * ifd.height * 4) continue;
    out.push({ latime: ifd.width, inaltime: ifd.height, pixeli: new Uint8ClampedArray(rgba.buffer as ArrayBuffer, rgba.byteOffset, ifd.width * ifd.height * 4) });
  }
  if (!out.length) throw new Error('fișierul TIFF nu are nicio pagină care se poate citi');
  return out;
}

// ---------------------------------------------------------------- HEIF

interface HeifImage {
  get_width(): number;
  get_height(): number;
  display(d: { data: Uint8ClampedArray; width: number; height: number }, cb: (r: unknown) => void): void;
  free?(): void;
}
interface Libheif {
  HeifDecoder: new () => { decode(b: Uint8Array): HeifImage[] };
}

let heif: Promise<Libheif> | null = null;

declare global {
  interface Window {
    libheif?: (o: object) => Libheif;
  }
}

// libheif.js as a classic script: it sets the global factory.
function fabricaHeif(): Promise<(o: object) => Libheif> {
  if (window.libheif) return Promise.resolve(window.libheif);
  return new Promise((ok, fail) => {
    const s = document.createElement('script');
    s.src = `${BAZA}libheif.js`;
    s.onload = () => (window.libheif ? ok(window.libheif) : fail(new Error('libheif.js nu a pornit')));
    s.onerror = () => fail(new Error('libheif.js lipsește din folderul ocr'));
    document.head.appendChild(s);
  });
}

function libheif(): Promise<Libheif> {
  heif ??= (async () => {
    const r = await fetch(`${BAZA}libheif.wasm`);
    if (!r.ok) throw new Error('libheif.wasm lipsește din folderul ocr');
    const wasmBinary = await r.arrayBuffer();
    const fabrica = await fabricaHeif();
    return await new Promise<Libheif>((ok, fail) => {
      // The factory fills the object it is given with the module; with the
      // binary at hand it may be ready before the factory returns.
      const m = {
        wasmBinary,
        onRuntimeInitialized: () => queueMicrotask(() => ok(m as unknown as Libheif)),
      };
      try {
        fabrica(m);
      } catch (e) {
        fail(e);
      }
    });
  })().catch((e) => {
    heif = null;
    throw e;
  });
  return heif;
}

async function heic(bytes: Uint8Array): Promise<Pagina[]> {
  const lib = await libheif();
  // Orientation and cropping the file records are applied by libheif.
  const imagini = new lib.HeifDecoder().decode(bytes);
  if (!imagini.length) throw new Error('fișierul HEIC nu are nicio imagine care se poate citi');
  // A HEIC from a phone holds one photo (a burst or live photo, the first).
  const img = imagini[0];
  const latime = img.get_width();
  const inaltime = img.get_height();
  const pixeli = new Uint8ClampedArray(latime * inaltime * 4);
  const gata = await new Promise<unknown>((ok) => img.display({ data: pixeli, width: latime, height: inaltime }, ok));
  for (const i of imagini) i.free?.();
  if (!gata) throw new Error('fișierul HEIC nu se poate decoda');
  return [{ latime, inaltime, pixeli }];
}

// The pages of a HEIC/HEIF or TIFF file; throws (in Romanian) when the
// file cannot be decoded.
export async function decodeaza(bytes: Uint8Array, ext: string): Promise<Pagina[]> {
  if (ext === 'heic' || ext === 'heif') return heic(bytes);
  if (ext === 'tif' || ext === 'tiff') {
    try {
      return tiff(bytes);
    } catch (e) {
      throw e instanceof Error && /TIFF/.test(e.message) ? e : new Error('fișierul TIFF nu se poate decoda');
    }
  }
  throw new Error(`fișierele .${ext} nu se decodează aici`);
}
