// HEIC/HEIF photos and TIFF scans, which the browser cannot show: decoded
// by ocr/imagini.mjs from the folder beside the program, for the preview
// and for joining them in the tray.

import type * as Imagini from './ocr/imagini';

const RUTA = '/ocr/imagini.mjs';
let modul: Promise<typeof Imagini> | null = null;

function imagini(): Promise<typeof Imagini> {
  modul ??= (import(/* @vite-ignore */ RUTA) as Promise<typeof Imagini>).catch(() => {
    modul = null;
    throw new Error('lipsește folderul ocr de lângă olvi.exe, care le citește');
  });
  return modul;
}

export type { Pagina } from './ocr/imagini';

export async function decodeaza(bytes: Uint8Array, ext: string): Promise<Imagini.Pagina[]> {
  return (await imagini()).decodeaza(bytes, ext);
}

// The page drawn on a canvas, scaled down to `maxLatura` on its longest side.
export function panza(p: Imagini.Pagina, maxLatura = Infinity): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = p.latime;
  c.height = p.inaltime;
  c.getContext('2d')!.putImageData(new ImageData(p.pixeli, p.latime, p.inaltime), 0, 0);
  const k = maxLatura / Math.max(p.latime, p.inaltime);
  if (k >= 1) return c;
  const mic = document.createElement('canvas');
  mic.width = Math.max(1, Math.round(p.latime * k));
  mic.height = Math.max(1, Math.round(p.inaltime * k));
  mic.getContext('2d')!.drawImage(c, 0, 0, mic.width, mic.height);
  c.width = c.height = 0;
  return mic;
}

// Each page as a JPEG (on white: a scan's transparency is paper).
export async function caJpeg(pagini: Imagini.Pagina[]): Promise<Uint8Array[]> {
  const out: Uint8Array[] = [];
  for (const p of pagini) {
    const c = panza(p);
    const g = c.getContext('2d')!;
    g.globalCompositeOperation = 'destination-over';
    g.fillStyle = '#fff';
    g.fillRect(0, 0, c.width, c.height);
    const blob: Blob = await new Promise((ok, fail) => c.toBlob((b) => (b ? ok(b) : fail(new Error('canvas'))), 'image/jpeg', 0.9));
    c.width = c.height = 0;
    out.push(new Uint8Array(await blob.arrayBuffer()));
  }
  return out;
}
